// Menu items: base state, sprite pictures, label zoom, toggles.
//
// Index: 1. MenuItem  2. MenuItemSprite, MenuItemImage  3. MenuItemLabel  4. MenuItemToggle
#include "engine/ui/MenuItem.h"

#include <cassert>  // assert

#include "engine/render/Sprite.h"  // Sprite::create (MenuItemImage)

namespace tw {

// ---------------------------------------------------------------------------------------------
// 1. MenuItem

MenuItem* MenuItem::create(Callback callback) { return createAndInit<MenuItem>(std::move(callback)); }

bool MenuItem::init(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    // Calling an empty std::function throws std::bad_function_call, so an item created without a
    // callback has to stop here.
    if (!enabled_ || !callback_) return;
    RefPtr<Node> keepAlive(this);
    Callback callback = callback_;  // the handler may replace or clear the callback
    callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

bool MenuItem::takeFocusStep(int /*step*/) { return false; }

// Tests geometry alone: the enabled state plays no part, so a disabled item still reports a hit.
// The point is brought into the item's own space first, which lets the rectangle start at (0, 0).
bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// ---------------------------------------------------------------------------------------------
// 2. MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return createAndInit<MenuItemSprite>(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createAndInit<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    // Checked before any picture is attached. The selected and disabled pictures may be null, but
    // the normal one is the fallback for both.
    if (!normal) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Shared by the three setters; `slot` is the address of the member to change, and a null `image`
// empties it.
void MenuItemSprite::replaceImage(Node** slot, Node* image) {
    // Setting the picture already in the slot must stop here, since it is a child of this item by
    // now and would fail the parent check below.
    if (*slot == image) return;
    if (image) {
        // This also rules out one node for two slots: the second call would find it already
        // parented to this item.
        assert(!image->getParent() && "menu item picture already has a parent");
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
    if (*slot) removeChild(*slot, true);
    *slot = image;
    // Has to follow the slot update, because it goes through all three pointers and the removed
    // node may already be freed.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    // Null is ignored rather than clearing the slot, so once init has succeeded there is always a
    // normal picture to fall back on.
    if (!image) return;
    replaceImage(&normal_, image);
    // Runs even when replaceImage returned early, so passing the current picture again picks up a
    // changed size.
    setContentSize(image->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(&selectedImage_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(&disabled_, image); }

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    // Disabled wins over pressed: an item that is both shows the disabled picture, or the normal
    // one if there is none, never the selected one.
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    // The base call comes first because updateImagesVisibility reads the flag it sets.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return createAndInit<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected,
                         const std::string& disabled, Callback callback) {
    auto picture = [](const std::string& name) -> Node* { return name.empty() ? nullptr : Sprite::create(name); };
    return MenuItemSprite::init(picture(normal), picture(selected), picture(disabled), std::move(callback));
}

// ---------------------------------------------------------------------------------------------
// 3. MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    return createAndInit<MenuItemLabel>(label, std::move(callback));
}

bool MenuItemLabel::init(Node* label, Callback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    if (!label) return false;
    assert(!label->getParent() && "menu item label already has a parent");
    label_ = label;
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(Vec2(0, 0));
    enabledColor_ = label_->getColor();
    addChild(label_);
    updateSizeFromLabel();
    return true;
}

void MenuItemLabel::updateSizeFromLabel() {
    if (label_) setContentSize(label_->getContentSize());
}

void MenuItemLabel::selected() {
    // Only the first of several calls in a row saves the scale, and it must do so before the base
    // sets the flag. An item at 0.5 goes to 0.6 and stays there on a repeat; saving again would
    // make it 0.72.
    if (!isSelected()) originalScale_ = getScale();
    MenuItem::selected();
    setScale(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
    // Without a preceding selected() the saved scale may be out of date, so the current one is
    // left alone. The flag is tested before the base clears it.
    if (isSelected()) setScale(originalScale_);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts on a real change only: disabling twice would otherwise save the disabled colour as the
    // enabled one. The base call comes last so that isEnabled() still gives the old state here.
    if (enabled != isEnabled() && label_) {
        if (!enabled) enabledColor_ = label_->getColor();
        label_->setColor(enabled ? enabledColor_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------
// 4. MenuItemToggle

MenuItemToggle* MenuItemToggle::create(Callback callback, std::initializer_list<MenuItem*> items) {
    return createWithItems(std::move(callback), std::vector<MenuItem*>(items));
}

MenuItemToggle* MenuItemToggle::createWithItems(Callback callback, const std::vector<MenuItem*>& items) {
    return createAndInit<MenuItemToggle>(std::move(callback), items);
}

bool MenuItemToggle::init(Callback callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::init(std::move(callback))) return false;
    for (MenuItem* item : items) addSubItem(item);
    // addSubItem skips null entries, so a list holding nothing but nulls fails here just like an
    // empty one.
    if (items_.empty()) return false;
    setSelectedIndex(0);
    return true;
}

MenuItemToggle::~MenuItemToggle() {
    // Balances the retain made in addSubItem, one release per entry.
    for (MenuItem* item : items_) item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    // Sub-items that are not showing have no parent to hold them, so this reference keeps them
    // alive until their turn comes.
    item->retain();
    items_.push_back(item);
    if (items_.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < items_.size() ? items_[selectedIndex_] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) return;
    MenuItem* previous = getSelectedItem();
    // Detached without clean-up because the sub-item may be shown again. This must happen before
    // selectedIndex_ changes, as getSelectedItem() depends on it.
    if (previous && previous->getParent() == this) removeChild(previous, false);
    selectedIndex_ = index;
    MenuItem* current = items_[index];
    if (current->getParent() && current->getParent() != this) current->removeFromParent(false);
    if (!current->getParent()) addChild(current);
    const Size size = current->getContentSize();
    setContentSize(size);
    current->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centre on centre: an 80 by 40 sub-item makes the toggle 80 by 40 and sits at (40, 20).
    current->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    // Brings a sub-item added while the toggle was disabled into line with it.
    current->setEnabled(isEnabled());
}

void MenuItemToggle::activate() {
    // The base makes the same test, but only after the index would have moved; a disabled toggle
    // must not advance.
    if (!isEnabled()) return;
    // With three sub-items, index 2 goes to (2 + 1) % 3 = 0. The empty test also avoids a modulo
    // by zero.
    if (!items_.empty()) setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are updated too, not just the one on show.
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

}  // namespace tw

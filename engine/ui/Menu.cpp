// Menu: touch claiming, pressed state, activation on release, and alignment of items.
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"         // Director::getInstance, getTouchDispatcher
#include "engine/core/TouchDispatcher.h" // TouchDispatcher, kMenuTouchPriority
#include "engine/ui/MenuItem.h"           // MenuItem
#include "engine/ui/ScrollView.h"         // ScrollView::isWorldPointInView

namespace tw {

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAndInit<Menu>(items);
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    // The class gives this field no initial value, so it has to be set here, before onEnter()
    // registers with it.
    priority_ = kMenuTouchPriority;
    const Size win = Director::getInstance()->getWinSize();
    // With the anchor ignored, the position places the menu's own origin: in a 480 by 320 design
    // area, local (0, 0) lands on (240, 160) of the parent.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    int z = 0;
    for (MenuItem* item : items) {
        if (item) addChild(item, z++);
    }
    return true;
}

Menu::~Menu() = default;  // TouchReceiver's destructor unregisters

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Also clears tracking_, so lifting the finger later activates nothing, even if the menu is
    // enabled again by then.
    if (!enabled) cancelTrackedTouch();
}

void Menu::setFocusFirst() {
    for (Node* child : getChildren())
        if (auto item = dynamic_cast<MenuItem*>(child)) item->setFocusFirst(true);
}

void Menu::setTouchPriority(int priority) {
    priority_ = priority;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    // Off the stage only the number is stored, and onEnter() registers with it.
    if (isRunning() && dispatcher) dispatcher->addReceiver(this, priority_, true);
}

void Menu::onEnter() {
    Node::onEnter();
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher()) {
        dispatcher->addReceiver(this, priority_, true);
    }
}

void Menu::onExit() {
    // A tracking_ left set here would make onTouchBegan() refuse every touch once the menu is back
    // on the stage.
    cancelTrackedTouch();
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher()) {
        dispatcher->removeReceiver(this);
    }
    Node::onExit();
}

// ---- Alignment ------------------------------------------------------------------------------

void Menu::alignItemsVertically(float padding) {
    // Starts one padding short because the loop adds one per child. Heights 40 and 20 with padding
    // 5 give 65, so y starts at 32.5 and the centres land at 12.5 and -22.5.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height * 0.5f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0.f, y - h * 0.5f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    // Same sum as for the vertical case: widths 100 and 60 with padding 10 give 170, so the
    // centres land at -35 and 55.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width * 0.5f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w * 0.5f, 0.f));
        x += w + padding;
    }
}

// ---- Touches --------------------------------------------------------------------------------

bool Menu::isClippedAway(Vec2 worldPoint) const {
    // Goes on past the first scroll view, since nested ones can each clip the point.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (auto scroll = dynamic_cast<const ScrollView*>(node)) {
            if (!scroll->isWorldPointInView(worldPoint)) return true;
        }
    }
    return false;
}

bool Menu::isItemReachable(const MenuItem* item) const {
    const Size s = item->getContentSize();
    return !isClippedAway(item->convertToWorldSpace(Vec2(s.width * 0.5f, s.height * 0.5f)));
}

MenuItem* Menu::itemForTouch(Vec2 worldPoint) const {
    if (isClippedAway(worldPoint)) return nullptr;
    const auto& children = getChildren();
    // Walks backwards so that, of overlapping items, the one drawn last wins. A disabled item is
    // passed over and does not shield an enabled one beneath it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

void Menu::setSelectedItem(MenuItem* item) {
    // Moves within one item stop here, so selected() is not called again for each of them.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset(item);
    if (selectedItem_) selectedItem_->selected();
}

bool Menu::onTouchBegan(const Touch& touch) {
    // While one touch is tracked, a second finger is refused.
    if (tracking_ || !enabled_ || !isVisible()) return false;
    MenuItem* item = itemForTouch(touch.location);
    if (!item) return false;
    tracking_ = true;
    setSelectedItem(item);
    return true;
}

void Menu::onTouchMoved(const Touch& touch) {
    if (!tracking_) return;
    // Off all items this selects null but keeps tracking, so sliding back onto an item shows it
    // pressed again.
    setSelectedItem(itemForTouch(touch.location));
}

void Menu::onTouchEnded(const Touch& touch) {
    if (!tracking_) return;
    tracking_ = false;
    // The item's call-back may remove this menu from its parent; the reference keeps it alive
    // until the function returns.
    RefPtr<Menu> keepAlive(this);
    MenuItem* item = itemForTouch(touch.location);
    // Taken before the selection is cleared, which drops the menu's own reference to the item.
    RefPtr<MenuItem> pressed = selectedItem_;
    setSelectedItem(nullptr);
    if (item && item == pressed.get() && enabled_) item->activate();
}

void Menu::onTouchCancelled(const Touch&) { cancelTrackedTouch(); }

void Menu::cancelTrackedTouch() {
    tracking_ = false;
    setSelectedItem(nullptr);
}

}  // namespace tw

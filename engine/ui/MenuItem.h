// Menu items: the pressable things a Menu holds. MenuItem is the base (callback, enabled and
// selected state, tag via Node); MenuItemSprite shows a normal, a selected (pressed) and a
// disabled picture; MenuItemLabel wraps a label that grows while pressed; MenuItemToggle cycles
// through sub-items (two-state switches and n-state pickers).
//
// Sender rule: the callback receives the item itself (for a toggle, the toggle), so one handler
// can dispatch on sender->getTag().
#pragma once

#include <functional>        // std::function
#include <initializer_list>  // std::initializer_list
#include <string>            // std::string (picture names)
#include <vector>            // std::vector

#include "engine/core/Node.h"  // Node

namespace tw {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    /// An item with no picture (give it a content size to make it touchable). Anchor (0.5, 0.5).
    static MenuItem* create(Callback callback = nullptr);
    bool init(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Runs the callback with this item as sender when enabled. The item is kept alive for the
    /// duration of the call even if the callback removes it (or its menu) from the scene.
    virtual void activate();
    /// The finger went down on (or moved onto) this item.
    virtual void selected();
    /// The finger lifted or moved off.
    virtual void unselected();
    bool isSelected() const { return selected_; }

    /// A disabled item ignores touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    /// Whether `worldPoint` lies on the item (its content rectangle, in any transform).
    bool containsWorldPoint(Vec2 worldPoint) const;

    /// A step left (-1) or right (+1) of the menu focus while this item has it: true when the
    /// item used it itself (a slider changes its value) and the focus stays. Default: false.
    virtual bool takeFocusStep(int step);
    /// The item the menu focus starts on when it is first shown (the screen's main button).
    void setFocusFirst(bool first) { focusFirst_ = first; }
    bool isFocusFirst() const { return focusFirst_; }

    /// Use create(); public only so that createAndInit can construct it.
    MenuItem() = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool focusFirst_ = false;
};

/// An item showing one of three pictures (usually sprites): normal, selected while pressed,
/// disabled while disabled. A missing selected or disabled picture falls back to the normal one.
/// The pictures become children of the item, anchored at their lower-left corner at (0, 0);
/// the item's size is the normal picture's size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    /// Replaces a picture (the old one is removed from the item).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    /// Use create(); public only so that createAndInit can construct it.
    MenuItemSprite() = default;

private:
    void replaceImage(Node** slot, Node* image);
    void updateImagesVisibility();

    Node* normal_ = nullptr;          ///< children of this item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

/// A MenuItemSprite built from picture names: "#frame" for a sprite frame, anything else an
/// image file (see Sprite::create). An empty selected or disabled name means none. Null when
/// the normal picture cannot be made (logged by the caches).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback = nullptr);
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              Callback callback);
};

/// An item made of any node, usually a Label: the node is a child at (0, 0) with anchor (0, 0);
/// the item takes its size. While pressed it is drawn 1.2 times larger; disabled it is grey.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    bool init(Node* label, Callback callback);

    Node* getLabel() const { return label_; }
    /// Re-reads the label's size (call after changing the label's text).
    void updateSizeFromLabel();

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setDisabledColor(Color3B color) { disabledColor_ = color; }

    /// Use create(); public only so that createAndInit can construct it.
    MenuItemLabel() = default;

private:
    Node* label_ = nullptr;  ///< child of this item
    float originalScale_ = 1.f;
    Color3B enabledColor_;
    Color3B disabledColor_ = Color3B(126, 126, 126);
};

/// An item that shows one of its sub-items at a time. Activation first advances the selected
/// index (wrapping), then runs the toggle's callback with the toggle as sender, so the handler
/// reads the new state with getSelectedIndex(). The sub-items' own callbacks are not used.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(Callback callback, std::initializer_list<MenuItem*> items);
    static MenuItemToggle* createWithItems(Callback callback, const std::vector<MenuItem*>& items);
    bool init(Callback callback, const std::vector<MenuItem*>& items);

    /// Shows sub-item `index` (out-of-range values are ignored). Does not run the callback.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;
    const std::vector<MenuItem*>& getSubItems() const { return items_; }
    void addSubItem(MenuItem* item);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    /// Use create(); public only so that createAndInit can construct it.
    MenuItemToggle() = default;

protected:
    ~MenuItemToggle() override;

private:
    std::vector<MenuItem*> items_;  ///< retained; the selected one is also a child
    unsigned selectedIndex_ = 0;
};

}  // namespace tw

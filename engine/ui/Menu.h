// Menu: a node that holds menu items and takes touches for them. While on the stage it is a
// single-touch receiver (priority kMenuTouchPriority = -128 by default, so items see touches
// before layers at 0); it claims a touch that begins on an enabled, visible item, shows that
// item pressed while the finger stays on it, and activates it when the finger lifts on it.
// Touches that begin elsewhere, on a disabled item, or while the menu is disabled are not
// claimed and go on to the next receivers.
//
// Geometry: the menu's origin is the reference point of its items (an item at (0, 0) is centred
// on the menu's position). A new menu covers the design area and sits at its centre.
#pragma once

#include <initializer_list>  // std::initializer_list
#include <vector>            // std::vector

#include "engine/core/Node.h"    // Node
#include "engine/ui/MenuItem.h"  // MenuItem (held by RefPtr)
#include "engine/core/Touch.h"  // Touch, TouchReceiver

namespace tw {

class MenuItem;

class Menu : public Node, public TouchReceiver {
public:
    /// A menu holding `items` (nulls are skipped), in order.
    static Menu* create(std::initializer_list<MenuItem*> items = {});
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init(const std::vector<MenuItem*>& items);

    /// A disabled menu claims no touches (its items keep their own enabled state).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    /// The menu focus starts on this menu's items (MenuItem::setFocusFirst): the screen's main
    /// button.
    void setFocusFirst();
    /// Touch priority (lower = earlier). Takes effect at once when the menu is on the stage.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }

    /// Stacks the items top to bottom, centred on the origin, `padding` points apart.
    void alignItemsVertically(float padding = 5.f);
    /// Places the items left to right, centred on the origin, `padding` points apart.
    void alignItemsHorizontally(float padding = 5.f);

    /// Drops the touch under way without activating anything (the pressed item is released).
    /// A scroll view calls this when a touch on its content turns into a drag.
    void cancelTrackedTouch();
    /// The item shown pressed, or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    /// Whether the middle of `item` (a child) can be touched: not clipped away by an enclosing
    /// scroll view (the focus skips items scrolled out of view).
    bool isItemReachable(const MenuItem* item) const;

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    Node* touchReceiverNode() override { return this; }

    /// Use create(); public only so that createAndInit can construct it.
    Menu() = default;

protected:
    ~Menu() override;

private:
    /// The enabled, visible item under `worldPoint`, topmost first; null when none, or when the
    /// point is clipped away by an enclosing scroll view.
    MenuItem* itemForTouch(Vec2 worldPoint) const;
    bool isClippedAway(Vec2 worldPoint) const;
    void setSelectedItem(MenuItem* item);

    bool enabled_ = true;
    int priority_;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;  ///< held, so removing it during a touch is safe
};

}  // namespace tw

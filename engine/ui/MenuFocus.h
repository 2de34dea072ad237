// MenuFocus: moving between menu buttons without a pointer (a controller's D-pad or stick, the
// keyboard's arrows) and pressing the focused one (A, Return). Every Menu on the stage takes part
// without any code of its own, so every screen gets it.
//
// Which buttons: the enabled, visible items of the enabled, visible menus on the running scene,
// not clipped away by a scroll view; while a modal node is shown (a dialog, an overlay), only
// those inside it, so the focus never lands on a button that cannot be pressed.
//
// The focus is hidden until a move asks for it, and hidden again by a touch or a click. While
// shown, a highlight frame is drawn around the focused item, above everything else on the scene.
// Main thread only.
#pragma once

#include <vector>  // std::vector

#include "engine/core/Node.h"    // Node, RefPtr
#include "engine/ui/MenuItem.h"  // MenuItem

namespace tw {

class MenuFocus {
public:
    enum class Direction { Up, Down, Left, Right };

    static MenuFocus& getInstance();

    /// Shows the focus (on the screen's main button, MenuItem::setFocusFirst, else the topmost,
    /// then leftmost button when none is focused) or moves it to the nearest button in
    /// `direction`; a focused item that takes a left or right step itself keeps the focus. From a button in a scrolling list the move keeps to
    /// the list while it has a button ahead, in its window or scrolled out of it (the list then
    /// scrolls so that the newly focused button is wholly in view), and leaves it for the
    /// buttons around it only at its ends. False when there is no button to focus.
    bool move(Direction direction);
    /// Shows the focus where it is, or on the screen's main button (else the topmost). False when
    /// there is no button.
    bool show();
    /// Presses the focused button when the focus is shown: the item's pressed look, then its
    /// call-back. False (nothing pressed) when the focus is hidden or its button went away.
    bool press();
    /// Puts the shown focus on `item` (a dialog's default button).
    void focus(MenuItem* item);
    /// Hides the focus (a touch or click came).
    void hide();
    /// Hides the focus and lets go of the highlight node (engine shutdown, tests).
    void reset();

    /// The focused item while the focus is shown and the item can still take it; else null.
    MenuItem* focusedItem();
    bool isShown() { return focusedItem() != nullptr; }

    /// The items that can take the focus now, in the scene's drawing order.
    static std::vector<MenuItem*> focusableItems();

private:
    MenuFocus() = default;
    void placeFrame();

    RefPtr<MenuItem> item_;
    RefPtr<Node> frame_;  ///< the highlight, a child of the running scene while shown
};

}  // namespace tw

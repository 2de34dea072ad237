// MenuFocus: gathering focusable items, choosing the neighbour in a direction, the highlight.
#include "engine/ui/MenuFocus.h"

#include <algorithm>  // std::min, std::max
#include <climits>    // INT_MAX
#include <cmath>      // std::fabs

#include "engine/core/Director.h"  // running scene, design size
#include "engine/core/Scene.h"     // Scene
#include "engine/render/Renderer.h"  // Renderer::drawColoredQuad
#include "engine/ui/Menu.h"        // Menu
#include "engine/ui/ScrollView.h"  // ScrollView::scrollToShow

namespace tw {
namespace {

constexpr int kFrameZ = INT_MAX - 1;  // above every screen and dialog

// The item's rectangle in world points.
Rect worldBox(const MenuItem* item) {
    const AffineTransform t = item->nodeToWorldTransform();
    const Size s = item->getContentSize();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}), t.apply({0, s.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec2 centre(const MenuItem* item) {
    const Rect r = worldBox(item);
    return Vec2(r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f);
}

void collectMenus(Node* node, std::vector<Menu*>* menus) {
    if (!node->isVisible()) return;
    if (auto menu = dynamic_cast<Menu*>(node)) {
        if (menu->isEnabled() && menu->isRunning()) menus->push_back(menu);
    }
    for (Node* child : node->getChildren()) collectMenus(child, menus);
}

// The screen's main button when it names one (the last in drawing order: the screen on top);
// else the topmost button, then the leftmost: where reading starts.
MenuItem* firstItem(const std::vector<MenuItem*>& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->isFocusFirst()) return *it;
    MenuItem* best = nullptr;
    for (MenuItem* item : items) {
        if (!best) { best = item; continue; }
        const Vec2 c = centre(item), b = centre(best);
        if (c.y > b.y + 1.f || (std::fabs(c.y - b.y) <= 1.f && c.x < b.x)) best = item;
    }
    return best;
}

// The nearest item ahead in `direction`: along the direction counts once, across it twice, so
// a button straight below wins over a nearer one far to the side.
MenuItem* neighbour(MenuItem* from, MenuFocus::Direction direction, const std::vector<MenuItem*>& items) {
    const Vec2 origin = centre(from);
    MenuItem* best = nullptr;
    float bestScore = 0.f;
    for (MenuItem* item : items) {
        if (item == from) continue;
        const Vec2 c = centre(item);
        const float dx = c.x - origin.x, dy = c.y - origin.y;
        float along = 0.f, across = 0.f;
        switch (direction) {
            case MenuFocus::Direction::Up: along = dy; across = dx; break;
            case MenuFocus::Direction::Down: along = -dy; across = dx; break;
            case MenuFocus::Direction::Left: along = -dx; across = dy; break;
            case MenuFocus::Direction::Right: along = dx; across = dy; break;
        }
        if (along <= 1.f) continue;
        const float score = along + 2.f * std::fabs(across);
        if (!best || score < bestScore) { best = item; bestScore = score; }
    }
    return best;
}

ScrollView* enclosingScrollView(const Node* node) {
    for (Node* n = node->getParent(); n; n = n->getParent())
        if (auto view = dynamic_cast<ScrollView*>(n)) return view;
    return nullptr;
}

// The items of `from`'s scroll view that lie scrolled out of its window: moves inside a list go
// on to them, so a list can be walked to its end.
std::vector<MenuItem*> scrolledAway(const MenuItem* from) {
    std::vector<MenuItem*> items;
    ScrollView* view = enclosingScrollView(from);
    if (!view) return items;
    std::vector<Menu*> menus;
    collectMenus(view->getContainer(), &menus);
    for (Menu* menu : menus)
        for (Node* child : menu->getChildren()) {
            auto item = dynamic_cast<MenuItem*>(child);
            if (item && item->isVisible() && item->isEnabled() && !menu->isItemReachable(item)) items.push_back(item);
        }
    return items;
}

// Scrolls every scroll view around `item` so that the item is wholly in view, innermost first.
void reveal(MenuItem* item) {
    for (ScrollView* view = enclosingScrollView(item); view; view = enclosingScrollView(view))
        view->scrollToShow(worldBox(item));
}

// The highlight: a bright frame with a dark edge inside it, so it shows on light and dark art.
class FocusFrame : public Node {
public:
    static FocusFrame* create() { return createAndInit<FocusFrame>(); }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t) override {
        MenuItem* item = MenuFocus::getInstance().focusedItem();
        if (!item) return;
        const Size win = Director::getInstance()->getWinSize();
        const float thick = std::max(2.f, win.height * 0.006f);
        const Rect box = worldBox(item);
        drawRing(renderer, nodeToWorld, box, thick, thick, Color4B(255, 226, 64, 255));
        drawRing(renderer, nodeToWorld, box, 0.f, thick * 0.4f, Color4B(48, 24, 8, 255));
    }

private:
    // A ring `width` wide whose outer edge lies `outset` outside `box`.
    static void drawRing(Renderer& r, const AffineTransform& t, const Rect& box, float outset, float width, Color4B c) {
        const float x0 = box.origin.x - outset, y0 = box.origin.y - outset;
        const float w = box.size.width + 2 * outset, h = box.size.height + 2 * outset;
        r.drawColoredQuad(Rect(x0, y0, w, width), t, c);
        r.drawColoredQuad(Rect(x0, y0 + h - width, w, width), t, c);
        r.drawColoredQuad(Rect(x0, y0, width, h), t, c);
        r.drawColoredQuad(Rect(x0 + w - width, y0, width, h), t, c);
    }
};

}  // namespace

MenuFocus& MenuFocus::getInstance() {
    static MenuFocus* focus = new MenuFocus();
    return *focus;
}

std::vector<MenuItem*> MenuFocus::focusableItems() {
    std::vector<MenuItem*> items;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return items;
    std::vector<Menu*> menus;
    Node* modal = Node::topModalNode(scene);
    collectMenus(modal ? modal : scene, &menus);
    for (Menu* menu : menus) {
        for (Node* child : menu->getChildren()) {
            auto item = dynamic_cast<MenuItem*>(child);
            if (item && item->isVisible() && item->isEnabled() && menu->isItemReachable(item)) items.push_back(item);
        }
    }
    return items;
}

// The same test as focusableItems() for one item, without gathering them all: the highlight
// asks every drawn frame, and a steady frame allocates nothing.
static bool canTakeFocus(const MenuItem* item) {
    Scene* scene = Director::getInstance()->getRunningScene();
    auto menu = dynamic_cast<const Menu*>(item->getParent());
    if (!scene || !menu || !item->isRunning() || !item->isEnabled() || !menu->isEnabled()) return false;
    const Node* root = item;
    for (; root->getParent(); root = root->getParent())
        if (!root->isVisible()) return false;
    if (root != scene || !root->isVisible()) return false;
    const Node* modal = Node::topModalNode(scene);
    if (modal && !modal->isAncestorOf(item)) return false;
    return menu->isItemReachable(item);
}

MenuItem* MenuFocus::focusedItem() {
    if (!item_ || !canTakeFocus(item_.get())) return nullptr;
    return item_.get();
}

bool MenuFocus::show() {
    if (focusedItem()) {
        placeFrame();
        return true;
    }
    const std::vector<MenuItem*> items = focusableItems();
    if (items.empty()) {
        hide();
        return false;
    }
    focus(firstItem(items));
    return true;
}

bool MenuFocus::move(Direction direction) {
    MenuItem* current = focusedItem();
    if (!current) return show();
    if (direction == Direction::Left && current->takeFocusStep(-1)) return true;
    if (direction == Direction::Right && current->takeFocusStep(1)) return true;
    // In a scrolling list the focus keeps to the list while it has a button ahead, in its window
    // or scrolled out of it; only then does it leave for the buttons around the list.
    MenuItem* next = nullptr;
    if (ScrollView* list = enclosingScrollView(current)) {
        std::vector<MenuItem*> inList = scrolledAway(current);
        for (MenuItem* item : focusableItems())
            if (list->isAncestorOf(item)) inList.push_back(item);
        next = neighbour(current, direction, inList);
    }
    if (!next) next = neighbour(current, direction, focusableItems());
    if (next) {
        reveal(next);
        focus(next);
    }
    return true;
}

bool MenuFocus::press() {
    RefPtr<MenuItem> item(focusedItem());
    if (!item) return false;
    item->selected();
    item->unselected();
    item->activate();
    return true;
}

void MenuFocus::focus(MenuItem* item) {
    item_.reset(item);
    placeFrame();
}

void MenuFocus::hide() {
    item_.reset();
    if (frame_ && frame_->getParent()) frame_->removeFromParent();
}

void MenuFocus::reset() {
    hide();
    frame_.reset();
}

void MenuFocus::placeFrame() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (!frame_) frame_.reset(FocusFrame::create());
    if (frame_->getParent() == scene) return;
    if (frame_->getParent()) frame_->removeFromParent();
    scene->addChild(frame_.get(), kFrameZ);
}

}  // namespace tw

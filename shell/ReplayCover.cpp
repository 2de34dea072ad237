// ReplayCover: the label over a watched run, placed clear of what the run shows.
#include "shell/ReplayCover.h"

#include "engine/core/Director.h"  // tw::Director::getWinSize
#include "engine/core/Ref.h"       // tw::createAndInit
#include "engine/render/Label.h"   // tw::Label
#include "screens/ScreenKit.h"     // screens::byClass, kMarkerFont

namespace {

/// Whether a visible node under `node` is the overlay called `name`.
bool showsOverlay(const tw::Node* node, const std::string& name) {
    if (!node->isVisible()) return false;
    if (node->getOverlayName() == name) return true;
    for (const tw::Node* child : node->getChildren())
        if (showsOverlay(child, name)) return true;
    return false;
}

}  // namespace

ReplayCover* ReplayCover::create() { return tw::createAndInit<ReplayCover>(); }

bool ReplayCover::init() {
    if (!tw::Layer::init()) return false;
    label_ = tw::Label::createWithBMFont(screens::kMarkerFont, "Replay -\npress any key", tw::TextAlignment::Right);
    label_->setScale(screens::byClass(0.7f, 0.4f));
    addChild(label_);
    atBottom_ = true;  // placed at the top by the first placeLabel()
    placeLabel();
    // The pause screen pauses the director: the label still moves out of its way.
    setRunsWhileDirectorPaused(true);
    schedule([this](float) { placeLabel(); }, "replayLabel");
    return true;
}

void ReplayCover::placeLabel() {
    const bool bottom = getParent() && showsOverlay(getParent(), "pause");
    if (bottom == atBottom_) return;
    atBottom_ = bottom;
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    if (bottom) {
        label_->setAnchorPoint(tw::Vec2(0.5f, 0.5f));
        label_->setPosition(tw::Vec2(0.6f * win.width, 0.1f * win.height));
    } else {
        label_->setAnchorPoint(tw::Vec2(1.f, 1.f));
        label_->setPosition(tw::Vec2(0.98f * win.width, 0.985f * win.height));
    }
}

void ReplayCover::appendTraceFields(std::string& json) const { json += ",\"replay\":true"; }

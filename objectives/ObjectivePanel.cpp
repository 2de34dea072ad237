// Building and moving the objective panels.
#include "objectives/ObjectivePanel.h"

#include <algorithm>  // std::max
#include <string>     // std::string

#include "engine/actions/Actions.h"         // MoveTo, DelayTime, Sequence, CallFunc, RemoveSelf
#include "engine/render/Label.h"            // tw::Label
#include "engine/render/Sprite.h"           // tw::Sprite
#include "objectives/ObjectiveCatalogue.h"  // objectives::title, description
#include "objectives/ObjectiveChain.h"      // objectives::objectiveForRunStart
#include "profile/Utility.h"                // Utility::isIPad, flushProfile
#include "run/loop/RunControl.h"                 // RunControl::layer, winSize
#include "run/objects/RunSprites.h"                 // run::spriteWithFrame

namespace ObjectivePanel {
namespace {

constexpr int kRunStartZ = 2;
constexpr int kCompletionZ = 0;
constexpr const char* kOverlayName = "objectivePanel";
/// Node tags: a panel that waits for the one before it (the lowest number leaves the queue
/// first), and a panel that the pause screen hid and that shows again on resume.
constexpr int kFirstWaitingTag = 0x0b1e00;
constexpr int kHiddenByPauseTag = 0x0b1d00;

bool isPanel(const tw::Node* node) { return node->getOverlayName() == kOverlayName; }
bool isWaiting(const tw::Node* node) { return isPanel(node) && node->getTag() >= kFirstWaitingTag; }

void startMoves(RunControl run, tw::Sprite* panel);

/// Called as a panel leaves: the panel that has waited longest rises in its place.
void startNextWaiting(RunControl run) {
    tw::Sprite* next = nullptr;
    for (tw::Node* child : run.layer().getChildren())
        if (isWaiting(child) && (!next || child->getTag() < next->getTag())) next = static_cast<tw::Sprite*>(child);
    if (!next) return;
    next->setTag(tw::Node::kInvalidTag);
    next->setVisible(true);
    startMoves(run, next);
}

/// Rise from below the window to 0.15 h, stay, sink back, let the next panel rise, leave.
void startMoves(RunControl run, tw::Sprite* panel) {
    const tw::Size win = run.winSize();
    const tw::Vec2 hidden = panel->getPosition();
    panel->runAction(tw::Sequence::create({
        tw::MoveTo::create(kRiseSeconds, tw::Vec2(0.5f * win.width, 0.15f * win.height)),
        tw::DelayTime::create(kStaySeconds),
        tw::MoveTo::create(kRiseSeconds, hidden),
        tw::CallFunc::create([run] { startNextWaiting(run); }),
        tw::RemoveSelf::create(),
    }));
}

tw::Sprite* showPanel(RunControl run, const char* icon, const std::string& text, int z) {
    const tw::Size win = run.winSize();
    tw::Sprite* panel = run::spriteWithFrame("scrollBar.png");
    panel->setOverlayName(kOverlayName);
    panel->setPosition(tw::Vec2(0.5f * win.width, -0.25f * win.height));
    const tw::Size size = panel->getContentSize();

    tw::Sprite* iconSprite = run::spriteWithFrame(icon);
    iconSprite->setPosition(tw::Vec2(0.1f * size.width, 0.5f * size.height));
    panel->addChild(iconSprite);
    if (!text.empty()) {
        tw::Label* label = tw::Label::createWithBMFont("fontChubby.fnt", text, tw::TextAlignment::Left,
                                                       0.41f * win.width);
        label->setScale(Utility::isIPad() ? 1.f : 0.4f);
        label->setPosition(tw::Vec2(0.55f * size.width, 0.5f * size.height));
        panel->addChild(label);
    }
    // Panels share one place: while another panel is on the layer (shown, or hidden by the
    // pause screen, or waiting), this one waits, hidden, behind the last in the queue.
    int lastWaiting = kFirstWaitingTag - 1;
    bool busy = false;
    for (const tw::Node* child : run.layer().getChildren()) {
        if (!isPanel(child)) continue;
        busy = true;
        if (isWaiting(child)) lastWaiting = std::max(lastWaiting, child->getTag());
    }
    run.layer().addChild(panel, z);
    if (busy) {
        panel->setVisible(false);
        panel->setTag(lastWaiting + 1);
    } else {
        startMoves(run, panel);
    }
    return panel;
}

}  // namespace

void hideUnderPause(RunControl run) {
    for (tw::Node* child : run.layer().getChildren()) {
        if (!isPanel(child) || !child->isVisible()) continue;
        child->setVisible(false);
        child->setTag(kHiddenByPauseTag);
    }
}

void showAfterPause(RunControl run) {
    for (tw::Node* child : run.layer().getChildren()) {
        if (!isPanel(child) || child->getTag() != kHiddenByPauseTag) continue;
        child->setTag(tw::Node::kInvalidTag);
        child->setVisible(true);
    }
}

tw::Sprite* showRunStart(RunControl run) {
    const int n = objectives::objectiveForRunStart();
    return showPanel(run, "iconTrophy.png", n ? objectives::description(n) : std::string(), kRunStartZ);
}

tw::Sprite* showCompletion(RunControl run, int n) {
    tw::Sprite* panel = showPanel(run, "iconTick.png", objectives::title(n), kCompletionZ);
    Utility::flushProfile();
    return panel;
}

}  // namespace ObjectivePanel

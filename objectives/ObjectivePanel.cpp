// Building and moving the objective panels.
#include "objectives/ObjectivePanel.h"

#include <string>  // std::string

#include "engine/actions/Actions.h"         // MoveTo, DelayTime, Sequence, RemoveSelf
#include "engine/render/Label.h"            // tw::Label
#include "engine/render/Sprite.h"           // tw::Sprite
#include "objectives/ObjectiveCatalogue.h"  // objectives::title, description
#include "objectives/ObjectiveChain.h"      // objectives::objectiveForRunStart
#include "profile/Utility.h"                // Utility::isIPad, flushProfile
#include "run/GameLayer.h"                  // GameLayer::winSize
#include "run/RunSprites.h"                 // run::spriteWithFrame

namespace ObjectivePanel {
namespace {

constexpr int kRunStartZ = 2;
constexpr int kCompletionZ = 0;

tw::Sprite* showPanel(GameLayer& run, const char* icon, const std::string& text, int z) {
    const tw::Size win = run.winSize;
    tw::Sprite* panel = run::spriteWithFrame("scrollBar.png");
    panel->setOverlayName("objectivePanel");
    const tw::Vec2 hidden(0.5f * win.width, -0.25f * win.height);
    panel->setPosition(hidden);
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
    panel->runAction(tw::Sequence::create({
        tw::MoveTo::create(kRiseSeconds, tw::Vec2(0.5f * win.width, 0.15f * win.height)),
        tw::DelayTime::create(kStaySeconds),
        tw::MoveTo::create(kRiseSeconds, hidden),
        tw::RemoveSelf::create(),
    }));
    run.addChild(panel, z);
    return panel;
}

}  // namespace

tw::Sprite* showRunStart(GameLayer& run) {
    const int n = objectives::objectiveForRunStart();
    return showPanel(run, "iconTrophy.png", n ? objectives::description(n) : std::string(), kRunStartZ);
}

tw::Sprite* showCompletion(GameLayer& run, int n) {
    tw::Sprite* panel = showPanel(run, "iconTick.png", objectives::title(n), kCompletionZ);
    Utility::flushProfile();
    return panel;
}

}  // namespace ObjectivePanel

// DemoCover: input ends the demo; the scene's exit ends the scratch profile.
#include "shell/DemoCover.h"

#include "engine/core/Director.h"       // tw::Director::getWinSize
#include "engine/core/InputActivity.h"  // tw::InputActivity::count
#include "engine/render/Label.h"        // tw::Label
#include "engine/core/Ref.h"            // tw::createAndInit
#include "game/SceneFlow.h"             // SceneFlow::show
#include "profile/ProfileStore.h"       // ProfileStore::endScratch
#include "profile/Utility.h"            // Utility::isIPad

DemoCover* DemoCover::create() { return tw::createAndInit<DemoCover>(); }

bool DemoCover::init() {
    if (!tw::ScreenLayer::init()) return false;
    Options options;
    options.modal = true;                    // the run's layer and the HUD's buttons see nothing
    options.runsWhileDirectorPaused = true;  // still watching should anything pause the run
    initScreen(options);
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    setPauseRequestEnabled(true);
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    tw::Label* label = tw::Label::createWithBMFont("fontMarkerFelt.fnt", kLabel);
    label->setScale(Utility::isIPad() ? 0.7f : 0.4f);
    label->setPosition(tw::Vec2(0.5f * win.width, 0.05f * win.height));
    addChild(label);
    inputSeen_ = tw::InputActivity::count();
    // Keys and buttons that reach no receiver here (arrows, Return, the wheel) end it too.
    schedule([this](float) {
        if (tw::InputActivity::count() != inputSeen_) leave();
    }, "demoInput");
    return true;
}

bool DemoCover::onTouchBegan(const tw::Touch&) {
    leave();
    return true;
}

void DemoCover::onBackKey() { leave(); }

bool DemoCover::onPauseRequest() {
    leave();
    return true;
}

void DemoCover::leave() {
    if (leaving_) return;
    leaving_ = true;
    SceneFlow::current().show(Screen::MainMenu);
}

void DemoCover::appendTraceFields(std::string& json) const { json += std::string(",\"demoLabel\":\"") + kLabel + "\""; }

void DemoCover::onExit() {
    tw::ScreenLayer::onExit();
    if (ProfileStore::inScratch()) ProfileStore::endScratch();
}

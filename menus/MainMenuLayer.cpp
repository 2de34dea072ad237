// MainMenuLayer: set-up, the buttons and what they do, the upgrades badge, the sound switch, the
// back key and the platform's call-backs. The carousel is in MainMenuCharacter.cpp.
#include "menus/MainMenuLayer.h"

#include <cstdio>  // std::snprintf

#include "engine/actions/Actions.h"       // tw::ScaleTo, tw::Sequence, tw::RepeatForever
#include "engine/backend/FrameTrace.h"    // tw::FrameTrace::appendJsonString
#include "engine/bridge/NativeBridge.h"   // tw::NativeBridge
#include "engine/core/Director.h"         // tw::Director::getWinSize
#include "engine/core/InputActivity.h"    // tw::InputActivity::count (the demo)
#include "engine/render/Label.h"          // tw::Label
#include "engine/render/Sprite.h"         // tw::Sprite
#include "engine/ui/Menu.h"               // tw::Menu
#include "engine/ui/MenuItem.h"           // tw::MenuItemSprite, tw::MenuItemToggle
#include "game/GameBridge.h"              // GameBridge
#include "game/SceneFlow.h"               // SceneFlow, Screen
#include "screens/ScreenKit.h"              // frameButton, menuAt, textLabel, byClass
#include "objectives/ObjectiveChain.h"    // objectives::completeIfActive
#include "profile/Utility.h"              // Utility
#include "run/daily/DailyCave.h"                // run::DailyCave::begin

namespace {

const char* const kBackground = "menuBg.png";
constexpr int kGetEmAll = 30;  // the objective "Get Em All"
constexpr int kButtonZ = 2;

void report(const char* event) { GameBridge::sendFlurryReport(event); }

}  // namespace

MainMenuLayer* MainMenuLayer::create() { return tw::createAndInit<MainMenuLayer>(); }

bool MainMenuLayer::init() {
    if (!tw::ScreenLayer::init()) return false;
    initScreen(Options());
    // Every character is always available: "Get Em All" completes on the first menu it sees.
    objectives::completeIfActive(kGetEmAll, nullptr);
    win_ = tw::Director::getInstance()->getWinSize();
    firstDisplay_ = true;
    carouselIndex_ = 1;
    helpFlag_ = false;
    addBackground();
    addButtons();
    Utility::setCharactorType(kCharacterTypeNormanBlue);
    storedName_ = "Lenny";  // reported when a run starts before any tap; never shown
    addCharMenu("char0_", 20, storedName_);
    createButton("btnMoreGames.png", kTagMoreGames, tw::Vec2(0.75f * win_.width, 0.945f * win_.height),
                 background_);
    createButton(Utility::isAndroid ? "btnGooglePlay.png" : "btnGameCenter.png", kTagLeaderboards,
                 tw::Vec2(0.85f * win_.width, 0.945f * win_.height), background_);
    // The desktop's settings, beside the other round buttons of the top row.
    createButton("btnSettings.png", kTagSettings, tw::Vec2(0.65f * win_.width, 0.945f * win_.height), background_);
    addSoundSwitch();
    startIdleCount();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Demo

void MainMenuLayer::startIdleCount() {
    // From now on: the menu was just built, or a platform page over it has closed (stopping the
    // animations for the page stopped this count with every other schedule of the layer).
    idleFrames_ = 0;
    inputSeen_ = tw::InputActivity::count();
    schedule([this](float) { countIdleFrame(); }, "idleDemo");
}

void MainMenuLayer::countIdleFrame() {
    const uint64_t input = tw::InputActivity::count();
    // A changed input count or an open platform page starts the wait again from zero; only an
    // unbroken run of quiet calls leads to the demo.
    if (input != inputSeen_ || platformPageOpen_) {
        inputSeen_ = input;
        idleFrames_ = 0;
        return;
    }
    // Counts first, then compares: with a limit of 3, the calls give 1, 2 and 3, and the third one
    // starts the demo.
    if (++idleFrames_ < kIdleFramesBeforeDemo) return;
    // Back to zero before the call, so a flow whose startDemo does nothing is asked again only
    // after another full wait, not at the next call.
    idleFrames_ = 0;
    SceneFlow::current().startDemo();
}

// ---------------------------------------------------------------------------------------------
// Construction

void MainMenuLayer::addBackground() { background_ = screens::addBackground(this, kBackground); }

void MainMenuLayer::addButtons() {
    createButton("btnObjective.png", kTagObjectives, tw::Vec2(0.05f * win_.width, 0.08f * win_.height), this);
    tw::Menu* play = createButton("btnPlay.png", kTagPlay, tw::Vec2(0.5f * win_.width, 0.5f * win_.height), this);
    // The keyboard's and the controller's first Return or A presses Play, the button a player means.
    play->setFocusFirst();
    // Under Play, clear of the carousel's label and of the column: the day's cave.
    createButton("btnDaily.png", kTagDaily, tw::Vec2(0.5f * win_.width, 0.27f * win_.height), this);
    columnButtons_.clear();
    addMenuItems("btnScore.png", kTagScores);
    addUpgradesBadge(addMenuItems("btnUpgrades.png", kTagUpgrades));
    addMenuItems("btnHelp.png", kTagHelp);
    addMenuItems("btnAbout.png", kTagAbout);
    tw::Menu* column = tw::Menu::createWithArray(columnButtons_);
    column->alignItemsVertically(0.1f * win_.height);
    column->setPosition(tw::Vec2(0.9f * win_.width, 0.5f * win_.height));
    addChild(column, kButtonZ);
}

tw::MenuItemSprite* MainMenuLayer::addMenuItems(const std::string& picture, int tag) {
    tw::MenuItemSprite* item = screens::frameButton(picture, tag, [this](tw::Node* sender) { menuCallBack(sender); });
    columnButtons_.push_back(item);
    return item;
}

tw::Menu* MainMenuLayer::createButton(const std::string& picture, int tag, tw::Vec2 position, tw::Node* parent) {
    tw::MenuItemSprite* item = screens::frameButton(picture, tag, [this](tw::Node* sender) { menuCallBack(sender); });
    tw::Menu* menu = screens::menuAt(item, position);
    parent->addChild(menu, kButtonZ);
    return menu;
}

void MainMenuLayer::addUpgradesBadge(tw::MenuItemSprite* upgrades) {
    // Something to buy on both pages of the shop: the badge counts what the coins would buy.
    const int powerUps = Utility::storePushPopPowerUps();
    const int extras = Utility::storePushPopExtras();
    if (powerUps < 1 || extras < 1) return;
    badgeNumber_ = powerUps + extras;
    tw::Node* picture = upgrades->getNormalImage();
    const tw::Size button = picture->getContentSize();
    tw::Sprite* badge = screens::frameSprite("iconNumber.png");
    badge->setPosition(tw::Vec2(0.05f * button.width, 0.98f * button.height));
    picture->addChild(badge, 2);
    char number[16];
    std::snprintf(number, sizeof number, "%d", badgeNumber_);
    tw::Label* label = screens::textLabel(screens::kChubbyFont, number, screens::byClass(1.0f, 0.5f));
    const tw::Size icon = badge->getContentSize();
    label->setPosition(tw::Vec2(0.54f * icon.width, 0.55f * icon.height));
    badge->addChild(label);
    badge->runAction(tw::RepeatForever::create(
        tw::Sequence::create({tw::ScaleTo::create(0.5f, 0.9f), tw::ScaleTo::create(0.5f, 1.0f)})));
}

void MainMenuLayer::addSoundSwitch() {
    tw::MenuItemSprite* on = screens::frameButton("btnSoundOn.png", 1, nullptr);
    tw::MenuItemSprite* off = screens::frameButton("btnSoundOff.png", 2, nullptr);
    soundSwitch_ = tw::MenuItemToggle::create([this](tw::Node* sender) { soundsButtonTapped(sender); }, {on, off});
    soundSwitch_->setSelectedIndex(Utility::shouldPlaySounds() ? 0 : 1);
    addChild(screens::menuAt(soundSwitch_, tw::Vec2(0.94f * win_.width, 0.945f * win_.height)), kButtonZ);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void MainMenuLayer::menuCallBack(tw::Node* sender) {
    screens::playClick();
    SceneFlow& flow = SceneFlow::current();
    switch (sender->getTag()) {
        case kTagScores:
            report("Button Pressed Score");
            flow.show(Screen::Scores);
            break;
        case kTagUpgrades:
            report("Button Pressed Upgrades");
            flow.show(Screen::Upgrade);
            break;
        case kTagHelp:
            report("Button Pressed Help");
            helpFlag_ = true;
            playGame();
            break;
        case kTagAbout:
            report("Button Pressed About");
            flow.show(Screen::About);
            break;
        case kTagPlay:
            helpFlag_ = false;
            playGame();
            report("GAME START");
            break;
        case kTagDaily:
            helpFlag_ = false;
            run::DailyCave::begin();
            playGame();
            report("DAILY START");
            break;
        case kTagObjectives: flow.show(Screen::Objectives); break;
        case kTagSettings: flow.show(Screen::Settings); break;
        case kTagMoreGames:
            stopAnimations();
            scheduleOnce([this](float) { showMoreApps(); }, "showMoreApps", 0.5f);
            break;
        case kTagLeaderboards:
            stopAnimations();
            scheduleOnce([this](float) { showLeaderboards(); }, "showLeaderboards", 0.5f);
            break;
        default: break;
    }
}

void MainMenuLayer::playGame() {
    playGameWithChar();
    // Reports the name of the last character tapped to, for example "Sistah character played"
    // after one tap. The temporary string lives until report returns, so its c_str is valid for
    // the call.
    report((storedName_ + " character played").c_str());
}

void MainMenuLayer::playGameWithChar() {
    // The scene changes at the next frame, so the events sent after this still go out.
    if (helpFlag_) {
        helpFlag_ = false;
        SceneFlow::current().show(Screen::Help);
    } else {
        SceneFlow::current().show(Screen::Game);
    }
}

void MainMenuLayer::showMoreApps() {
    // Queues startAnimations for half a second later, which sets the character up afresh and
    // clears platformPageOpen_. Counted from the tap, the page is requested at about 0.5 s and the
    // animations restart at about 1 s.
    restartCharacterAnimations();
    GameBridge::showMoreApps();
}

void MainMenuLayer::showLeaderboards() {
    restartCharacterAnimations();
    GameBridge::showLeaderboards();
}

// Takes the item now selected as the new state, so it relies on the toggle having switched before
// it calls back. No selected item counts as off. The setting and the volume are changed together
// to keep them in step.
void MainMenuLayer::soundsButtonTapped(tw::Node*) {
    tw::MenuItem* shown = soundSwitch_->getSelectedItem();
    const bool on = shown && shown->getTag() == 1;
    Utility::setShouldPlaySounds(on);
    Utility::changeVolume(on ? 1.0f : 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Stage, back key, bridge, trace

void MainMenuLayer::onEnter() {
    tw::ScreenLayer::onEnter();
    tw::NativeBridge& bridge = tw::NativeBridge::getInstance();
    // Both callbacks capture this layer and are registered under one group name, which lets onExit
    // remove them with a single call.
    bridge.addCallback(GameBridge::kStopAnimations, GameBridge::kGetCoinsSelector, this,
                       [this](tw::Ref*, const tw::BridgeParams&) { stopAnimations(); });
    bridge.addCallback(GameBridge::kStartAnimations, GameBridge::kGetCoinsSelector, this,
                       [this](tw::Ref*, const tw::BridgeParams&) { startAnimations(); });
}

void MainMenuLayer::onExit() {
    // The callbacks go first: startAnimations and stopAnimations work on the character's nodes,
    // which are removed next.
    tw::NativeBridge::getInstance().removeGroup(GameBridge::kGetCoinsSelector);
    removeAllChildren(true);
    // These refer to nodes of the tree just removed. Null keeps later checks honest: a trace taken
    // after this gives an empty label and sound false instead of reading a removed node.
    charMenu_ = nullptr;
    charItem_ = nullptr;
    charPicture_ = nullptr;
    charLabel_ = nullptr;
    flame_ = nullptr;
    stars_ = nullptr;
    background_ = nullptr;
    soundSwitch_ = nullptr;
    tw::ScreenLayer::onExit();
}

void MainMenuLayer::onBackKey() { GameBridge::requestQuit(GameBridge::kMenuSceneSelectors); }

void MainMenuLayer::appendTraceFields(std::string& json) const {
    // Starts with a comma, so json must already hold an open object with at least one field. With
    // no tap and no badge set, and sound on, it adds
    // ,"menu":{"character":0,"name":"Lenny","label":"Tap To Change", then the badge number and
    // "sound":true}.
    json += ",\"menu\":{\"character\":" + std::to_string(static_cast<int>(Utility::getCharactorType()));
    json += ",\"name\":";
    // Strings go through appendJsonString, while numbers and the boolean are written directly.
    tw::FrameTrace::appendJsonString(json, storedName_);
    json += ",\"label\":";
    tw::FrameTrace::appendJsonString(json, charLabel_ ? charLabel_->getString() : std::string());
    json += ",\"badge\":" + std::to_string(badgeNumber_);
    json += std::string(",\"sound\":") + (soundSwitch_ && soundSwitch_->getSelectedIndex() == 0 ? "true" : "false");
    json += '}';
}

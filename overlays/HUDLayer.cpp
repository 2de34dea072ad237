// The heads-up display of a run.
#include "overlays/HUDLayer.h"

#include <cstdio>  // std::snprintf

#include "engine/actions/ProgressTo.h"  // tw::ProgressFromTo
#include "engine/core/Director.h"       // tw::Director
#include "engine/render/ProgressTimer.h"  // tw::ProgressTimer
#include "engine/render/Label.h"   // tw::Label
#include "engine/render/Sprite.h"  // tw::Sprite
#include "engine/ui/Menu.h"        // tw::Menu
#include "engine/ui/MenuItem.h"    // tw::MenuItemImage
#include "overlays/PauseLayer.h"   // PauseLayer
#include "profile/Utility.h"       // Utility
#include "run/loop/RunControl.h"        // RunControl: state, events, useExtra
#include "run/objects/RunSprites.h"        // run::spriteWithFrame

namespace {

constexpr int kButtonsZ = 2;

tw::Label* hudLabel(const char* text, tw::Vec2 at, float scale) {
    tw::Label* label = tw::Label::createWithBMFont("fontChubby.fnt", text);
    label->setAnchorPoint(tw::Vec2(0.f, 0.5f));
    label->setPosition(at);
    label->setScale(scale);
    return label;
}

void setNumber(tw::Label* label, const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

/// `text` as a JSON string (the labels hold digits and letters; quotes and backslashes are
/// escaped all the same).
void appendJsonString(std::string& json, const std::string& text) {
    json += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') json += '\\';
        json += c;
    }
    json += '"';
}

}  // namespace

HUDLayer* HUDLayer::create(RunControl run) { return tw::createAndInit<HUDLayer>(run); }

bool HUDLayer::init(RunControl run) {
    if (!run || !tw::Layer::init()) return false;
    winSize_ = tw::Director::getInstance()->getWinSize();
    run_ = run;
    runLayer_ = &run.layer();
    const bool helpRun = run.state().sceneType == kSceneTypeHelp;
    if (!helpRun) addExtras();
    addLabels(helpRun);
    addPauseMenu(helpRun);
    // Listening from creation, not from stage entry, fixes the HUD's place among the run's
    // listeners: the order in which they were attached.
    run.events().add(this);
    listening_ = true;
    schedule(&HUDLayer::keepLabelsInStep);
    return true;
}

void HUDLayer::keepLabelsInStep(float /*dt*/) {
    // Smashes, squeezes and coins add points between two ticks; once the ticker runs, the labels
    // show the run's counters at the end of every frame.
    if (!tickerStarted_ || !scoreLabel_) return;
    const RunState& s = run_.state();
    if (s.score != shownScore_) updateScore(s.score);
    if (s.coinsCollected != shownCoins_) updateCoinScore(s.coinsCollected);
}

HUDLayer::~HUDLayer() {
    if (listening_) run_.events().remove(this);
}

void HUDLayer::addLabels(bool helpRun) {
    const float w = winSize_.width, h = winSize_.height;
    const float s = Utility::isIPad() ? 1.f : 0.7f;
    scoreLabel_ = hudLabel("score: 0", tw::Vec2(0.01f * w, 0.95f * h), s);
    addChild(scoreLabel_);
    updateScore(run_.state().score);  // a help run starts at 1, a normal run at 0

    coinIcon_ = run::spriteWithFrame("coins_0.png");
    coinIcon_->setAnchorPoint(tw::Vec2(0.f, 0.5f));
    coinIcon_->setPosition(tw::Vec2(-0.05f * w, 0.88f * h));
    addChild(coinIcon_);
    coinLabel_ = hudLabel("0", tw::Vec2(0.07f * w, 0.88f * h), s);
    addChild(coinLabel_);

    tw::Sprite* starIcon = run::spriteWithFrame("coinsStars_4.png");
    starIcon->setAnchorPoint(tw::Vec2(1.f, 0.5f));
    starIcon->setPosition(tw::Vec2(0.06f * w, 0.79f * h));
    starIcon->setScale(0.5f);
    addChild(starIcon);
    starsLabel_ = hudLabel("0", tw::Vec2(0.07f * w, 0.8f * h), s);
    addChild(starsLabel_);
    updateStars();

    if (helpRun) {
        coinIcon_->setVisible(false);
        coinLabel_->setVisible(false);
    }
}

void HUDLayer::addPauseMenu(bool helpRun) {
    // A missing picture gives an empty, untouchable button (and one log line), not a crash.
    tw::MenuItem* pause = tw::MenuItemSprite::create(run::spriteWithFrame("btnPause.png"), nullptr,
                                                     [this](tw::Node* sender) { menuCallBack(sender); });
    pause->setTag(kPauseTag);
    pause->setPosition(tw::Vec2(0.95f * winSize_.width, 0.07f * winSize_.height));
    pauseMenu_ = tw::Menu::create({pause});
    pauseMenu_->setPosition(tw::Vec2(0.f, 0.f));
    addChild(pauseMenu_, kButtonsZ);
    // The help run turns it on when its first page closes.
    if (helpRun) setPauseEnabled(false);
}

void HUDLayer::addExtras() {
    const int type = Utility::getSelectedExtrasPower();
    extrasSpriteName_ = getExtrasSpriteName(type);
    if (extrasSpriteName_.empty()) return;  // nothing selected: no button, no timer
    const tw::Vec2 at(0.05f * winSize_.width, 0.08f * winSize_.height);
    if (Utility::getExtrasCount(type) >= 1) {
        tw::MenuItem* button = tw::MenuItemSprite::create(run::spriteWithFrame(extrasSpriteName_), nullptr,
                                                          [this](tw::Node* sender) { menuCallBack(sender); });
        button->setTag(type);
        button->setPosition(at);
        extrasMenu_ = tw::Menu::create({button});
        extrasMenu_->setPosition(tw::Vec2(0.f, 0.f));
        addChild(extrasMenu_, kButtonsZ, kExtrasMenuTag);
    }
    // The timer is there even without the button: at 0 % it shows nothing.
    extrasTimer_ = tw::ProgressTimer::create(run::spriteWithFrame(extrasSpriteName_));
    extrasTimer_->setType(tw::ProgressTimerType::Radial);
    extrasTimer_->setMidpoint(tw::Vec2(0.5f, 0.5f));
    extrasTimer_->setBarChangeRate(tw::Vec2(1.f, 0.f));
    extrasTimer_->setPercentage(0.f);
    extrasTimer_->setPosition(at);
    addChild(extrasTimer_, kButtonsZ);
}

void HUDLayer::menuCallBack(tw::Node* sender) {
    Utility::playSound("buttonClick.mp3");
    const int tag = sender->getTag();
    if (tag == kPauseTag) {
        pauseScreen();
    } else if (tag >= kExtrasTypeMysteryBox && tag <= kExtrasTypeWideLaneSpecial) {
        extraPressed(tag);
    }
}

void HUDLayer::extraPressed(int type) {
    if (run_.useExtra(type)) removeExtrasMenu();  // once per run
}

void HUDLayer::extraStarted(int type, int seconds) {
    if (!extrasTimer_) return;
    const std::string icon = getExtrasSpriteName(type);
    if (!icon.empty()) extrasTimer_->setSprite(run::spriteWithFrame(icon));
    extrasTimer_->stopAllActions();
    extrasTimer_->setPercentage(0.f);
    extrasTimer_->runAction(tw::ProgressFromTo::create(static_cast<float>(seconds), 0.f, 100.f));
}

void HUDLayer::removeExtrasMenu() {
    if (!extrasMenu_) return;
    removeChild(extrasMenu_, true);
    extrasMenu_ = nullptr;
}

void HUDLayer::removeExtrasTimer() {
    if (!extrasTimer_) return;
    removeChild(extrasTimer_, true);
    extrasTimer_ = nullptr;
}

// After the HUD left the stage its elements are gone: the updates then do nothing.
void HUDLayer::updateScore(int score) {
    shownScore_ = score;
    if (scoreLabel_) setNumber(scoreLabel_, "score: %d", score);
}

void HUDLayer::updateCoinScore(int coins) {
    shownCoins_ = coins;
    if (coinLabel_) setNumber(coinLabel_, "%d", coins);
}

void HUDLayer::updateStars() {
    if (starsLabel_) setNumber(starsLabel_, "%d", Utility::getTotalStars());
}

void HUDLayer::pauseScreen() {
    // One pause screen at a time; while it shows it hides the score, the coins, this button and
    // the extras button and timer.
    if (PauseLayer::shown()) return;
    PauseLayer* pause = PauseLayer::openOver(run_, this, kButtonsZ);
    if (!pause) return;
    setElementsVisible(false);
    pause->setOnClose([this] { setElementsVisible(true); });
}

void HUDLayer::setElementsVisible(bool visible) {
    const bool coins = visible && run_.state().sceneType == kSceneTypeNormal;
    for (tw::Node* element : {static_cast<tw::Node*>(scoreLabel_), static_cast<tw::Node*>(pauseMenu_),
                              static_cast<tw::Node*>(extrasMenu_), static_cast<tw::Node*>(extrasTimer_)})
        if (element) element->setVisible(visible);
    for (tw::Node* element : {static_cast<tw::Node*>(coinLabel_), static_cast<tw::Node*>(coinIcon_)})
        if (element) element->setVisible(coins);
}

void HUDLayer::setPauseEnabled(bool enabled) {
    if (!pauseMenu_) return;
    pauseMenu_->setEnabled(enabled);
    for (tw::Node* item : pauseMenu_->getChildren()) static_cast<tw::MenuItem*>(item)->setEnabled(enabled);
}

bool HUDLayer::isPauseEnabled() const { return pauseMenu_ && pauseMenu_->isEnabled(); }

std::string HUDLayer::getExtrasSpriteName(int type) {
    switch (type) {
        case kExtrasTypeMysteryBox: return "iconMysteryBox.png";
        case kExtrasTypeRocketSpecial: return "iconSuperRocket.png";
        case kExtrasTypeExtraLife: return "iconExtraLife.png";
        case kExtrasTypeBrokenWallSpecial: return "iconWallBreak.png";
        case kExtrasTypeWideLaneSpecial: return "iconWideLane.png";
        default: return std::string();
    }
}

void HUDLayer::onRunEvent(RunSource& /*run*/, const RunEvent& event) {
    switch (event.kind) {
        case RunEventKind::ScoreTick:
            tickerStarted_ = true;
            updateScore(event.value);
            break;
        case RunEventKind::CoinTaken: updateCoinScore(run_.state().coinsCollected); break;
        case RunEventKind::StarsChanged: updateStars(); break;
        case RunEventKind::Death:
            setPauseEnabled(false);
            // The extra's own timers stand still with the run; so does its timer here.
            if (extrasTimer_) extrasTimer_->pause();
            break;
        case RunEventKind::HelpPageShown: setPauseEnabled(false); break;
        case RunEventKind::Resumed:
            updateStars();  // a continue spent stars
            setPauseEnabled(true);
            if (extrasTimer_) extrasTimer_->resume();
            break;
        case RunEventKind::ExtraStarted: extraStarted(event.detail, event.value); break;
        case RunEventKind::ExtraEnded:
            removeExtrasMenu();
            removeExtrasTimer();
            break;
        case RunEventKind::HelpPageClosed: setPauseEnabled(true); break;
        case RunEventKind::PauseRequested: pauseScreen(); break;
        default: break;
    }
}

void HUDLayer::onExit() {
    if (listening_) run_.events().remove(this);
    listening_ = false;
    unscheduleAllCallbacks();
    removeAllChildren(true);
    scoreLabel_ = coinLabel_ = starsLabel_ = nullptr;
    coinIcon_ = nullptr;
    pauseMenu_ = extrasMenu_ = nullptr;
    extrasTimer_ = nullptr;
    tw::Layer::onExit();
}

void HUDLayer::appendTraceFields(std::string& json) const {
    if (!scoreLabel_) return;
    json += ",\"hud\":{\"score\":";
    appendJsonString(json, scoreLabel_->getString());
    json += ",\"coins\":";
    appendJsonString(json, coinLabel_->getString());
    json += ",\"stars\":";
    appendJsonString(json, starsLabel_->getString());
    json += '}';
    if (extrasTimer_) {
        char timer[32];
        std::snprintf(timer, sizeof timer, ",\"extrasTimer\":%d", static_cast<int>(extrasTimer_->getPercentage()));
        json += timer;
    }
}

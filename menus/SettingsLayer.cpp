// SettingsLayer: the two pages, what each choice changes, the key choice.
#include "menus/SettingsLayer.h"

#include <utility>  // std::pair
#include <vector>   // std::vector

#include "engine/backend/FrameTrace.h"  // tw::FrameTrace::appendJsonString
#include "engine/core/Director.h"       // tw::Director::getWinSize
#include "engine/input/Controls.h"      // tw::Controls, tw::KeyCapture
#include "engine/io/DesktopSettings.h"  // tw::DesktopPreferences
#include "engine/render/Label.h"        // tw::Label
#include "engine/render/LayerColor.h"   // tw::LayerColor
#include "engine/render/Sprite.h"       // tw::Sprite
#include "engine/ui/Menu.h"             // tw::Menu
#include "engine/ui/MenuItem.h"         // tw::MenuItemSprite, tw::MenuItemToggle
#include "game/GameBridge.h"            // GameBridge::requestQuit
#include "game/SceneFlow.h"             // SceneFlow, Screen
#include "screens/ScreenKit.h"            // frameButton, menuAt, textLabel, byClass
#include "menus/VolumeSlider.h"         // menus::VolumeSlider
#include "profile/Utility.h"            // Utility::playSound

namespace {

// Builds one of two pages over a shared panel and keeps its widgets in step with the desktop
// preferences. showPage drops the old page, clears the pointers into it, builds the new one with
// its bottom row and ends in refresh, which fills in the values. A player's choice travels the
// other way: the widget's callback calls a setter, the setter changes the preferences, and the
// observer registered in onEnter runs refresh. Choosing a key takes two steps, waitForKey and then
// keyChosen, with waitingFor_ holding the awaited button's tag in between; back, a page change and
// leaving the stage each end the wait.
constexpr int kPanelZ = 1;
constexpr int kPageZ = 2;
// The sample that plays when the effects volume changes: short and bright.
constexpr const char* kEffectsSample = "coinCollection.mp3";
// Rows of the pages, fractions of the window height.
constexpr float kRows[] = {0.77f, 0.665f, 0.56f, 0.455f, 0.35f, 0.245f};
constexpr float kLabelX = 0.08f;   // row labels start here (fraction of the width)
constexpr float kBottomY = 0.09f;  // the row of page buttons

tw::DesktopPreferences& preferences() { return tw::DesktopPreferences::getInstance(); }

// With the anchor at the middle of the left edge, x is where the text starts. Labels of different
// lengths line up, and one whose text changes from "5%" to "100%" grows to the right only.
void anchorLeft(tw::Node* node, float x, float y) {
    node->setAnchorPoint(tw::Vec2(0.f, 0.5f));
    node->setPosition(tw::Vec2(x, y));
}

std::string percentText(int percent) { return std::to_string(percent) + "%"; }

const char* thrustHint(tw::ThrustMode mode) {
    return mode == tw::ThrustMode::Toggle ? "press to climb, press again to sink" : "hold to climb, let go to sink";
}

}  // namespace

SettingsLayer* SettingsLayer::create() { return tw::createAndInit<SettingsLayer>(false); }

SettingsLayer* SettingsLayer::createOverlay() { return tw::createAndInit<SettingsLayer>(true); }

// Stacks three levels: the veil at 0, the panel at kPanelZ and the page at kPageZ, so a page
// change replaces the top one and leaves the rest alone.
bool SettingsLayer::init(bool overlay) {
    if (!tw::ScreenLayer::init()) return false;
    overlay_ = overlay;
    Options options;
    options.sheets = {"buttonTexture"};
    if (overlay) {
        options.overlayName = "settings";
        options.modal = true;
        options.runsWhileDirectorPaused = true;
    }
    initScreen(options);
    setBackKeyEnabled(true);
    // Pause requests matter only over a run, where onPauseRequest turns them into a back step.
    setPauseRequestEnabled(overlay);
    win_ = tw::Director::getInstance()->getWinSize();
    // Over a run the backdrop hides the pause screen; on its own scene the cave shows through.
    const tw::Color4B veil = overlay ? tw::Color4B(30, 20, 16, 235) : tw::Color4B(50, 50, 50, 100);
    addChild(tw::LayerColor::create(veil, win_.width, win_.height), 0);
    tw::Sprite* panel = screens::imageSprite("middleRectangle.png");
    const tw::Size art = panel->getContentSize();
    // The scales divide by the picture's size, so a picture without one keeps its own scale. An
    // art width of 460 in a window 1000 wide gives 0.92 * 1000 / 460 = 2.
    if (art.width > 0 && art.height > 0) {
        panel->setScaleX(0.92f * win_.width / art.width);
        panel->setScaleY(0.7f * win_.height / art.height);
    }
    // With its anchor at the middle, the panel reaches from 0.16 to 0.86 of the height (0.51 plus
    // and minus 0.35). The rows from 0.77 down to 0.245 lie on it; the title at 0.92 and the
    // buttons at 0.09 lie outside.
    panel->setPosition(tw::Vec2(0.5f * win_.width, 0.51f * win_.height));
    addChild(panel, kPanelZ);
    // Comes last because the page builders place everything as fractions of win_.
    showPage(Page::Settings);
    return true;
}

// ---- Pages -----------------------------------------------------------------------------------

void SettingsLayer::showPage(Page page) {
    // A key choice belongs to the page that started it. If it stayed open, the next key press
    // would still reach keyChosen after its button had gone.
    tw::KeyCapture::cancel();
    waitingFor_ = 0;
    if (pageLayer_) pageLayer_->removeFromParent(true);
    // These point to widgets of the page just removed. Null means "not on this page" to refresh
    // and say, so a pointer left uncleared here would be used after its widget is gone. A new
    // widget member needs its line here too.
    music_ = effects_ = nullptr;
    musicValue_ = effectsValue_ = thrustHint_ = thrustKey_ = pauseKey_ = message_ = nullptr;
    thrustMode_ = fullscreen_ = letterbox_ = ghost_ = nullptr;
    controlList_ = nullptr;
    // Set before the page is built, since addBottomRow picks the picture of its page button from
    // it.
    page_ = page;
    pageLayer_ = tw::Layer::create();
    addChild(pageLayer_, kPageZ);
    if (page == Page::Settings) buildSettingsPage();
    else buildControlsPage();
    addBottomRow(pageLayer_);
    // The builders leave the value labels empty; this call gives them their first text.
    refresh();
}

// Here y is a fraction of the window height, as in kRows. In a window of 800 by 600 the first
// row's label starts at x = 64 and is centred on y = 462.
void SettingsLayer::addRowLabel(tw::Node* page, const std::string& text, float y) {
    tw::Label* label = screens::textLabel(screens::kChubbyFont, text, screens::byClass(0.85f, 0.5f));
    anchorLeft(label, kLabelX * win_.width, y * win_.height);
    page->addChild(label);
}

// The handler is a member function that gets true when the first picture is showing. x and y are
// fractions of the window.
tw::MenuItemToggle* SettingsLayer::addSwitch(tw::Node* page, const std::string& onFrame, const std::string& offFrame,
                                             bool on, float x, float y, void (SettingsLayer::*handler)(bool on)) {
    // The two items are only pictures and have no callback of their own; the toggle's callback
    // does the work.
    tw::MenuItemSprite* onItem = screens::frameButton(onFrame, 1, nullptr);
    tw::MenuItemSprite* offItem = screens::frameButton(offFrame, 2, nullptr);
    tw::MenuItemToggle* toggle = tw::MenuItemToggle::create(
        [this, handler](tw::Node* sender) {
            screens::playClick();
            // The index is read as the new state, so the toggle must have switched before it calls
            // back.
            auto* self = static_cast<tw::MenuItemToggle*>(sender);
            (this->*handler)(self->getSelectedIndex() == 0);
        },
        {onItem, offItem});
    // Index 0 is onItem, the first in the list above. The callback and refresh use the same order,
    // so the three must change together.
    toggle->setSelectedIndex(on ? 0 : 1);
    page->addChild(screens::menuAt(toggle, tw::Vec2(x * win_.width, y * win_.height)));
    return toggle;
}

// Each row is a label, a control at the middle and a value or hint to its right. The controls
// start from the stored values, and the members kept here let refresh update them later.
void SettingsLayer::buildSettingsPage() {
    const tw::DesktopSettings& now = preferences().get();
    tw::Label* title = screens::textLabel(screens::kChubbyFont, "settings", screens::byClass(1.0f, 0.7f));
    title->setPosition(tw::Vec2(0.5f * win_.width, 0.92f * win_.height));
    pageLayer_->addChild(title);

    const float valueScale = screens::byClass(0.85f, 0.5f);
    addRowLabel(pageLayer_, "music", kRows[0]);
    music_ = menus::VolumeSlider::create(now.musicVolume, [this](int percent) { setMusic(percent); });
    music_->setFocusFirst(true);
    pageLayer_->addChild(screens::menuAt(music_, tw::Vec2(0.52f * win_.width, kRows[0] * win_.height)));
    // Left empty: refresh writes the percentage, here and after each later change.
    musicValue_ = screens::textLabel(screens::kChubbyFont, "", valueScale);
    anchorLeft(musicValue_, 0.75f * win_.width, kRows[0] * win_.height);
    pageLayer_->addChild(musicValue_);

    addRowLabel(pageLayer_, "effects", kRows[1]);
    effects_ = menus::VolumeSlider::create(now.effectsVolume, [this](int percent) { setEffects(percent); });
    pageLayer_->addChild(screens::menuAt(effects_, tw::Vec2(0.52f * win_.width, kRows[1] * win_.height)));
    effectsValue_ = screens::textLabel(screens::kChubbyFont, "", valueScale);
    anchorLeft(effectsValue_, 0.75f * win_.width, kRows[1] * win_.height);
    pageLayer_->addChild(effectsValue_);

    addRowLabel(pageLayer_, "thrust", kRows[2]);
    // "on" is the first picture of a switch: here "hold", so a toggle showing item 1 is "toggle".
    thrustMode_ = addSwitch(pageLayer_, "btnThrustHold.png", "btnThrustToggle.png",
                            now.thrustMode == tw::ThrustMode::Hold, 0.42f, kRows[2], &SettingsLayer::setToggleMode);
    // This hint is kept as a member because its text depends on the thrust mode. It is given a
    // width to wrap in, as the sentences are long.
    thrustHint_ = tw::Label::createWithBMFont(screens::kMarkerFont, "", tw::TextAlignment::Left, 0.44f * win_.width);
    thrustHint_->setScale(screens::byClass(0.8f, 0.42f));
    anchorLeft(thrustHint_, 0.53f * win_.width, kRows[2] * win_.height);
    pageLayer_->addChild(thrustHint_);

    addRowLabel(pageLayer_, "fullscreen", kRows[3]);
    fullscreen_ = addSwitch(pageLayer_, "btnSwitchOn.png", "btnSwitchOff.png", now.fullscreen, 0.42f, kRows[3],
                            &SettingsLayer::setFullscreen);
    addRowLabel(pageLayer_, "letterbox", kRows[4]);
    letterbox_ = addSwitch(pageLayer_, "btnSwitchOn.png", "btnSwitchOff.png", now.letterbox, 0.42f, kRows[4],
                           &SettingsLayer::setLetterbox);
    addRowLabel(pageLayer_, "ghost", kRows[5]);
    ghost_ = addSwitch(pageLayer_, "btnSwitchOn.png", "btnSwitchOff.png", now.ghost, 0.42f, kRows[5],
                       &SettingsLayer::setGhost);
    // These hints never change, so no pointer to them is kept. Each shares its row's height with
    // the switch it explains.
    const struct { const char* text; float y; } keys[] = {
        {"F11, Alt+Return", kRows[3]}, {"F10", kRows[4]}, {"daily runs: the day's best", kRows[5]}};
    for (const auto& key : keys) {
        tw::Label* hint = screens::textLabel(screens::kMarkerFont, key.text, screens::byClass(0.8f, 0.42f));
        anchorLeft(hint, 0.53f * win_.width, key.y * win_.height);
        pageLayer_->addChild(hint);
    }
}

// Creates the key buttons with empty captions, an empty message line and an empty list node;
// refresh and say fill them.
void SettingsLayer::buildControlsPage() {
    tw::Label* title = screens::textLabel(screens::kChubbyFont, "controls", screens::byClass(1.0f, 0.7f));
    title->setPosition(tw::Vec2(0.5f * win_.width, 0.92f * win_.height));
    pageLayer_->addChild(title);

    // The two keys side by side, the message under them, the list below.
    const struct { const char* label; int tag; float x; tw::Label** text; } keys[] = {
        {"thrust key", kTagThrustKey, kLabelX, &thrustKey_},
        {"pause key", kTagPauseKey, 0.52f, &pauseKey_},
    };
    // Both keys share the first row, so only x differs between them.
    const float keysY = kRows[0];
    for (const auto& key : keys) {
        tw::Label* label = screens::textLabel(screens::kChubbyFont, key.label, screens::byClass(0.85f, 0.5f));
        anchorLeft(label, key.x * win_.width, keysY * win_.height);
        pageLayer_->addChild(label);
        // Both buttons go through menuCallBack, which passes their tag on to waitForKey; the tag
        // alone tells which key is being chosen.
        tw::MenuItemSprite* button =
            screens::frameButton("btnKey.png", key.tag, [this](tw::Node* s) { menuCallBack(s); });
        if (key.tag == kTagThrustKey) button->setFocusFirst(true);
        *key.text = screens::textLabel(screens::kChubbyFont, "", screens::byClass(0.8f, 0.45f));
        // The caption is a child of the button, so its place is measured in the button's own
        // content size and not in the window's.
        const tw::Size size = button->getContentSize();
        (*key.text)->setPosition(tw::Vec2(0.5f * size.width, 0.55f * size.height));
        button->addChild(*key.text, 5);
        // The button sits 0.26 of the width to the right of where its label starts: 0.08 + 0.26 =
        // 0.34 for thrust and 0.52 + 0.26 = 0.78 for pause.
        pageLayer_->addChild(screens::menuAt(button, tw::Vec2((key.x + 0.26f) * win_.width, keysY * win_.height)));
    }
    message_ = screens::textLabel(screens::kMarkerFont, "", screens::byClass(0.8f, 0.42f));
    message_->setPosition(tw::Vec2(0.5f * win_.width, 0.655f * win_.height));
    pageLayer_->addChild(message_);
    // A node of its own for the list, so refresh can empty and refill it without touching the
    // buttons above.
    controlList_ = tw::Node::create();
    pageLayer_->addChild(controlList_);
}

// Built anew with each page, because the second button shows the page it leads to. The tags are
// the same on both pages, so menuCallBack decides from page_ where kTagPage goes.
void SettingsLayer::addBottomRow(tw::Node* page) {
    auto onTap = [this](tw::Node* sender) { menuCallBack(sender); };
    const struct { const char* frame; int tag; float x; } buttons[] = {
        {"btnBack.png", kTagBack, 0.1f},
        {page_ == Page::Settings ? "btnControls.png" : "btnSettingsPage.png", kTagPage, 0.36f},
        {"btnDefaults.png", kTagDefaults, 0.6f},
        {"btnQuitGame.png", kTagQuit, 0.84f},
    };
    for (const auto& b : buttons)
        page->addChild(screens::menuAt(screens::frameButton(b.frame, b.tag, onTap),
                                       tw::Vec2(b.x * win_.width, kBottomY * win_.height)));
}

// Shows what the preferences hold now (they may change under the screen: F10, F11, Defaults).
void SettingsLayer::refresh() {
    // Runs for both pages: the null checks skip the widgets that the shown page does not have. It
    // reads the preferences and never writes them itself.
    const tw::DesktopSettings& now = preferences().get();
    if (music_) music_->setPercent(now.musicVolume);
    if (effects_) effects_->setPercent(now.effectsVolume);
    if (musicValue_) musicValue_->setString(percentText(now.musicVolume));
    if (effectsValue_) effectsValue_->setString(percentText(now.effectsVolume));
    if (thrustMode_) thrustMode_->setSelectedIndex(now.thrustMode == tw::ThrustMode::Hold ? 0 : 1);
    if (thrustHint_) thrustHint_->setString(thrustHint(now.thrustMode));
    if (fullscreen_) fullscreen_->setSelectedIndex(now.fullscreen ? 0 : 1);
    if (letterbox_) letterbox_->setSelectedIndex(now.letterbox ? 0 : 1);
    if (ghost_) ghost_->setSelectedIndex(now.ghost ? 0 : 1);
    // While a key is awaited its button shows "..." in place of the key's name. waitingFor_ must
    // therefore be up to date before refresh is called.
    if (thrustKey_) thrustKey_->setString(waitingFor_ == kTagThrustKey ? "..." : now.thrustKey);
    if (pauseKey_) pauseKey_->setString(waitingFor_ == kTagPauseKey ? "..." : now.pauseKey);
    // Only the controls page has the list, so the settings page is done here.
    if (!controlList_) return;
    // Two columns of "input: what it does", in the marker font like the game's hints.
    controlList_->removeAllChildren(true);
    // The lines are made from the chosen keys, so the whole list is rebuilt whenever a key may
    // have changed.
    const std::vector<std::pair<std::string, std::string>> lines = tw::Controls::lines(now.thrustKey, now.pauseKey);
    // Rounded up, so an odd line goes to the left column: 9 lines give 5 on the left and 4 on the
    // right.
    const size_t perColumn = (lines.size() + 1) / 2;
    const float top = 0.57f, step = 0.051f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float x = (i < perColumn ? kLabelX : 0.5f) * win_.width;
        const float y = (top - step * static_cast<float>(i % perColumn)) * win_.height;
        tw::Label* line = tw::Label::createWithBMFont(screens::kMarkerFont, lines[i].first + ": " + lines[i].second);
        line->setScale(screens::byClass(0.72f, 0.38f));
        anchorLeft(line, x, y);
        controlList_->addChild(line);
    }
}

// ---- Choices ---------------------------------------------------------------------------------
// Each choice goes to the preferences; the screen shows it again from there (onEnter's observer).

void SettingsLayer::setMusic(int percent) {
    preferences().change([percent](tw::DesktopSettings& s) { s.musicVolume = percent; });
}

void SettingsLayer::setEffects(int percent) {
    preferences().change([percent](tw::DesktopSettings& s) { s.effectsVolume = percent; });
    Utility::playSound(kEffectsSample);  // heard at the new level (silent with sound off)
}

// True stands for Hold, because the switch's first picture is the hold one.
void SettingsLayer::setToggleMode(bool hold) {
    preferences().change([hold](tw::DesktopSettings& s) { s.thrustMode = hold ? tw::ThrustMode::Hold : tw::ThrustMode::Toggle; });
}

void SettingsLayer::setFullscreen(bool on) {
    preferences().change([on](tw::DesktopSettings& s) { s.fullscreen = on; });
}

void SettingsLayer::setLetterbox(bool on) {
    preferences().change([on](tw::DesktopSettings& s) { s.letterbox = on; });
}

void SettingsLayer::setGhost(bool on) {
    preferences().change([on](tw::DesktopSettings& s) { s.ghost = on; });
}

void SettingsLayer::resetToDefaults() {
    preferences().change([](tw::DesktopSettings& s) { s.resetChoices(); });
    // An old message may name a key that the defaults have just replaced.
    say("");
    refresh();
}

// First half of a key choice: marks the button as waiting, tells the player what to press and
// hands the next key to keyChosen.
void SettingsLayer::waitForKey(int tag) {
    waitingFor_ = tag;
    say(std::string("Press the new ") + (tag == kTagThrustKey ? "thrust" : "pause") + " key (Escape keeps the old one)");
    // The tag is captured, so keyChosen knows which key is meant without reading waitingFor_. The
    // callback also holds this layer, which is why onExit cancels the capture.
    tw::KeyCapture::begin([this, tag](const std::string& key) { keyChosen(tag, key); });
    refresh();
}

// Second half of a key choice, also called by onBackKey with "Escape". The tests run in order and
// the first that fits decides; only a key that passes them all is stored. Whatever the outcome,
// the wait is over and the player gets a message.
void SettingsLayer::keyChosen(int tag, const std::string& key) {
    // Cleared before anything else, so a refresh set off by the change below already shows the
    // key's name instead of "...".
    waitingFor_ = 0;
    const tw::DesktopSettings& now = preferences().get();
    const bool thrust = tag == kTagThrustKey;
    const std::string& own = thrust ? now.thrustKey : now.pauseKey;
    const std::string& other = thrust ? now.pauseKey : now.thrustKey;
    // The key's present value is tested first, so pressing it again counts as no change and is not
    // refused by the tests below.
    if (key == "Escape" || key == own) {
        say("Unchanged: " + own);
    } else if (key == other) {
        say(key + " is taken: it is the " + (thrust ? "pause" : "thrust") + " key");
    } else if (const char* use = tw::Controls::fixedUse(key)) {
        say(key + " is taken: " + use);
    } else if (!tw::Controls::canBeChosen(key)) {
        say(key + " cannot be used");
    } else {
        // Only the chosen key's field is written. With thrust on "Space" and pause on "P",
        // choosing "T" for thrust changes the first; choosing "P" would have stopped above as
        // taken.
        preferences().change([thrust, key](tw::DesktopSettings& s) { (thrust ? s.thrustKey : s.pauseKey) = key; });
        say(std::string(thrust ? "Thrust" : "Pause") + " is now " + key);
    }
    // A refusal or "Escape" changes no preference, so no observer would take the "..." off the
    // button; this call does.
    refresh();
}

// Only the controls page has a message line; on the settings page the text is dropped.
void SettingsLayer::say(const std::string& message) {
    if (message_) message_->setString(message);
}

void SettingsLayer::menuCallBack(tw::Node* sender) {
    screens::playClick();
    switch (sender->getTag()) {
        case kTagBack: onBackKey(); break;
        case kTagPage: showPage(page_ == Page::Settings ? Page::Controls : Page::Settings); break;
        case kTagDefaults: resetToDefaults(); break;
        case kTagQuit:
            // The overlay lies over a run and the scene over the menus, so the quit request names
            // a different group of selectors for each.
            GameBridge::requestQuit(overlay_ ? GameBridge::kGameSceneSelectors : GameBridge::kMenuSceneSelectors);
            break;
        case kTagThrustKey:
        case kTagPauseKey: waitForKey(sender->getTag()); break;
        default: break;
    }
}

// Goes back one step at a time: the first press gives up a key choice, and the next one leaves the
// screen.
void SettingsLayer::onBackKey() {
    if (waitingFor_) {
        tw::KeyCapture::cancel();
        // Takes the same path as a real Escape press, so the wait ends with the "Unchanged"
        // message and the button shows its key again. The tag is passed by value and stays valid
        // when keyChosen clears waitingFor_.
        keyChosen(waitingFor_, "Escape");
        return;
    }
    if (overlay_) close();
    else SceneFlow::current().show(Screen::MainMenu);
}

// Over a paused run, a pause request counts as back: it ends a key choice or closes the overlay.
bool SettingsLayer::onPauseRequest() {
    onBackKey();
    return true;  // nothing under the settings pauses or resumes
}

void SettingsLayer::onEnter() {
    tw::ScreenLayer::onEnter();
    // Also catches changes made outside this screen, such as F10 and F11. The callback holds this
    // layer, so it must not outlive the layer's time on the stage.
    observer_ = preferences().addObserver([this](const tw::DesktopSettings&) { refresh(); });
}

// Undoes onEnter and drops an open key choice, as both the observer and the capture would
// otherwise call into a layer that has left the stage.
void SettingsLayer::onExit() {
    preferences().removeObserver(observer_);
    observer_ = 0;
    tw::KeyCapture::cancel();
    waitingFor_ = 0;
    tw::ScreenLayer::onExit();
}

// Adds one object to JSON that is already begun, hence the leading comma. Values come from the
// preferences, not from the widgets, so they are the same on either page.
void SettingsLayer::appendTraceFields(std::string& json) const {
    const tw::DesktopSettings& now = preferences().get();
    auto flag = [](bool on) { return on ? "true" : "false"; };
    json += std::string(",\"settings\":{\"page\":\"") + (page_ == Page::Settings ? "settings" : "controls") + "\"";
    json += ",\"musicVolume\":" + std::to_string(now.musicVolume);
    json += ",\"effectsVolume\":" + std::to_string(now.effectsVolume);
    json += std::string(",\"thrustMode\":\"") + tw::thrustModeName(now.thrustMode) + "\"";
    // Key names and the message go through appendJsonString, which writes them as JSON strings;
    // the fixed words elsewhere are quoted by hand.
    json += ",\"thrustKey\":";
    tw::FrameTrace::appendJsonString(json, now.thrustKey);
    json += ",\"pauseKey\":";
    tw::FrameTrace::appendJsonString(json, now.pauseKey);
    json += std::string(",\"fullscreen\":") + flag(now.fullscreen) + ",\"letterbox\":" + flag(now.letterbox) +
            ",\"ghost\":" + flag(now.ghost);
    json += std::string(",\"waitingForKey\":\"") +
            (waitingFor_ == kTagThrustKey ? "thrust" : waitingFor_ == kTagPauseKey ? "pause" : "") + "\"";
    json += ",\"message\":";
    // The settings page has no message label, so it reports an empty text.
    tw::FrameTrace::appendJsonString(json, message_ ? message_->getString() : std::string());
    json += '}';
}

// PauseLayer: the paused run's overlay, its two panels and its buttons.
#include "overlays/PauseLayer.h"

#include <cstdio>  // std::snprintf

#include "engine/core/Director.h"     // tw::Director::pause, resume
#include "engine/io/Value.h"          // tw::stringForKey
#include "engine/render/Label.h"      // tw::Label
#include "engine/render/Sprite.h"     // tw::Sprite
#include "engine/ui/Menu.h"           // tw::Menu
#include "game/SceneFlow.h"           // SceneFlow, Screen
#include "objectives/ObjectivePanel.h"  // hideUnderPause, showAfterPause
#include "screens/ScreenKit.h"        // labels, buttons, backdrop
#include "profile/Utility.h"          // Utility
#include "run/loop/RunControl.h"           // RunControl: state, sounds, leaving

namespace {

// Drawing orders compare siblings only: on the layer the backdrop is at 0, the stats panel at 1
// and the buttons at 2, while the row orders 10 and 22 apply inside a panel or a bar.
constexpr int kMenusZ = 2;
constexpr int kRowLabelZ = 10;
constexpr int kRowIconZ = 22;
// The vertical step in addObjectiveLayer is made for three rows: a fourth would land at 0.99 h, on
// top of the title at 0.95 h.
constexpr int kActiveObjectiveRows = 3;

// Not an owner: onEnter sets it and onExit clears it, so it names a layer only while that layer is
// on the stage.
PauseLayer* gShown = nullptr;  ///< the pause screen on the stage (main thread only)

std::string number(int value) { return std::to_string(value); }

std::string meters(int value) { return std::to_string(value) + " meters"; }

}  // namespace

PauseLayer* PauseLayer::create(RunControl run) { return tw::createAndInit<PauseLayer>(run); }

// When a pause screen is already up, that one is returned and `run`, `parent` and `z` are ignored.
// On failure the result is null and the director has not been paused, so the run simply goes on.
// An empty `run` still gives a working screen; only the calls into the run are left out.
PauseLayer* PauseLayer::openOver(RunControl run, tw::Node* parent, int z) {
    if (gShown) return gShown;
    PauseLayer* layer = create(run);
    if (!layer || !parent) return nullptr;
    layer->open(parent, z);
    tw::Director::getInstance()->pause();
    if (run) {
        // An objective panel under the see-through backdrop would compete with the buttons.
        ObjectivePanel::hideUnderPause(run);
        run.pauseSounds();  // the frozen run no longer pauses its jet pack each frame
    }
    return layer;
}

PauseLayer* PauseLayer::shown() { return gShown; }

bool PauseLayer::init(RunControl run) {
    // The options have to be filled in before initScreen takes them. The screen asks to run while
    // the director is paused because openOver pauses the director right after opening it.
    Options options;
    options.overlayName = "pause";
    options.modal = true;
    options.runsWhileDirectorPaused = true;
    if (!tw::Layer::init() || !initScreen(options)) return false;
    setPauseRequestEnabled(true);
    win_ = tw::Director::getInstance()->getWinSize();
    run_ = run;
    // The stats panel starts with this run's figures. Only the two choices change this flag, so
    // the last choice holds when the player goes to the objectives and back.
    thisRun_ = true;

    screens::addBackdrop(this, tw::Color4B(50, 50, 50, 100), 0);

    // Bottom menu: a new run only from a normal run; the main menu always.
    auto press = [this](tw::Node* sender) { menuCallBack(sender); };
    // An empty run counts as a normal one, and that test must come first so that state() is not
    // asked of an empty run. A help run gets the menu button alone.
    const bool normalRun = !run_ || run_.state().sceneType == kSceneTypeNormal;
    std::vector<tw::MenuItem*> items;
    if (normalRun) items.push_back(screens::frameButton("btnNewGame.png", kNewGame, press));
    items.push_back(screens::frameButton("btnMenu.png", kMenu, press));
    tw::Menu* bottom = tw::Menu::createWithArray(items);
    bottom->alignItemsHorizontally(0.05f * win_.width);
    bottom->setPosition(tw::Vec2(0.2f * win_.width, 0.1f * win_.height));
    addChild(bottom, kMenusZ);

    const tw::Vec2 starAt(0.05f * win_.width, 0.92f * win_.height);
    // A missing star frame costs only the picture; the number beside it is placed from starAt, not
    // from the sprite.
    if (tw::Sprite* star = tw::Sprite::createWithSpriteFrameName("coinsStars_4.png")) {
        star->setScale(0.8f);
        star->setPosition(starAt);
        addChild(star, kMenusZ);
    }
    screens::addLabel(this, number(Utility::getTotalStars()), tw::Vec2(starAt.x + 0.05f * win_.width, starAt.y),
                      tw::Vec2(0.5f, 0.5f), screens::byClass(1.f, 0.5f), kMenusZ);

    // The sound switch: "on" first, shown when "sounds" is stored true.
    tw::MenuItemSprite* onItem = screens::frameButton("btnSoundOn.png", 1, nullptr);
    tw::MenuItemSprite* offItem = screens::frameButton("btnSoundOff.png", 2, nullptr);
    // The order of the items is a contract: index 0 means sound on and index 1 off, both where
    // addObjectiveLayer sets the index and where soundsButtonTapped reads it.
    soundSwitch_ = tw::MenuItemToggle::create([this](tw::Node* sender) { soundsButtonTapped(sender); },
                                              {onItem, offItem});
    tw::Menu* soundMenu = tw::Menu::create({soundSwitch_});
    soundMenu->setPosition(tw::Vec2(0.95f * win_.width, 0.92f * win_.height));
    addChild(soundMenu, kMenusZ);
    // The desktop's settings, left of the sound switch; they open over this screen.
    screens::addButton(this, "btnSettings.png", kSettings, tw::Vec2(0.85f * win_.width, 0.92f * win_.height), kMenusZ,
                       press);
    // Must follow the creation of the sound switch, because addObjectiveLayer sets its index
    // without a null check.
    addObjectiveLayer();

    tw::Menu* resume = screens::addButton(this, "btnResume.png", kResume,
                                          tw::Vec2(0.9f * win_.width, 0.1f * win_.height), kMenusZ, press);
    // The keyboard's and the controller's first press resumes: the button a player means here.
    if (resume) resume->setFocusFirst();
    return true;
}

void PauseLayer::onEnter() {
    tw::ScreenLayer::onEnter();
    gShown = this;
}

void PauseLayer::onExit() {
    // The comparison keeps a layer that leaves late from wiping the entry of another one that has
    // entered meanwhile.
    if (gShown == this) gShown = nullptr;
    tw::ScreenLayer::onExit();
}

// ---- Panels ----------------------------------------------------------------------------------

void PauseLayer::setPanelButton(int tag, tw::Label* title) {
    // One place on the screen serves both panels: the button there leads to the panel that is not
    // showing, so each panel replaces it while being built.
    if (panelButton_) panelButton_->removeFromParent(true);
    panelButton_ = screens::addButton(this, tag == kStats ? "btnStats.png" : "btnObj.png", tag,
                                      tw::Vec2(0.3f * win_.width, 0.93f * win_.height), kMenusZ,
                                      [this](tw::Node* sender) { menuCallBack(sender); });
    keepClearOfPanelButton(title);
}

void PauseLayer::keepClearOfPanelButton(tw::Label* title) {
    // Needs the button and the title already placed. A button that could not be made, or a menu
    // without an item, leaves the title where it is.
    if (!panelButton_ || !title || panelButton_->getChildren().empty()) return;
    // On the small class the one font is relatively larger and the centred title reaches the
    // button left of it: the title moves right just enough to leave 0.02 w between them.
    const tw::Node* button = panelButton_->getChildren().front();
    const tw::Size buttonSize = button->getContentSize();
    // Both edges are taken in world coordinates because the button and the title have different
    // parents, and the objectives title's parent is itself moved to the window's centre.
    const float buttonRight =
        button->nodeToWorldTransform().applyToRect(tw::Rect(0, 0, buttonSize.width, buttonSize.height)).maxX();
    const tw::Size titleSize = title->getContentSize();
    const float titleLeft =
        title->nodeToWorldTransform().applyToRect(tw::Rect(0, 0, titleSize.width, titleSize.height)).minX();
    // With w = 1000, a button ending at 380 and a title starting at 370, shortBy is 380 + 20 - 370
    // = 30 and the title moves 30 to the right. A title starting at 450 gives -50 and stays. The
    // world distance can be added to the local x because the panels are only moved, not scaled.
    const float shortBy = buttonRight + 0.02f * win_.width - titleLeft;
    if (shortBy > 0.f) title->setPositionX(title->getPositionX() + shortBy);
}

void PauseLayer::addObjectiveLayer() {
    // The switch is matched to the stored setting each time this panel is built, not only when the
    // screen opens.
    soundSwitch_->setSelectedIndex(Utility::shouldPlaySounds() ? 0 : 1);
    objectivesPanel_ = tw::Node::create();
    // The panel's origin is the window's centre, so its children use offsets from there: the
    // title's 0.45 h ends up at 0.95 h. The stats panel stays at the origin and uses plain window
    // fractions.
    objectivesPanel_->setPosition(tw::Vec2(0.5f * win_.width, 0.5f * win_.height));
    addChild(objectivesPanel_, kMenusZ);
    tw::Label* title = screens::addLabel(objectivesPanel_, "objectives", tw::Vec2(0.f, 0.45f * win_.height),
                                         tw::Vec2(0.5f, 0.5f), screens::byClass(1.f, 0.8f), kMenusZ);
    setPanelButton(kStats, title);

    const tw::ValueMap& texts = Utility::objectiveDict();
    const float titleScale = screens::byClass(1.f, 0.5f);
    int row = 0;
    // Takes the lowest-numbered objectives whose status is 1 and stops after three; with none
    // active the panel shows just its title.
    for (int n = 1; n <= Utility::kObjectiveCount && row < kActiveObjectiveRows; ++n) {
        if (Utility::getAchievementStatus(n) != 1) continue;
        tw::Sprite* bar = tw::Sprite::createWithSpriteFrameName("scrollBar.png");
        // Every row needs this same frame, so going on to the next objective would not help.
        if (!bar) break;
        // Rows 0, 1 and 2 sit at -0.2 h, 0.03 h and 0.26 h from the centre, which is 0.3 h, 0.53 h
        // and 0.76 h in the window: the first objective found is the lowest.
        bar->setPosition(tw::Vec2(0.f, 0.23f * win_.height * float(row) - 0.2f * win_.height));
        objectivesPanel_->addChild(bar, kMenusZ);
        // Counted only once a bar is in place, so objectives that are passed over leave no gap.
        ++row;
        const tw::Size size = bar->getContentSize();
        const tw::Vec2 titleAt(size.width * 0.18f, size.height * 0.85f);
        // Objective 7 reads its title from "kAchievement_7_0" and its description from
        // "kAchievement_7_1".
        const std::string key = "kAchievement_" + std::to_string(n);
        screens::addLabel(bar, tw::stringForKey(texts, key + "_0"), titleAt, tw::Vec2(0.f, 1.f), titleScale,
                          kRowLabelZ);
        // The texts hang down from their top left corner, so the description's top lies 0.078 h
        // below the title's top. A titleScale of 0.5 draws it at 0.325.
        tw::Label* description = screens::addLabel(bar, tw::stringForKey(texts, key + "_1"),
                                                   tw::Vec2(titleAt.x, titleAt.y - 0.078f * win_.height),
                                                   tw::Vec2(0.f, 1.f), 0.65f * titleScale, kRowLabelZ);
        description->setLineWidth(0.4f * win_.width);
        if (tw::Sprite* trophy = tw::Sprite::createWithSpriteFrameName("iconTrophy.png")) {
            trophy->setAnchorPoint(tw::Vec2(0.f, 1.f));
            trophy->setPosition(tw::Vec2(size.width * 0.03f, size.height * 0.85f));
            bar->addChild(trophy, kRowIconZ);
        }
    }
}

void PauseLayer::addStatsRow(tw::Node* panel, const char* title, const std::string& value, float y) {
    const float scale = screens::byClass(1.f, 0.6f);
    const tw::Vec2 titleAt(0.55f * win_.width, y * win_.height);
    screens::addLabel(panel, title, titleAt, tw::Vec2(1.f, 0.5f), scale, kRowLabelZ);
    screens::addLabel(panel, value, tw::Vec2(titleAt.x + 0.025f * win_.width, titleAt.y), tw::Vec2(0.f, 0.5f), scale,
                      kRowLabelZ);
}

// Needs a run, which addStatsLayer checks before calling. The figures are read once, when the
// panel is built.
void PauseLayer::addRunFigures(tw::Node* panel) {
    const RunState& run = run_.state();
    const tw::Vec2 coinAt(0.75f * win_.width, 0.65f * win_.height);
    if (tw::Sprite* coin = tw::Sprite::createWithSpriteFrameName("coin_0.png")) {
        coin->setPosition(coinAt);
        panel->addChild(coin, kRowLabelZ);
    }
    screens::addLabel(panel, number(run.coinsCollected), tw::Vec2(coinAt.x + 0.05f * win_.width, coinAt.y),
                      tw::Vec2(0.f, 0.5f), screens::byClass(1.f, 0.6f), kRowLabelZ);
    addStatsRow(panel, "score:", number(run.score), 0.65f);
    addStatsRow(panel, "distance:", meters(run.distance), 0.55f);
    addStatsRow(panel, "walls smashed:", number(run.wallsSmashed), 0.45f);
    addStatsRow(panel, "tight squeezes:", number(run.squeezes), 0.35f);
    addStatsRow(panel, "game time:", screens::gameTimeText(run.minutes, run.seconds), 0.25f);
}

// The name and the score come from place 0 of the score table; the other rows are separate profile
// values and need not belong to that player or that game. The rows use the same heights as
// addRunFigures, so switching between the two does not move them.
void PauseLayer::addRecords(tw::Node* panel) {
    screens::addLabel(panel, "(" + Utility::getPlayerName(0) + ")", tw::Vec2(0.65f * win_.width, 0.65f * win_.height),
                      tw::Vec2(0.f, 0.5f), screens::byClass(1.f, 0.6f), kRowLabelZ);
    addStatsRow(panel, "score:", number(Utility::getPlayerScore(0)), 0.65f);
    addStatsRow(panel, "distance:", meters(Utility::getLongestDistance()), 0.55f);
    addStatsRow(panel, "walls smashed:", number(Utility::getTotalWallSmashedLifeTime()), 0.45f);
    addStatsRow(panel, "tight squeezes:", number(Utility::getTotalTightSqueezesLifeTime()), 0.35f);
    const int longest = Utility::getLongestGame();
    // The longest game is kept as one number of seconds: 125 is split into 2 minutes and 5
    // seconds.
    addStatsRow(panel, "game time:", screens::gameTimeText(longest / 60, longest % 60), 0.25f);
}

// Overwrites statsPanel_, so the caller must have removed an earlier stats panel first, or it
// would stay on the screen below the new one.
void PauseLayer::addStatsLayer() {
    statsPanel_ = tw::Node::create();
    addChild(statsPanel_, 1);
    const float s = screens::byClass(1.f, 0.7f);
    tw::Label* title = screens::addLabel(statsPanel_, "stats", tw::Vec2(0.5f * win_.width, 0.93f * win_.height),
                                         tw::Vec2(0.5f, 0.5f), s, kMenusZ);

    auto press = [this](tw::Node* sender) { menuCallBack(sender); };
    std::vector<tw::MenuItem*> choices;
    // The casts to int give the three pairs one type, which the braced list needs. The "/" is an
    // item only so that it is aligned with the others; its tag 0 matches no case in menuCallBack.
    for (const auto& choice : {std::make_pair("this game", int(kThisGame)), std::make_pair("/", 0),
                               std::make_pair("records", int(kRecords))}) {
        tw::Label* label = tw::Label::createWithBMFont(screens::kChubbyFont, choice.first);
        label->setScale(s);
        tw::MenuItemLabel* item = tw::MenuItemLabel::create(label, press);
        item->setTag(choice.second);
        choices.push_back(item);
    }
    tw::Menu* choiceMenu = tw::Menu::createWithArray(choices);
    choiceMenu->alignItemsHorizontally(0.01f * win_.width);
    choiceMenu->setPosition(tw::Vec2(0.5f * win_.width, 0.8f * win_.height));
    statsPanel_->addChild(choiceMenu, kMenusZ);
    setPanelButton(kObjectives, title);

    // Without a run the records are shown, even while thisRun_ is set.
    if (thisRun_ && run_) addRunFigures(statsPanel_);
    else addRecords(statsPanel_);
}

// ---- Handlers --------------------------------------------------------------------------------

void PauseLayer::soundsButtonTapped(tw::Node* sender) {
    const auto* toggle = static_cast<tw::MenuItemToggle*>(sender);
    // The index is the state after the press: switching from on to off arrives here as 1 and
    // stores false.
    const bool on = toggle->getSelectedIndex() == 0;
    Utility::setShouldPlaySounds(on);
    Utility::changeVolume(on ? 1.0f : 0.0f);
}

// The single way back into the run, shared by the resume button, the back key and a repeated pause
// request. It undoes the steps of openOver, and close() comes last because it ends this screen;
// the HUD's close handler then shows its elements again.
void PauseLayer::resumeRun() {
    tw::Director::getInstance()->resume();
    if (run_) {
        ObjectivePanel::showAfterPause(run_);
        run_.resumeSounds();  // a touch still held through the pause climbs on, with its sound
    }
    close();
}

void PauseLayer::onBackKey() { resumeRun(); }

bool PauseLayer::onPauseRequest() {
    resumeRun();
    return true;
}

// For leaving the run for good: the run is told while the director is still paused, and the
// director is resumed so that the next screen does not start frozen. There is no close() here; the
// callers change the screen right afterwards.
void PauseLayer::leaveRun() {
    if (run_) run_.leaveRun();
    tw::Director::getInstance()->resume();
}

void PauseLayer::menuCallBack(tw::Node* sender) {
    screens::playClick();
    switch (sender->getTag()) {
        case kNewGame:
            leaveRun();
            SceneFlow::current().show(Screen::Game);
            break;
        case kMenu:
            leaveRun();
            SceneFlow::current().show(Screen::MainMenu);
            break;
        case kResume: resumeRun(); break;
        case kStats:
            // The old panel goes before the new one is built, and its pointer is cleared because
            // the removed node may no longer exist.
            if (objectivesPanel_) objectivesPanel_->removeFromParent(true);
            objectivesPanel_ = nullptr;
            addStatsLayer();
            break;
        // Nothing is resumed here: the run stays paused beneath the settings.
        case kSettings: SceneFlow::current().openSettingsOver(this, kSettingsZ); break;
        case kObjectives:
            if (statsPanel_) statsPanel_->removeFromParent(true);
            statsPanel_ = nullptr;
            addObjectiveLayer();
            break;
        case kThisGame:
        case kRecords:
            // The tag is read before the panel is removed, since the sender is an item inside that
            // panel.
            thisRun_ = sender->getTag() == kThisGame;
            if (statsPanel_) statsPanel_->removeFromParent(true);
            addStatsLayer();
            break;
        default: break;  // the "/" between the two choices
    }
}

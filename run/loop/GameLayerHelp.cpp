// The guided help run: four picture pages at fixed moments, the page-one demonstration, the
// auto-pilot that holds the character at mid-height while a page is up, the continue and play
// buttons, and the page triggers counted on the ceiling pieces.
#include "run/loop/GameLayer.h"

#include "engine/actions/Actions.h"  // MoveBy, DelayTime, CallFunc, Sequence, RepeatForever
#include "engine/render/Sprite.h"    // tw::Sprite
#include "engine/ui/Menu.h"          // tw::Menu
#include "engine/ui/MenuItem.h"      // tw::MenuItemSprite
#include "game/SceneFlow.h"          // SceneFlow::show
#include "engine/io/DesktopSettings.h"  // tw::DesktopPreferences (the thrust key)
#include "engine/render/Label.h"        // tw::Label
#include "profile/Utility.h"         // Utility::playSound
#include "run/objects/Character.h"           // Character::getSprite
#include "run/objects/RunSprites.h"          // run::spriteWithFrame, run::spriteWithFile

namespace {

constexpr int kHelpZ = 2;
/// The buttons sit just above the pages: a page that comes up later would otherwise cover the
/// continue button it is closed with.
constexpr int kHelpButtonZ = kHelpZ + 1;
constexpr int kContinueTag = 2;
constexpr int kPlayTag = 3;
constexpr int kPageCount = 4;
const char* const kPages[kPageCount] = {"basics1.png", "basics2.png", "basics3.png", "basics4.png"};

}  // namespace

// ---- Set-up ------------------------------------------------------------------------------------

void GameLayer::coverCharacterWithFirstPage() {
    // The character arrives after the first page (at the same drawing order): the page covers it,
    // as the later pages do, instead of the character standing on the page's text.
    // The hints and the demonstration stay in front of the page.
    tw::Node* first = getChildByTag(1);
    if (!first || first->getOverlayName() != "helpPage") return;
    reorderChild(first, kHelpZ);
    for (tw::Node* hint : {static_cast<tw::Node*>(tutorialSprite0), static_cast<tw::Node*>(tutorialSprite1),
                           static_cast<tw::Node*>(demoSprite)})
        if (hint && hint->getParent() == this) reorderChild(hint, kHelpZ);
}

void GameLayer::setUpHelpRun() {
    const float w = winSize.width, h = winSize.height;
    state.helpStep = 1;
    showHelpPage(1);
    state.helpPageShown = false;  // the first page is up before the auto-pilot is needed
    state.helpStep = 2;
    createButton("btnContinue.png", kContinueTag, tw::Vec2(0.8f * w, 0.48f * h));

    tutorialSprite0 = run::spriteWithFile("tutorial_0.png");
    tutorialSprite0->setPosition(tw::Vec2(0.5f * w, -0.1f * h));
    addChild(tutorialSprite0, kHelpZ);
    tutorialSprite0->runAction(tw::MoveBy::create(0.5f, tw::Vec2(0.f, 0.2f * h)));
    tutorialSprite1 = run::spriteWithFile("tutorial_1.png");
    tutorialSprite1->setPosition(tw::Vec2(0.5f * w, 0.1f * h));
    tutorialSprite1->setVisible(false);
    addChild(tutorialSprite1, kHelpZ);

    // The demonstration character's two moves are made once and run again at every cycle: a
    // help page that waits allocates nothing.
    tw::RefPtr<tw::Action> down(tw::MoveBy::create(0.8f, tw::Vec2(0.f, -0.08f * h)));
    tw::RefPtr<tw::Action> up(tw::MoveBy::create(0.8f, tw::Vec2(0.f, 0.08f * h)));
    demoAction = runAction(tw::RepeatForever::create(tw::Sequence::create({
        tw::CallFunc::create([this, down] { showTutorial1(down.get()); }),
        tw::DelayTime::create(0.8f),
        tw::CallFunc::create([this, up] { showTutorial2(up.get()); }),
        tw::DelayTime::create(0.8f),
    })));

    demoSprite = run::spriteWithFrame("char0_0.png");
    demoSprite->setScale(0.3f);
    demoSprite->setPosition(tw::Vec2(0.43f * w, -0.08f * h));
    addChild(demoSprite, kHelpZ);
    demoSprite->runAction(tw::MoveBy::create(0.5f, tw::Vec2(0.f, 0.25f * h)));

    state.touchEnabled = false;
    state.helpPlaying = false;
}

void GameLayer::showTutorial1(tw::Action* down) {
    demoSprite->stopAction(down);
    demoSprite->runAction(down);
    tutorialSprite0->setVisible(true);
    tutorialSprite1->setVisible(false);
}

void GameLayer::showTutorial2(tw::Action* up) {
    demoSprite->stopAction(up);
    demoSprite->runAction(up);
    tutorialSprite0->setVisible(false);
    tutorialSprite1->setVisible(true);
}

void GameLayer::createButton(const std::string& name, int tag, tw::Vec2 position) {
    tw::MenuItemSprite* item = tw::MenuItemSprite::create(run::spriteWithFrame(name), run::spriteWithFrame(name),
                                                          [this](tw::Node* sender) { menuCallBack(sender); });
    item->setTag(tag);
    tw::Menu* menu = tw::Menu::create({item});
    menu->setPosition(position);
    addChild(menu, kHelpButtonZ);
}

/// Page `page` (1-4), centred, at drawing order 2 with the tag `helpStep` has now; the trace
/// lists it as "helpPage".
void GameLayer::showHelpPage(int page) {
    tw::Sprite* picture = run::spriteWithFile(kPages[page - 1]);
    picture->setPosition(tw::Vec2(0.5f * winSize.width, 0.5f * winSize.height));
    picture->setOverlayName("helpPage");
    if (page == 1) addKeyboardLine(picture);
    addChild(picture, kHelpZ, state.helpStep);
    state.helpPageShown = true;
}

/// The first page's line on the keyboard, naming the player's thrust key and the thrust mode,
/// in the space the page leaves for it (0.08 to 0.68 of its width, 0.45 of its height from the
/// bottom).
void GameLayer::addKeyboardLine(tw::Sprite* page) {
    const tw::DesktopSettings& chosen = tw::DesktopPreferences::getInstance().get();
    const std::string line = chosen.thrustMode == tw::ThrustMode::Toggle
                                 ? "Keyboard: press " + chosen.thrustKey + ", Up or W, again to sink. Mouse: click."
                                 : "Keyboard: hold " + chosen.thrustKey + ", Up or W. Mouse: hold the button.";
    const tw::Size size = page->getContentSize();
    const float room = 0.6f * size.width;
    tw::Label* label = tw::Label::createWithBMFont("fontMarkerFelt.fnt", line);
    const float width = label->getContentSize().width;
    float scale = Utility::isIPad() ? 0.7f : 0.4f;
    if (width * scale > room && width > 0.f) scale = room / width;  // one line, shrunk to fit
    label->setScale(scale);
    label->setPosition(tw::Vec2(0.08f * size.width + 0.5f * room, 0.45f * size.height));
    page->addChild(label, 1);
    state.helpKeyboardLine = line;
}

// ---- Buttons ----------------------------------------------------------------------------------

void GameLayer::menuCallBack(tw::Node* sender) {
    Utility::playSound("buttonClick.mp3");
    lastPressedButton = sender;
    if (sender->getTag() == kPlayTag) {
        state.touchEnabled = true;
        SceneFlow::current().show(Screen::Game);
        return;
    }
    if (sender->getTag() != kContinueTag) return;
    state.helpPlaying = true;
    announce(RunEventKind::HelpPageClosed);
    if (demoAction) {
        stopAction(demoAction);
        demoAction = nullptr;
    }
    for (tw::Node* demo : {static_cast<tw::Node*>(tutorialSprite0), static_cast<tw::Node*>(tutorialSprite1),
                           static_cast<tw::Node*>(demoSprite)})
        if (demo) demo->setVisible(false);
    if (state.helpStep == 3) {
        state.obstaclesActive = true;
        addInitialObstacle();
    } else if (state.helpStep == 4) {
        state.obstaclesActive = true;
        addInitialObstacle();
        runAction(tw::RepeatForever::create(tw::Sequence::create({
            tw::DelayTime::create(10.f),
            tw::CallFunc::create([this] { addInitialObstacle(); }),
        })));
    }
    sender->setVisible(false);
    state.controlsLocked = false;
    state.flyState = "flyDown";
    state.thrustLatched = false;
    removeChildByTag(state.helpStep - 1, true);
    state.helpPageShown = false;
    state.touchEnabled = true;
}

// ---- Auto-pilot and page triggers --------------------------------------------------------------

void GameLayer::steerToMidHeight() {
    if (!state.helpPageShown) return;
    state.touchEnabled = false;
    if (!character) return;
    const float y = character->getSprite()->getPositionY();
    const float h = winSize.height;
    if (y < 0.5f * h) state.flyState = "flyUp";
    else if (y > 0.5f * h) state.flyState = "flyDown";
    if (y > 0.45f * h && y < 0.55f * h) state.flyState = "";
}

/// A page clears the cave of its walls: walls of the step before would otherwise turn lethal
/// again, wherever they stand, the moment the player closes the page and obstacles are live.
void GameLayer::clearWallsForHelpPage() {
    for (size_t i = obstacles.size(); i-- > 0;) removeObstacle(obstacles[i].get());
    obstacles.clear();
}

/// A page comes up between flights: the player's flight stops and the HUD's pause menu is off.
void GameLayer::helpPageStep() {
    const bool pageTwo = state.helpStep == 2 && state.phaseCounter == 0;
    const bool pageFour = state.helpStep == 4 && state.phaseCounter == 0;
    if (!pageTwo && !pageFour) return;
    state.helpPlaying = false;
    state.obstaclesActive = false;
    clearWallsForHelpPage();
    if (pageTwo) {
        if (lastPressedButton) lastPressedButton->setVisible(true);
        showHelpPage(2);
        state.helpStep = 3;
    } else {
        showHelpPage(4);  // the continue button stays hidden: play is the way on
        createButton("btnPlay.png", kPlayTag, tw::Vec2(0.5f * winSize.width, 0.25f * winSize.height));
    }
    state.phaseThreshold += 10;
    state.phaseCounter = 0;
    announce(RunEventKind::HelpPageShown);
}

void GameLayer::helpStepThreeCounter() {
    if (state.helpStep == 3 && state.helpPlaying) ++state.helpCounter;
    if (state.helpCounter <= 10 || state.helpStep != 3) return;
    state.helpPlaying = false;
    state.obstaclesActive = false;
    clearWallsForHelpPage();
    if (lastPressedButton) lastPressedButton->setVisible(true);
    showHelpPage(3);
    state.helpStep = 4;
    state.helpCounter = 0;
    state.phaseThreshold += 10;
    state.phaseCounter = 0;
    announce(RunEventKind::HelpPageShown);
}

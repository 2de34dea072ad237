// The pause screen over a real run: one screen however often it is asked for, the run frozen
// while it shows (also across a trip to the background), resume and the back key carrying on
// where the run stood, its panels and sound switch, and its ways out.
#include "tests/overlays/OverlayFixture.h"

#include <algorithm>  // std::max

#include "engine/core/BackKeyDispatcher.h"  // tw::BackKeyDispatcher
#include "engine/core/Director.h"           // tw::Director
#include "engine/core/Application.h"        // tw::Application
#include "engine/io/Value.h"                // tw::stringForKey
#include "engine/render/Label.h"            // tw::Label
#include "engine/render/Sprite.h"           // tw::Sprite
#include "run/objects/Character.h"                  // Character::getSprite
#include "objectives/ObjectivePanel.h"      // ObjectivePanel::showCompletion, kShownSeconds
#include "overlays/PauseLayer.h"            // PauseLayer
#include "profile/Utility.h"                // Utility
#include "run/loop/GameLayer.h"                  // GameLayer

namespace {

tw::Director* director() { return tw::Director::getInstance(); }

/// Whether a label under `root` shows exactly `text`.
bool showsText(tw::Node* root, const std::string& text) {
    // Visibility is asked of the label itself, and the search also goes on below nodes that are
    // hidden.
    if (auto* label = dynamic_cast<tw::Label*>(root))
        if (label->isVisible() && label->getString() == text) return true;
    for (tw::Node* child : root->getChildren())
        if (showsText(child, text)) return true;
    return false;
}

}  // namespace

TEST_F(OverlayTest, OnePauseScreenFreezesTheRunAndTheBackKeyResumesWhereItStood) {
    launch();
    step(60);
    // The readings below go through this probe while the run is paused, so they show the state the
    // run was frozen in.
    RunProbe game = probe();
    PauseLayer* pause = PauseLayer::openOver(game.layer(), game.layer()->getParent(), 20);
    ASSERT_NE(nullptr, pause);
    EXPECT_EQ(pause, PauseLayer::openOver(game.layer(), game.layer()->getParent(), 20)) << "no second pause screen";
    EXPECT_TRUE(director()->isPaused());
    // Distance and height are both noted, since a run could stop advancing while its character
    // still fell. Two seconds of frames must change neither.
    const int distance = game.distance();
    const float y = game.characterSprite()->getPositionY();
    step(120);
    EXPECT_EQ(distance, game.distance());
    EXPECT_EQ(y, game.characterSprite()->getPositionY());

    // Away and back while paused: still paused, still one screen.
    tw::Application::getInstance()->applicationDidEnterBackground();
    tw::Application::getInstance()->applicationWillEnterForeground();
    // Coming back to the foreground asks for a pause screen, which opens on a later frame. These
    // frames give such a request time to act, so a second screen would show up here.
    step(30);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(pause, PauseLayer::shown());
    EXPECT_EQ(distance, game.distance());

    // The key is handled within this call: the screen is gone and the director runs again before
    // any frame is stepped. The single step afterwards then accounts for the distance of exactly
    // one more.
    director()->getBackKeyDispatcher()->dispatchBackKey();
    EXPECT_EQ(nullptr, PauseLayer::shown());
    EXPECT_FALSE(director()->isPaused());
    step();
    EXPECT_EQ(distance + 1, game.distance()) << "the run goes on from where it stood";
}

TEST_F(OverlayTest, ComingBackFromTheBackgroundDuringARunOpensThePauseScreen) {
    launch();
    step(60);
    tw::Application::getInstance()->applicationDidEnterBackground();
    tw::Application::getInstance()->applicationWillEnterForeground();
    // Returning to the foreground only leaves a request, Utility::isPauseScene. The run acts on it
    // in its next frame, so nothing is shown before the step.
    EXPECT_EQ(nullptr, PauseLayer::shown());
    step();
    ASSERT_NE(nullptr, PauseLayer::shown()) << "the next frame opens it";
    EXPECT_FALSE(Utility::isPauseScene) << "the request is used up";
    ASSERT_TRUE(press(PauseLayer::shown(), PauseLayer::kResume));
    EXPECT_EQ(nullptr, PauseLayer::shown());
    // If the request were still set after the resume, one of these frames would open the screen
    // again.
    step(5);
    EXPECT_EQ(nullptr, PauseLayer::shown()) << "no second opening";
}

TEST_F(OverlayTest, PausePanelsShowTheObjectivesTheRunsFiguresAndTheRecords) {
    // The profile is filled before the game starts, so the run and its panels find these values
    // from the beginning. Objective 2 is left active and objective 1 completed, one of each kind
    // for the list.
    launch([] {
        Utility::setAchievementStatus(2, 1);  // the first write makes 1-3 active
        Utility::setAchievementStatus(1, 2);
        // The name holds characters that are special in XML; the records panel must show them as
        // typed, in brackets.
        Utility::updateScores(5000, "Top<&>");
        Utility::setTotalWallSmashedLifeTime(321);
    });
    step(60);
    RunProbe game = probe();
    // A figure set by hand, so the check does not depend on which coins the run happened to
    // collect.
    game.setCoinsCollected(12);
    PauseLayer* pause = PauseLayer::openOver(game.layer(), game.layer()->getParent(), 20);
    ASSERT_NE(nullptr, pause);
    ASSERT_NE(nullptr, pause->objectivesPanel());
    const std::string title2 = tw::stringForKey(Utility::objectiveDict(), "kAchievement_2_0");
    const std::string title1 = tw::stringForKey(Utility::objectiveDict(), "kAchievement_1_0");
    EXPECT_TRUE(showsText(pause->objectivesPanel(), title2)) << title2;
    EXPECT_FALSE(showsText(pause->objectivesPanel(), title1)) << "a completed objective is not listed";

    // Changing panels drops the old one: its accessor returns null from here on. Ask the pause
    // screen for a panel after each press and do not keep a pointer from before it.
    ASSERT_TRUE(press(pause, PauseLayer::kStats));
    EXPECT_EQ(nullptr, pause->objectivesPanel());
    ASSERT_NE(nullptr, pause->statsPanel());
    EXPECT_TRUE(showsText(pause->statsPanel(), "12")) << "the run's coins";
    // The run is frozen, so the distance read now is the same one the panel was filled with.
    EXPECT_TRUE(showsText(pause->statsPanel(), std::to_string(game.distance()) + " meters"));

    // The records use the stats panel as well, so showsThisRun() is what tells the two views
    // apart.
    ASSERT_TRUE(press(pause, PauseLayer::kRecords));
    EXPECT_FALSE(pause->showsThisRun());
    EXPECT_TRUE(showsText(pause->statsPanel(), "(Top<&>)"));
    EXPECT_TRUE(showsText(pause->statsPanel(), "321"));

    ASSERT_TRUE(press(pause, PauseLayer::kObjectives));
    EXPECT_EQ(nullptr, pause->statsPanel());
    EXPECT_NE(nullptr, pause->objectivesPanel());
}

TEST_F(OverlayTest, TheSoundSwitchStoresTheChoiceAndTheWaysOutLeaveTheRun) {
    launch();
    step(10);
    GameLayer* layer = run();
    PauseLayer* pause = PauseLayer::openOver(layer, layer->getParent(), 20);
    ASSERT_NE(nullptr, pause);
    // The starting point for the two presses below: the first must turn the sounds off and the
    // second on again.
    ASSERT_TRUE(Utility::shouldPlaySounds());
    // The switch carries no tag of its own, so it is looked up by the value of an untagged node.
    ASSERT_TRUE(press(pause, tw::Node::kInvalidTag)) << "the sound switch";
    EXPECT_FALSE(Utility::shouldPlaySounds());
    ASSERT_TRUE(press(pause, tw::Node::kInvalidTag));
    EXPECT_TRUE(Utility::shouldPlaySounds());

    // Must come before the ways out are pressed. With real screens the first press would replace
    // the run and take the pause screen with it; recorded, the screen stays and its menu button
    // can be pressed too.
    recordScreens();
    ASSERT_TRUE(press(pause, PauseLayer::kNewGame));
    EXPECT_FALSE(director()->isPaused()) << "the next scene runs";
    // The run takes no more touches once a way out has been chosen.
    EXPECT_FALSE(layer->isTouchEnabled());
    ASSERT_TRUE(press(pause, PauseLayer::kMenu));
    EXPECT_EQ((std::vector<Screen>{Screen::Game, Screen::MainMenu}), screens.shown);
}

TEST_F(OverlayTest, AHelpRunsPauseScreenOffersOnlyTheMainMenu) {
    launch(nullptr, Screen::Help);
    step(10);
    PauseLayer* pause = PauseLayer::openOver(run(), run()->getParent(), 20);
    ASSERT_NE(nullptr, pause);
    recordScreens();
    // press() returns false when no enabled item has the tag, so this holds whether the button is
    // absent or disabled. The recorded list then shows that only the main menu was asked for.
    EXPECT_FALSE(press(pause, PauseLayer::kNewGame));
    EXPECT_TRUE(press(pause, PauseLayer::kMenu));
    EXPECT_EQ((std::vector<Screen>{Screen::MainMenu}), screens.shown);
}

namespace {

/// The objective panels on the run's layer: all of them, and those shown now.
struct PanelCount {
    int all = 0;
    int shown = 0;
};

// Looks at the direct children of the layer only and knows a panel by its overlay name. A waiting
// panel is a child too but invisible, so all minus shown is the number waiting.
PanelCount countPanels(GameLayer* layer) {
    PanelCount count;
    for (const tw::Node* child : layer->getChildren()) {
        if (child->getOverlayName() != "objectivePanel") continue;
        ++count.all;
        if (child->isVisible()) ++count.shown;
    }
    return count;
}

}  // namespace

TEST_F(OverlayTest, ObjectivePanelsShowOneAtATimeAndHideUnderThePauseScreen) {
    launch();
    step();
    GameLayer* layer = run();
    ASSERT_EQ(1, countPanels(layer).all) << "the run-start panel";
    // Asked for while the run-start panel is still up, so this panel and the one 50 frames later
    // must queue behind it: three on the layer, one visible.
    ObjectivePanel::showCompletion(*layer, 1);
    step(50);
    ObjectivePanel::showCompletion(*layer, 2);
    EXPECT_EQ(3, countPanels(layer).all);
    EXPECT_EQ(1, countPanels(layer).shown) << "the later panels wait for the run-start panel";

    PauseLayer* pause = PauseLayer::openOver(layer, layer->getParent(), 20);
    ASSERT_NE(nullptr, pause);
    EXPECT_EQ(0, countPanels(layer).shown) << "no panel through the pause backdrop";
    // Time spent paused must not count towards a panel's turn, so the panel that was up has to be
    // there again after these two seconds.
    step(120);
    director()->getBackKeyDispatcher()->dispatchBackKey();
    EXPECT_EQ(1, countPanels(layer).shown) << "the panel hidden by the pause shows again";

    // Each panel has its turn, never two at once, and all have left after three turns.
    const int turn = int(ObjectivePanel::kShownSeconds * 60.f);
    int mostShown = 0, turnsSeen = 0, lastAll = countPanels(layer).all;
    // The run-start panel has already used some 50 frames of its turn, so three full turns and ten
    // frames to spare are enough for all three to leave.
    for (int frame = 0; frame < 3 * turn + 10; ++frame) {
        step();
        const PanelCount count = countPanels(layer);
        mostShown = std::max(mostShown, count.shown);
        // A drop counts once however many panels left in that frame. Reaching 3 with three panels
        // therefore proves that each left in a frame of its own.
        if (count.all < lastAll) ++turnsSeen;
        lastAll = count.all;
        // Exactly one, not at most one: the next panel must appear in the same frame in which the
        // last one leaves, with no empty frame between them.
        if (count.all > 0) {
            EXPECT_EQ(1, count.shown) << "frame " << frame << ": a panel waits while another shows";
        }
    }
    EXPECT_EQ(1, mostShown);
    EXPECT_EQ(3, turnsSeen) << "panels that left, one after another";
    EXPECT_EQ(0, countPanels(layer).all);
}

// The screen kit on the real resources of the small class: a missing picture, font or button
// frame is told once in the log and leaves a stand-in that keeps the screen usable (a button
// stays visible, reachable and pressable, shown by its frame's name); present ones are shown
// as they are.
#include <gtest/gtest.h>

#include <string>  // std::string

#include "engine/audio/AudioEngine.h"        // tw::AudioEngine
#include "engine/backend/FrameTrace.h"       // tw::FrameTrace::touchables
#include "engine/core/Director.h"            // tw::Director
#include "engine/core/Log.h"                 // tw::Log::recentLines
#include "engine/core/Scene.h"               // tw::Scene
#include "engine/io/FileUtils.h"             // tw::FileUtils
#include "engine/render/Label.h"             // tw::Label
#include "engine/render/Sprite.h"            // tw::Sprite
#include "engine/render/SpriteFrameCache.h"  // tw::SpriteFrameCache
#include "engine/ui/Menu.h"                  // tw::Menu
#include "profile/Utility.h"                 // Utility::setIPad, Utility::addSpriteSheet
#include "screens/ScreenKit.h"
#include "shell/AppDelegate.h"               // AppDelegate::resourceDirectories

namespace {

// Checks the screen helpers by comparing what they return with three other views of the engine:
// the sprite frame cache, the recent log text and the frame trace's list of touchables. Director,
// file search paths, frame cache and log are shared by the whole process, so each test first puts
// them into a known state: a 480 by 320 window, one loaded button sheet and an empty log. Every
// count of log messages relies on that cleared log.
class ScreenKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Director* director = tw::Director::getInstance();
        director->reset();
        director->setFrameSize(tw::Size(480, 320));
        director->setDesignResolutionSize(tw::Size(480, 320));
        Utility::setIPad(false);
        tw::FileUtils::getInstance().setResourceRoot(TW_RESOURCES_DIR);
        // The root and the small class's directories are set before the sheet is added below, and
        // the false here matches setIPad(false) above.
        tw::FileUtils::getInstance().setSearchPaths(AppDelegate::resourceDirectories(false));
        tw::AudioEngine::getInstance().useSilentBackend();
        // Frames loaded by an earlier test would otherwise still be found by name; emptying the
        // cache first leaves only what the next line loads.
        tw::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        Utility::addSpriteSheet("buttonTexture");
        scene_ = tw::Scene::create();
        director->runWithScene(scene_);
        director->mainLoopStep();
        // Cleared last, so that lines written while the sheet loads or the scene starts are not
        // counted by a test.
        tw::Log::clearRecent();
    }
    void TearDown() override {
        Utility::setIPad(false);
        tw::Director::getInstance()->reset();
    }

    /// How many of the recent log lines name `what`.
    static int linesNaming(const std::string& what) {
        const std::string log = tw::Log::recentLines();
        int lines = 0;
        // The search resumes one character after each hit, so it counts occurrences over the whole
        // log text: an expected 1 means the name stands there exactly once.
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++lines;
        return lines;
    }

    tw::Scene* scene_ = nullptr;
};

TEST_F(ScreenKitTest, AButtonShowsItsFrameOrElseItsNameAndStaysPressable) {
    struct Case {
        const char* frame;
        bool present;
    };
    for (const Case& c : {Case{"btnPlay.png", true}, Case{"btnNoSuchButton.png", false}}) {
        int presses = 0;
        tw::Node* pressedBy = nullptr;
        // The callback holds references to this iteration's locals, so the button may be pressed
        // only before the iteration ends.
        tw::MenuItemSprite* button = screens::frameButton(c.frame, 7, [&](tw::Node* sender) {
            ++presses;
            pressedBy = sender;
        });
        ASSERT_NE(nullptr, button) << c.frame;
        EXPECT_EQ(7, button->getTag()) << c.frame;
        const tw::Size size = button->getContentSize();
        EXPECT_GT(size.width, 0.f) << c.frame << ": a touch must be able to reach it";
        EXPECT_GT(size.height, 0.f) << c.frame;

        // The type of the normal image tells the two outcomes apart: a sprite for a found frame, a
        // label for a missing one.
        auto* picture = dynamic_cast<tw::Sprite*>(button->getNormalImage());
        auto* name = dynamic_cast<tw::Label*>(button->getNormalImage());
        if (c.present) {
            ASSERT_NE(nullptr, picture) << c.frame;
            ASSERT_NE(nullptr, picture->getSpriteFrame());
            // Compares pointers: the button must show the cache's own frame object, not one that
            // merely looks the same.
            EXPECT_EQ(tw::SpriteFrameCache::getInstance().getSpriteFrameByName(c.frame), picture->getSpriteFrame());
            EXPECT_EQ(0, linesNaming(c.frame)) << tw::Log::recentLines();
        } else {
            ASSERT_NE(nullptr, name) << c.frame << ": expected a label standing in for the picture";
            EXPECT_EQ(c.frame, name->getString());
            EXPECT_EQ(1, linesNaming(c.frame)) << "told once, got:\n" << tw::Log::recentLines();
        }

        // On a screen it is listed where a touch finds it, under the name the trace gives it.
        scene_->addChild(screens::menuAt(button, tw::Vec2(240, 160)));
        // Read only after the button joined the scene. The search text includes both quotes around
        // the name, so a longer name containing it does not match.
        const std::string touchables = tw::FrameTrace::touchables();
        EXPECT_NE(std::string::npos, touchables.find(std::string("{\"name\":\"") + c.frame + "\""))
            << "got " << touchables;
        // Calls the item directly without a touch, which is why size and touchables are checked
        // separately above.
        button->activate();
        EXPECT_EQ(1, presses) << c.frame;
        EXPECT_EQ(button, pressedBy) << c.frame;
        // Removes this case's button, so the next case's touchables cannot list it.
        scene_->removeAllChildren();
        tw::Log::clearRecent();
    }
}

TEST_F(ScreenKitTest, MissingPicturesAndFontsLeaveEmptyStandInsThatAreToldOnce) {
    tw::Sprite* sprite = screens::frameSprite("noSuchFrame.png");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(tw::Size(0, 0), sprite->getContentSize());
    tw::Sprite* image = screens::imageSprite("noSuchImage.png");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(tw::Size(0, 0), image->getContentSize());
    tw::Label* label = screens::textLabel("noSuchFont.fnt", "hello", 0.5f);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(0.5f, label->getScale());
    // A missing background still spans the window, centred, under everything else.
    tw::Sprite* background = screens::addBackground(scene_, "noSuchBackground.png");
    EXPECT_EQ(tw::Size(480, 320), background->getContentSize());
    // Half of 480 by 320, the window's centre.
    EXPECT_EQ(tw::Vec2(240, 160), background->getPosition());
    EXPECT_EQ(0, background->getZOrder());
    // The log is not cleared between the four calls above, so one pass at the end checks them all.
    for (const char* missing : {"noSuchFrame.png", "noSuchImage.png", "noSuchFont.fnt", "noSuchBackground.png"})
        EXPECT_EQ(1, linesNaming(missing)) << missing << " should be told once:\n" << tw::Log::recentLines();
}

TEST(ScreenKit, GameTimeHasTwoDigitsAtLeast) {
    struct Case {
        int minutes, seconds;
        const char* text;
    };
    // The cases cover zero, padding of single digits (1 and 5 give 01m05s), and minutes beyond two
    // digits, which are neither cut nor turned into hours: 123 stays 123m.
    for (const Case& c : {Case{0, 0, "00m00s"}, Case{1, 5, "01m05s"}, Case{123, 7, "123m07s"}})
        EXPECT_EQ(c.text, screens::gameTimeText(c.minutes, c.seconds)) << c.minutes << " min " << c.seconds << " s";
}

}  // namespace

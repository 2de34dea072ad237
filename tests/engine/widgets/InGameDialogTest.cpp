// The quit question: the desktop platform asks in the game's own dialog (a message box only
// where the game cannot show one), never doing nothing. It pauses the run, takes the back key and the
// pause key (both cancel) away from the screen under it, is answered by touch, Return or A, and
// only "Quit" calls "resetListener" back.
#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/backend/InputRouter.h"         // InputRouter
#include "engine/bridge/DesktopPlatform.h"      // DesktopPlatform
#include "engine/bridge/NativeBridge.h"         // NativeBridge
#include "engine/core/Scene.h"                  // Scene
#include "engine/ui/InGameDialog.h"             // InGameDialog
#include "engine/ui/MenuFocus.h"                // MenuFocus
#include "tests/engine/widgets/StageFixture.h"  // StageTest

namespace tw {
namespace {

// A screen that asks to quit on the back key and counts pause requests, like a run.
class AskingLayer : public Layer {
public:
    static AskingLayer* create() { return createAndInit<AskingLayer>(); }
    bool init() override {
        setBackKeyEnabled(true);
        setPauseRequestEnabled(true);
        return Layer::init();
    }
    void onBackKey() override {
        ++backKeys;
        NativeBridge::getInstance().send("quitGame");
    }
    bool onPauseRequest() override { return ++pauses, true; }
    int backKeys = 0, pauses = 0;
};

class InGameDialogTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        bridge.reset();
        platform.clearHistory();
        platform.setDialogPolicy(DialogPolicy::Native);
        platform.setNativeBox([this](const DesktopPlatform::DialogRequest&, int*) { return ++nativeTries, false; });
        platform.setInGameBox([](const DesktopPlatform::DialogRequest& r, std::function<void(int)> answer) {
            return InGameDialog::show(r.title, r.message, r.buttons, r.confirmKey, r.cancelKey, std::move(answer)) !=
                   nullptr;
        });
        platform.install();
        bridge.addCallback("resetListener", "test", nullptr, [this](Ref*, const BridgeParams&) { ++quits; });
        screen = AskingLayer::create();
        scene->addChild(screen);
    }
    void TearDown() override {
        platform.setNativeBox(nullptr);
        platform.setInGameBox(nullptr);
        bridge.reset();
        MenuFocus::getInstance().hide();
        StageTest::TearDown();
    }
    NativeBridge& bridge = NativeBridge::getInstance();
    DesktopPlatform& platform = DesktopPlatform::getInstance();
    InputRouter input;
    AskingLayer* screen = nullptr;
    int nativeTries = 0, quits = 0;
};

TEST_F(InGameDialogTest, TheGameAsksAndTheBackKeyCancels) {
    input.back();
    EXPECT_EQ(nativeTries, 0);
    InGameDialog* dialog = InGameDialog::current();
    ASSERT_NE(dialog, nullptr) << "no in-game question: the back key did nothing";
    EXPECT_EQ(dialog->getTitle(), "Quit Thrustwick?");
    EXPECT_TRUE(Director::getInstance()->isPaused()) << "the run waits for the answer";
    EXPECT_EQ(dialog->getButtons().size(), 2u);

    Director::getInstance()->resume();  // what coming back from the background does
    step(1);
    EXPECT_TRUE(Director::getInstance()->isPaused()) << "the question still waits: the run stays paused";

    input.pauseKey();   // the pause key answers the dialog, the run under it is not asked
    EXPECT_EQ(screen->pauses, 0);
    EXPECT_EQ(InGameDialog::current(), nullptr);
    EXPECT_FALSE(Director::getInstance()->isPaused()) << "cancelling gives the run back";

    input.back();       // ask again; the back key now cancels instead of asking twice
    ASSERT_NE(InGameDialog::current(), nullptr);
    input.back();
    EXPECT_EQ(screen->backKeys, 2) << "the screen under the dialog never saw the second key";
    EXPECT_EQ(InGameDialog::current(), nullptr);
    step(2);
    EXPECT_EQ(quits, 0);
    ASSERT_FALSE(platform.shownDialogs().empty());
    EXPECT_EQ(platform.shownDialogs().back().answer, 1) << "recorded as cancelled";
}

TEST_F(InGameDialogTest, QuitIsPressedByReturnOrByTouch) {
    input.back();
    ASSERT_NE(InGameDialog::current(), nullptr);
    input.confirm();  // the focus starts on "Quit"
    EXPECT_EQ(InGameDialog::current(), nullptr);
    step(1);
    EXPECT_EQ(quits, 1);

    input.back();
    InGameDialog* dialog = InGameDialog::current();
    ASSERT_NE(dialog, nullptr);
    MenuItem* quit = dialog->getButtons().front();
    const Vec2 centre = quit->convertToWorldSpace(Vec2(quit->getContentSize().width / 2, quit->getContentSize().height / 2));
    tap(centre);
    step(1);
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(InGameDialog::current(), nullptr);
}

TEST_F(InGameDialogTest, ANoticeHasOneButtonAndTheGamesOwnDialogIsPreferred) {
    platform.showNotice("Progress cannot be saved", "The folder is not writable.");
    InGameDialog* notice = InGameDialog::current();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getButtons().size(), 1u);
    EXPECT_EQ(nativeTries, 0) << "the game's own dialog, which looks like the game, comes first";
    input.confirm();
    EXPECT_EQ(InGameDialog::current(), nullptr);

    // Where the game cannot show one (no scene runs), a working message box answers.
    platform.setInGameBox([](const DesktopPlatform::DialogRequest&, std::function<void(int)>) { return false; });
    platform.setNativeBox([](const DesktopPlatform::DialogRequest&, int* pressed) { return *pressed = 0, true; });
    input.back();
    EXPECT_EQ(InGameDialog::current(), nullptr);
    step(1);
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace tw

// Director: scene replacement at the next frame, pause, frame hooks and the stretch-to-fill
// geometry.
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace tw::test {
namespace {

// Checks when the Director swaps scenes, what a pause holds back, how frame hooks run and how
// frame coordinates map to design coordinates. LoggingScene writes its enter, exit and destruction
// into a string list through g_log, and the Directing fixture points g_log at its own list for the
// length of one test. Frames advance through step(), so a requested change shows its effect after
// the next step() and not before. The order of the log entries, or the frame number stored by a
// call-back, then proves where in the frame something happened.
std::vector<std::string>* g_log = nullptr;

// Counts its live instances as well as logging, so the fixture can prove that scenes handed to the
// Director are freed in the end.
class LoggingScene : public Scene {
public:
    static LoggingScene* create(const char* name) { return createAndInit<LoggingScene>(name); }
    bool init(const char* name) {
        name_ = name;
        // Counted here and not in a constructor, so the decrement in the destructor balances for
        // objects made through create(), which run init once.
        ++alive;
        return Scene::init();
    }
    void onEnter() override { Scene::onEnter(); g_log->push_back(std::string("enter ") + name_); }
    void onExit() override { g_log->push_back(std::string("exit ") + name_); Scene::onExit(); }
    static int alive;

protected:
    // Writes through g_log, so the pointer has to stay valid until the last LoggingScene is gone.
    ~LoggingScene() override { --alive; g_log->push_back(std::string("freed ") + name_); }

private:
    // Borrowed, not copied: the tests pass string literals, which outlive the scene. A temporary
    // string's buffer would dangle by the time the destructor reads it.
    const char* name_ = "";
};
int LoggingScene::alive = 0;

class Directing : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // The base goes first because tearing the engine down can still free scenes, whose
        // destructors log. Clearing g_log before this call would make them dereference null, and
        // the alive count is meaningful only afterwards.
        EngineTest::TearDown();
        EXPECT_EQ(LoggingScene::alive, 0);
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(Directing, ReplacementTakesEffectAtTheStartOfTheNextFrame) {
    Director* director = Director::getInstance();
    director->replaceScene(LoggingScene::create("a"));
    step();
    // The scene that ran before is the fixture's own and not a LoggingScene, so its exit leaves no
    // entry here.
    ASSERT_EQ(log, (std::vector<std::string>{"enter a"}));
    log.clear();

    LoggingScene* b = LoggingScene::create("b");
    int oldSceneTicks = 0;
    // Registered on scene a, which is still running. It would tick in the next frame if the switch
    // came after the scheduler's pass, so a count of 0 places the switch before that pass.
    director->getRunningScene()->schedule([&](float) { ++oldSceneTicks; }, "t");
    director->replaceScene(b);
    EXPECT_NE(director->getRunningScene(), b) << "replaced before the next frame";
    EXPECT_TRUE(log.empty());
    step();
    EXPECT_EQ(director->getRunningScene(), b);
    // The old scene is released before the new one enters, so the two are not on stage together.
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "freed a", "enter b"}));
    EXPECT_EQ(oldSceneTicks, 0) << "the old scene's call-back ran in the frame of the switch";
}

TEST_F(Directing, NewSceneStartsItsWorkInTheFrameOfTheSwitch) {
    struct Starting : Scene {
        static Starting* create() { return createAndInit<Starting>(); }
        void onEnter() override {
            Scene::onEnter();
            // Keeps the first tick's frame: 0 stands for not yet called, which works because the
            // first frame is number 1.
            schedule([this](float) { if (!tickFrame) tickFrame = Director::getInstance()->getTotalFrames(); }, "t");
            runAction(CallFunc::create([this] { actionFrame = Director::getInstance()->getTotalFrames(); }));
        }
        uint64_t tickFrame = 0, actionFrame = 0;
    };
    Starting* next = Starting::create();
    Director::getInstance()->replaceScene(next);
    // step() hands back the number of the frame it ran, comparable with getTotalFrames() as read
    // inside the call-backs. Equality means neither the action nor the tick waited for a further
    // frame.
    const uint64_t switchFrame = step();
    EXPECT_EQ(next->actionFrame, switchFrame);
    EXPECT_EQ(next->tickFrame, switchFrame);
}

TEST_F(Directing, LastReplacementOfAFrameWins) {
    Director* director = Director::getInstance();
    director->replaceScene(LoggingScene::create("a"));
    director->replaceScene(LoggingScene::create("b"));
    step();
    // a is freed when the frame's autorelease pool drains, after b entered.
    EXPECT_EQ(log, (std::vector<std::string>{"enter b", "freed a"}));
}

TEST_F(Directing, PauseStopsActionsAndCallbacksButNotInputOrHooks) {
    struct Tapper : Layer {
        static Tapper* create() { return createAndInit<Tapper>(); }
        bool onTouchBegan(const Touch&) override { ++taps; return true; }
        int taps = 0;
    };
    Director* director = Director::getInstance();
    Tapper* layer = Tapper::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    int ticks = 0, hooks = 0, actions = 0;
    layer->schedule([&](float) { ++ticks; }, "t");
    // CallFunc takes no time, so the repeat runs it once per frame and not in an endless loop
    // within one frame. That makes actions comparable with ticks below.
    layer->runAction(RepeatForever::create(CallFunc::create([&] { ++actions; })));
    director->addFrameHook([&] { ++hooks; });

    director->pause();
    step(5);
    director->getTouchDispatcher()->touchBegan(0, Vec2(10, 10));
    director->getTouchDispatcher()->touchEnded(0, Vec2(10, 10));
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(actions, 0);
    // Hooks went on for the five paused frames, which also shows that step() really ran them.
    EXPECT_EQ(hooks, 5);
    EXPECT_EQ(layer->taps, 1);

    director->resume();
    step(2);
    // Two frames after resuming give two calls: the five paused frames are not made up for.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(actions, 2);
}

TEST_F(Directing, HooksRunFirstAndMayBeRemoved) {
    Director* director = Director::getInstance();
    std::vector<std::string> order;
    scene->schedule([&](float) { order.push_back("tick"); }, "t");
    // Declared ahead of the first hook, which captures it by reference. The real id is stored
    // below, before any frame runs.
    int second = 0;
    director->addFrameHook([&] {
        order.push_back("hook");
        director->removeFrameHook(second);  // removing another hook from inside a hook
    });
    second = director->addFrameHook([&] { order.push_back("removed hook"); });
    step(2);
    // The second hook is removed in frame one before its turn and does not run even once. In frame
    // two the first hook removes the same id again, so removing an id that is already gone must do
    // nothing.
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "tick", "hook", "tick"}));
}

TEST_F(Directing, DesignAreaIsStretchedToFillTheWindow) {
    Director* director = Director::getInstance();
    director->setFrameSize(Size(1280, 720));
    director->setDesignResolutionSize(Size(1024, 768));
    EXPECT_EQ(director->getWinSize(), Size(1024, 768));
    // Each axis has its own factor: 1280 / 1024 = 1.25 across and 720 / 768 = 0.9375 up, so the
    // aspect ratio is not kept.
    EXPECT_FLOAT_EQ(director->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(director->getScaleY(), 720.f / 768.f);
    // Window corners map to design corners: nothing cropped.
    EXPECT_EQ(director->convertFrameToDesign(Vec2(0, 0)), Vec2(0, 768));
    // Frame y grows downwards and design y upwards, so the bottom right pixel corner (1280, 720)
    // becomes (1024, 0).
    const Vec2 far = director->convertFrameToDesign(Vec2(1280, 720));
    EXPECT_NEAR(far.x, 1024.f, 1e-3);
    EXPECT_NEAR(far.y, 0.f, 1e-3);
    // The opposite direction, flip included: x = 512 * 1.25 = 640 and y = (768 - 192) * 0.9375 =
    // 540.
    const Vec2 pixel = director->designToFrameTransform().apply(Vec2(512, 192));
    EXPECT_NEAR(pixel.x, 640.f, 1e-3);
    EXPECT_NEAR(pixel.y, 540.f, 1e-3);
}

TEST_F(Directing, FramesAreCountedAndResetClearsEverything) {
    Director* director = Director::getInstance();
    int seen = -1;
    scene->schedule([&](float) { seen = static_cast<int>(director->getTotalFrames()); }, "t");
    step(3);
    // The counter already includes the current frame when call-backs run, so the third frame reads
    // 3 and not 2.
    EXPECT_EQ(seen, 3);
    // end() raises a flag that isEnding() reports; reset() then lowers it along with dropping the
    // scene, the frame count and the registrations.
    director->end();
    EXPECT_TRUE(director->isEnding());
    director->reset();
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(director->isEnding());
    EXPECT_EQ(director->getScheduler()->scheduledCount(), 0u);
}

}  // namespace
}  // namespace tw::test

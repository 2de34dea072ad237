// Window input to design points under stretch-to-fill: mouse pixels, scripted fractions and
// pixels, Space at the window centre, the touch ended when the application goes away, and the
// back key.
#include <gtest/gtest.h>

#include <vector>  // std::vector

#include "engine/backend/headless/HeadlessBackend.h"  // HeadlessBackend
#include "engine/core/Application.h"                  // Application
#include "engine/core/Director.h"                     // Director
#include "engine/core/Layer.h"                        // Layer
#include "engine/core/Scene.h"                        // Scene

namespace tw {
namespace {

struct Seen {
    char phase;  // 'b'egan, 'm'oved, 'e'nded, 'k' back key
    Vec2 at;
};

class RecordingLayer : public Layer {
public:
    static RecordingLayer* create(std::vector<Seen>* log) {
        RecordingLayer* layer = createAndInit<RecordingLayer>();
        layer->log_ = log;
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        return layer;
    }
    bool onTouchBegan(const Touch& t) override { log_->push_back({'b', t.getLocation()}); return true; }
    void onTouchMoved(const Touch& t) override { log_->push_back({'m', t.getLocation()}); }
    void onTouchEnded(const Touch& t) override { log_->push_back({'e', t.getLocation()}); }
    void onBackKey() override { log_->push_back({'k', Vec2()}); }
    bool onScrollWheel(Vec2 at, float) override {
        log_->push_back({'w', at});
        return true;
    }

private:
    std::vector<Seen>* log_ = nullptr;
};

class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int backgrounds = 0, foregrounds = 0;
};

class TouchScaling : public ::testing::Test {
protected:
    void SetUp() override {
        backend = HeadlessBackend::create(400, 100);  // x: 2 pixels per point, y: 0.5
        ASSERT_TRUE(backend);
        Director::getInstance()->setDesignResolutionSize(Size(200, 200));
        Scene* scene = Scene::create();
        scene->addChild(RecordingLayer::create(&seen));
        Director::getInstance()->runWithScene(scene);
        backend->setDrawing(false);
    }
    void TearDown() override {
        backend.reset();
        Director::getInstance()->reset();
    }
    void expectSeen(const std::vector<Seen>& want) {
        ASSERT_EQ(seen.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(seen[i].phase, want[i].phase) << "event " << i;
            EXPECT_NEAR(seen[i].at.x, want[i].at.x, 1e-3) << "event " << i;
            EXPECT_NEAR(seen[i].at.y, want[i].at.y, 1e-3) << "event " << i;
        }
    }
    std::unique_ptr<HeadlessBackend> backend;
    std::vector<Seen> seen;
};

TEST_F(TouchScaling, WindowPixelsBecomeDesignPoints) {
    InputRouter& in = backend->input();
    in.pointerDown(InputRouter::kMouseTouch, Vec2(0, 0));        // top-left corner
    in.pointerMove(InputRouter::kMouseTouch, Vec2(100, 75));
    in.pointerDown(InputRouter::kFirstFinger, Vec2(5, 5));       // second touch: ignored
    in.pointerUp(InputRouter::kMouseTouch, Vec2(400, 100));      // bottom-right corner
    in.spaceDown();
    in.spaceDown();                                               // key repeat: ignored
    in.spaceUp();
    in.back();
    expectSeen({{'b', {0, 200}}, {'m', {50, 50}}, {'e', {200, 0}}, {'b', {100, 100}}, {'e', {100, 100}},
                {'k', {0, 0}}});
}

TEST_F(TouchScaling, ScriptCoordinatesAndFrames) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("2 down 0.25 0.75\n3 move 300px 25px\n3 up\n3 wheel 0.5 0.25 -1\n", "s", &error))
        << error;
    backend->setScript(std::move(script));
    backend->step(1);
    EXPECT_TRUE(seen.empty()) << "nothing is due in frame 1";
    backend->step(2);
    // Fraction (0.25, 0.75) of the window, y up = design (50, 150); pixel (300, 25), y down =
    // design (150, 150); "up" without a position ends where the touch last was; the wheel turns
    // where the script puts the pointer.
    expectSeen({{'b', {50, 150}}, {'m', {150, 150}}, {'e', {150, 150}}, {'w', {100, 50}}});
}

TEST_F(TouchScaling, LetterboxedInputGoesThroughTheSameSquareAsTheDrawing) {
    // A 200 x 200 design on a 400 x 100 window: scale 0.5, the picture is pixels 150..250.
    Director::getInstance()->setScalePolicy(ScalePolicy::Letterbox);
    InputRouter& in = backend->input();
    in.pointerDown(InputRouter::kMouseTouch, Vec2(150, 0));  // the picture's top-left corner
    in.pointerUp(InputRouter::kMouseTouch, Vec2(250, 100));  // its bottom-right corner
    in.pointerDown(InputRouter::kMouseTouch, Vec2(50, 50));  // on the left bar: outside the design
    in.pointerUp(InputRouter::kMouseTouch, Vec2(50, 50));
    InputScript script;
    std::string error;
    // Script fractions are of the window, as the trace's touchables: 0.5 0.75 is pixel (200, 25).
    ASSERT_TRUE(script.parse("1 down 0.5 0.75\n1 up\n", "s", &error)) << error;
    backend->setScript(std::move(script));
    backend->step(1);
    expectSeen({{'b', {0, 200}}, {'e', {200, 0}}, {'b', {-200, 100}}, {'e', {-200, 100}},
                {'b', {100, 150}}, {'e', {100, 150}}});
}

TEST_F(TouchScaling, GoingToTheBackgroundEndsAHeldTouchOnce) {
    CountingApp app;
    InputRouter& in = backend->input();
    in.spaceDown();
    in.enterBackground();
    in.enterBackground();
    in.pointerDown(InputRouter::kMouseTouch, Vec2(10, 10));  // no touches while away
    in.enterForeground();
    in.enterForeground();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    expectSeen({{'b', {100, 100}}, {'e', {100, 100}}});
}

}  // namespace
}  // namespace tw

// The desktop's keys by meaning: the pause request goes to the newest screen that takes it
// (an overlay before the run under it, nothing outside a modal one), Escape is the pause
// request where something pauses and the back key elsewhere, Backspace-like back always reaches
// the back key, and the thrust keys hold one touch together.
#include <gtest/gtest.h>

#include <string>  // std::string

#include "engine/backend/InputRouter.h"         // InputRouter
#include "engine/core/Layer.h"                  // Layer
#include "engine/core/TouchDispatcher.h"        // TouchDispatcher
#include "tests/engine/core/CoreTestSupport.h"  // test::EngineTest

namespace tw {
namespace {

// Appends its letter to a shared log: "<letter>p" for a pause request, "<letter>b" for back,
// "<letter>(" / "<letter>)" for a touch beginning / ending.
class KeyLayer : public Layer {
public:
    static KeyLayer* create(char letter, bool takesPause, std::string* log) {
        auto* layer = createAndInit<KeyLayer>();
        layer->letter_ = letter;
        layer->takesPause_ = takesPause;
        layer->log_ = log;
        layer->setPauseRequestEnabled(true);
        layer->setBackKeyEnabled(true);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onPauseRequest() override {
        *log_ += std::string(1, letter_) + "p";
        return takesPause_;
    }
    void onBackKey() override { *log_ += std::string(1, letter_) + "b"; }
    bool onTouchBegan(const Touch&) override { return *log_ += std::string(1, letter_) + "(", true; }
    void onTouchEnded(const Touch&) override { *log_ += std::string(1, letter_) + ")"; }

private:
    char letter_ = '?';
    bool takesPause_ = false;
    std::string* log_ = nullptr;
};

class KeyRoutingTest : public test::EngineTest {
protected:
    InputRouter input;
    std::string log;
};

TEST_F(KeyRoutingTest, PauseGoesToTheNewestTakerAndEscapeFallsBackToTheBackKey) {
    scene->addChild(KeyLayer::create('r', true, &log));  // the run
    KeyLayer* overlay = KeyLayer::create('o', true, &log);
    scene->addChild(overlay);                             // its pause screen, opened later
    input.pauseKey();
    EXPECT_EQ(log, "op") << "the overlay answers; the run is not asked";
    overlay->removeFromParent();
    log.clear();
    input.escapeKey();
    EXPECT_EQ(log, "rp") << "Escape in a run is the pause request";

    Director::getInstance()->reset();
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(KeyLayer::create('m', false, &log));  // a menu: nothing to pause
    log.clear();
    input.escapeKey();
    EXPECT_EQ(log, "mpmb") << "nobody paused: Escape became the back key";
    log.clear();
    input.back();
    input.pauseKey();
    EXPECT_EQ(log, "mbmp") << "back is back; the pause key is only ever a pause request";
}

TEST_F(KeyRoutingTest, AModalOverlayKeepsThePauseKeyFromWhatIsUnderIt) {
    scene->addChild(KeyLayer::create('r', true, &log));
    KeyLayer* modal = KeyLayer::create('d', false, &log);
    modal->setModal(true);
    scene->addChild(modal, 5);
    input.escapeKey();
    EXPECT_EQ(log, "dpdb") << "the run under the modal layer never hears it";
}

TEST_F(KeyRoutingTest, ThrustKeysHoldOneTouchTogether) {
    scene->addChild(KeyLayer::create('r', true, &log));
    using Thrust = InputRouter::Thrust;
    input.thrustDown(Thrust::Key);
    input.thrustDown(Thrust::W);
    input.thrustDown(Thrust::W);  // a repeat
    input.thrustUp(Thrust::Key);
    EXPECT_EQ(log, "r(") << "W still holds the touch";
    input.thrustUp(Thrust::W);
    input.thrustDown(Thrust::Up);
    input.thrustUp(Thrust::Up);
    EXPECT_EQ(log, "r(r)r(r)");
}

}  // namespace
}  // namespace tw

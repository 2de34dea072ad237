// Run events: listeners hear them in the order they were added, a listener may remove another
// (or add one) while an event is being sent, and the run announces its sites as they happen.
#include <gtest/gtest.h>

#include <functional>  // std::function
#include <string>      // std::string
#include <vector>      // std::vector

#include "run/loop/GameLayer.h"         // GameLayer::events, announce
#include "run/loop/RunControl.h"        // RunControl: the run a listener hears
#include "run/state/RunEvents.h"         // RunEventHub, RunListener
#include "tests/run/RunFixture.h"  // RunTest

namespace {

struct Recorder : RunListener {
    Recorder(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void onRunEvent(RunSource& run, const RunEvent& event) override {
        log->push_back(name + ":" + std::to_string(int(event.kind)));
        if (onHear) onHear(RunControl(run));
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void(RunControl)> onHear;
};

}  // namespace

TEST_F(RunTest, ListenersHearEventsInTheOrderTheyWereAddedAndMayChangeTheListDuringASend) {
    startRun();
    RunProbe run = probe();
    std::vector<std::string> log;
    Recorder hud("hud", &log), objectives("objectives", &log), flow("flow", &log), late("late", &log);
    run.events().add(&hud);
    run.events().add(&objectives);
    run.events().add(&flow);
    run.events().add(&hud);  // a second add changes nothing
    // The objectives' reaction closes the flow's ear and opens a new one.
    objectives.onHear = [&](RunControl heard) {
        heard.events().remove(&flow);
        heard.events().add(&late);
    };
    run.announce(RunEventKind::ClockTick);
    objectives.onHear = nullptr;
    run.announce(RunEventKind::ScoreTick);
    const std::string clock = std::to_string(int(RunEventKind::ClockTick));
    const std::string tick = std::to_string(int(RunEventKind::ScoreTick));
    const std::vector<std::string> expected = {"hud:" + clock, "objectives:" + clock,  // flow removed
                                               "hud:" + tick, "objectives:" + tick, "late:" + tick};
    EXPECT_EQ(expected, log);
    for (Recorder* r : {&hud, &objectives, &late}) run.events().remove(r);
}

TEST_F(RunTest, TheScoreTickerAndTheClockAnnounceEveryStep) {
    startRun();
    std::vector<std::string> log;
    Recorder recorder("r", &log);
    probe().events().add(&recorder);
    step(60);
    int ticks = 0, clock = 0;
    for (const std::string& entry : log) {
        if (entry == "r:" + std::to_string(int(RunEventKind::ScoreTick))) ++ticks;
        if (entry == "r:" + std::to_string(int(RunEventKind::ClockTick))) ++clock;
    }
    EXPECT_EQ(probe().score(), ticks) << "one ScoreTick per point the ticker added";
    EXPECT_EQ(1, clock) << "one second of game time";
    probe().events().remove(&recorder);
}

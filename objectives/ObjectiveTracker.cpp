// The objectives' conditions, site by site, in the order each site tests them.
#include "objectives/ObjectiveTracker.h"

#include "objectives/ObjectiveChain.h"  // objectives::completeIfActive
#include "objectives/ObjectivePanel.h"  // ObjectivePanel::showRunStart
#include "profile/Utility.h"            // Utility
#include "run/loop/RunControl.h"             // RunControl: state, events, the objectives' marks

namespace {

using objectives::completeIfActive;

/// Completes n when `condition` holds and n is active.
bool test(int n, bool condition, RunControl run) { return condition && completeIfActive(n, run); }

/// A count passed `mark` since the previous check: the distance (each frame adds 1 to 6 metres,
/// so a fast frame may step over the mark itself) and the score (a coin, smash or squeeze adds
/// more than the ticker's 1 between two ticks). A count already past the mark when its
/// objective is offered does not complete it; the next run that passes the mark does.
bool reached(int mark, int before, int now) { return before < mark && now >= mark; }

bool everyUpgradeAtTop() {
    for (int power = 0; power < kPowerTypeCount; ++power) {
        const PowerType type = static_cast<PowerType>(power);
        if (Utility::getBarsInUpgrades(type) < Utility::getTopUpgradeLevel(type)) return false;
    }
    return true;
}

/// Bits of the four power-up kinds 400-403 in RunState::powerKindsTaken.
constexpr unsigned kAllFourPowers = 0xFu;

}  // namespace

ObjectiveTracker& ObjectiveTracker::instance() {
    static ObjectiveTracker tracker;
    return tracker;
}

void ObjectiveTracker::attach(RunControl run) {
    run.events().add(this);
    if (run.state().sceneType == kSceneTypeNormal) ObjectivePanel::showRunStart(run);
}

void ObjectiveTracker::onRunEvent(RunSource& source, const RunEvent& event) {
    const RunControl run(source);
    if (run.state().sceneType != kSceneTypeNormal) return;
    switch (event.kind) {
        case RunEventKind::CoinTaken: coinTaken(run); break;
        case RunEventKind::WallSmashed: wallSmashed(run); break;
        case RunEventKind::MovingWallSmashed: movingWallSmashed(run, event.value); break;
        case RunEventKind::PickUpTaken: pickUpTaken(run, event.detail); break;
        case RunEventKind::PowerCounted: powerCounted(run, event.detail, event.value); break;
        case RunEventKind::Squeeze: squeeze(run); break;
        case RunEventKind::ScoreTick: scoreTick(run); break;
        case RunEventKind::ClockTick: clockTick(run); break;
        case RunEventKind::Distance: distanceCheck(run, event.value); break;
        case RunEventKind::OverUnder: test(14, true, run); break;
        case RunEventKind::FloorDrop: test(20, event.value == 2, run); break;
        case RunEventKind::Tap: test(33, event.value == 2500, run); break;
        case RunEventKind::ExtraCounted: extraCounted(run, event.detail, event.value); break;
        case RunEventKind::RunEnded: runEnded(run); break;
        default: break;
    }
}

void ObjectiveTracker::coinTaken(RunControl run) { test(1, run.state().coinsCollected == 75, run); }

void ObjectiveTracker::wallSmashed(RunControl run) {
    const RunState& s = run.state();
    test(26, s.poweredFlight && s.poweredWallsSmashed == 10, run);
    if (s.wallTagStreak == 10 && test(13, true, run)) run.restartWallTagStreak();
    test(4, s.wallsSmashed == 5, run);
    test(5, s.wallsSmashed == 10, run);
    test(19, s.wallsSmashed == 100, run);
    test(40, Utility::getTotalWallSmashedLifeTime() == 5000, run);
}

void ObjectiveTracker::movingWallSmashed(RunControl run, int movingWalls) {
    test(16, true, run);
    test(28, movingWalls == 4, run);
}

void ObjectiveTracker::pickUpTaken(RunControl run, int kind) {
    const RunState& s = run.state();
    test(15, s.pickupCount == 2, run);
    run.notePowerKindTaken(kind);
    test(35, (s.powerKindsTaken & kAllFourPowers) == kAllFourPowers, run);
}

void ObjectiveTracker::powerCounted(RunControl run, int kind, int count) {
    switch (kind) {
        case kBodyKindSpeedBurst: test(7, count == 2, run); break;
        case kBodyKindSuperRocket: test(32, count == 10, run); break;
        case kBodyKindBubbleShield: test(12, true, run); break;
        default: break;
    }
}

void ObjectiveTracker::squeeze(RunControl run) {
    const RunState& s = run.state();
    test(21, true, run);
    test(22, s.tinyActive && s.squeezes > 1, run);
    test(25, s.tinyActive && s.squeezes > 3, run);
}

void ObjectiveTracker::scoreTick(RunControl run) {
    const RunState& s = run.state();
    const int before = run.markScoreChecked();
    test(10, reached(4000, before, s.score), run);
    test(17, s.score > 4999, run);
    test(27, reached(10000, before, s.score) && !s.wallSmashedInRun, run);
}

void ObjectiveTracker::clockTick(RunControl run) {
    const RunState& s = run.state();
    test(29, Utility::getScoreForAchieve() > 4999, run);
    if (s.seconds == 0) {  // a minute was completed
        test(8, !s.pickedSomething, run);
        test(18, true, run);
    }
    if (s.seconds == 30) {
        test(2, true, run);
        test(3, !s.touchedSomething, run);
    }
}

void ObjectiveTracker::distanceCheck(RunControl run, int distance) {
    const RunState& s = run.state();
    const int before = run.markDistanceChecked(distance);
    test(6, reached(800, before, distance), run);
    test(9, reached(300, before, distance) && s.seconds <= 15, run);
    test(24, reached(10000, before, distance), run);
}

void ObjectiveTracker::extraCounted(RunControl run, int extrasType, int count) {
    switch (extrasType) {
        // Lifetime counts, tested when they grow: at least the mark, since a count may already
        // be past it when the objective is offered (the mystery boxes even outlive a reset, and
        // 41 comes late in the chain), and an exact mark would then never be met.
        case kExtrasTypeMysteryBox: test(31, count >= 10, run); break;
        case kExtrasTypeBrokenWallSpecial: test(36, Utility::getBrokenWallSpecialsStarted() >= 5, run); break;
        case kExtrasTypeWideLaneSpecial: test(41, count >= 120, run); break;
        default: break;
    }
}

void ObjectiveTracker::runEnded(RunControl run) {
    const RunState& s = run.state();
    const int character = Utility::getCharactorType();
    test(37, s.score > Utility::getPlayerScore(0) &&
                 (character == kCharacterTypeBellaRed || character == kCharacterTypeVinnyGreen), run);
    test(38, everyUpgradeAtTop(), run);
    test(11, Utility::getTotalCoins() == 10000, run);

    // Each run end adds what the run scored since its previous run end, so a continued run is
    // one game and its first part is not counted twice.
    const RunControl::UncountedScore scored = run.takeUncountedScore();
    if (scored.firstOfGame) Utility::setGamesForAchieve(scored.points);
    else Utility::setScoreForAchieve(scored.points);
    Utility::flushProfile();
}

void ObjectiveTracker::continueOffered(RunControl run, int continueCount) {
    if (run.state().sceneType == kSceneTypeNormal) test(39, continueCount == 5, run);
}

void ObjectiveTracker::continueClosed(RunControl run) {
    if (run.state().sceneType == kSceneTypeNormal) test(34, Utility::getTotalRovArovs() > 25000, run);
}

void ObjectiveTracker::gameOverOpened(RunControl run) {
    if (run.state().sceneType == kSceneTypeNormal) test(23, Utility::getPlayerScore(19) > 10000, run);
}

void ObjectiveTracker::mainMenuBuilt() { completeIfActive(30, RunControl()); }

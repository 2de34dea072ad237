// The operations the screens, the objectives and the flow call on a run.
#include "run/loop/RunControl.h"

#include <cassert>  // assert

#include "engine/render/Sprite.h"     // tw::Sprite (the character's place)
#include "profile/Utility.h"          // Utility: sounds, extras owned, lifetime taps
#include "run/loop/GameLayer.h"       // GameLayer
#include "run/objects/Character.h"    // Character::getSprite, frozen

// The run's layer is the only RunSource there is.
RunControl::RunControl(RunSource& run) : run_(&static_cast<GameLayer&>(run)) {}

// Every operation here reaches the layer through this method. The assertion vanishes in builds
// with NDEBUG, so callers must make sure that a run is set.
GameLayer& RunControl::run() const {
    assert(run_ && "an empty RunControl has no run");
    return *run_;
}

const RunState& RunControl::state() const { return run().state; }

tw::Node& RunControl::layer() const { return run(); }

tw::Size RunControl::winSize() const { return run().winSize; }

RunEventHub& RunControl::events() const { return run().events(); }

RunControl::CharacterPlace RunControl::character() const {
    CharacterPlace place;
    const Character* character = run().character;
    const tw::Sprite* sprite = character ? character->getSprite() : nullptr;
    // Without a character or its sprite the default place is returned; callers should look at
    // present before they use the other fields.
    if (!sprite) return place;
    place.present = true;
    place.alive = !character->frozen;
    place.at = sprite->getPosition();
    return place;
}

void RunControl::playAsDemo() const {
    run().state.demo = true;
}

// Counts the offer and returns the new total, so the first offer of a run gives 1. declineContinue
// reports the same count.
int RunControl::offerContinue() const { return ++run().state.continueCount; }

void RunControl::resumeAfterContinue() const {
    GameLayer& layer = run();
    // The player is here and chose to go on: a trip to the background during the offer does
    // not stop the run again with its pause screen.
    Utility::isPauseScene = false;
    // Listeners hear of the star change while the controls are still locked and the targets have
    // not yet been resumed.
    layer.announce(RunEventKind::StarsChanged);
    layer.state.controlsLocked = false;
    layer.resumeAllTargets();
}

void RunControl::declineContinue(bool closedByPlayer) const {
    run().announce(RunEventKind::ContinueDeclined, run().state.continueCount, closedByPlayer ? 1 : 0);
}

void RunControl::addTapsToProfile() const {
    // tapCount is not reset, so a second call in the same run would add the same taps again.
    Utility::setTotalRovArovs(Utility::getTotalRovArovs() + run().state.tapCount);
}

bool RunControl::useExtra(int type) const {
    GameLayer& layer = run();
    const int owned = Utility::getExtrasCount(type);
    // Nothing is used up unless the layer has its extras object and the player owns at least one
    // of this type.
    if (!layer.extras || owned < 1) return false;
    layer.extras->initWithExtras(type);
    Utility::setExtrasCount(type, owned - 1);
    // Written out at once, so the used extra stays used if the game is closed during the run.
    Utility::flushProfile();
    return true;
}

void RunControl::pauseSounds() const {
    Utility::pauseSound(run().state.thrustSoundId);
    Utility::pauseSound(run().state.paddleSoundId);
}

void RunControl::resumeSounds() const {
    const RunState& s = run().state;
    // Both sounds belong to flying up; in another state they stay paused.
    if (s.flyState != "flyUp") return;
    Utility::resumeSound(s.thrustSoundId);
    Utility::resumeSound(s.paddleSoundId);
}

void RunControl::leaveRun() const { run().setTouchEnabled(false); }

void RunControl::restartWallTagStreak() const { run().state.wallTagStreak = 0; }

void RunControl::notePowerKindTaken(int kind) const {
    // One bit per kind, counted from kBodyKindSpeedBurst: the third kind sets bit 2, which is the
    // value 4. The range check keeps the shift from going negative, and taking a kind twice
    // changes nothing.
    if (kind >= kBodyKindSpeedBurst && kind <= kBodyKindTinyMode)
        run().state.powerKindsTaken |= 1u << (kind - kBodyKindSpeedBurst);
}

// Returns the score at the previous check and stores the present one. After a check at 120, a call
// at 150 returns 120, so the caller knows which stretch is new.
int RunControl::markScoreChecked() const {
    RunState& s = run().state;
    const int before = s.scoreChecked;
    s.scoreChecked = s.score;
    return before;
}

int RunControl::markDistanceChecked(int distance) const {
    RunState& s = run().state;
    const int before = s.distanceChecked;
    s.distanceChecked = distance;
    return before;
}

// Hands out only points not handed out before. With a score of 250 and 100 already counted it
// gives 150; an immediate second call gives 0, and firstOfGame is true on the first call only.
RunControl::UncountedScore RunControl::takeUncountedScore() const {
    RunState& s = run().state;
    UncountedScore uncounted;
    uncounted.points = s.score - s.scoreCountedForObjectives;
    uncounted.firstOfGame = !s.gameCountedForObjectives;
    s.gameCountedForObjectives = true;
    s.scoreCountedForObjectives = s.score;
    return uncounted;
}

// RunProbe: what the tests and the benchmarks see of a run, in the run's own words. It wraps a
// running GameLayer and is the one place outside run/ that knows the layer's fields and pools:
// a test reads a counter or a flag, sets the run up (a score, a power, a wall or a coin in front
// of the character) and steps frames through it. When the layer's insides move, only this file
// and RunProbe.cpp follow.
//
// The readings and set-ups carry the names of the run's counters and flags (run/state/RunState.h
// says what each means); the pools are named after what they hold on screen.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/core/Types.h"  // tw::Size, tw::Vec2
#include "run/loop/GameLayer.h"  // GameLayer, RunState, RunEventHub

class b2World;
class Character;
class Coins;
class Extras;
class MyContactListener;
class Obstacle;
class PowerUps;
class RandomParallaxBg;
namespace tw {
class Node;
class Sprite;
}

/// The four pools of cave pieces: ceiling or floor, with grass or bare rock.
enum class CavePool { CeilingGrass, CeilingRock, FloorGrass, FloorRock };

/// The run's powers, each a flag that the contact rules and the timed ends read.
enum class Power { PoweredFlight, Shield, ExtraLife, WallBreaking, Magnet, Tiny };

/// A view of one run; it owns nothing and is as cheap to copy as a pointer. The layer must
/// outlive it (a test keeps the run on stage while it probes it).
class RunProbe {
public:
    /// The run of the running scene, or an empty probe when no run is on stage.
    RunProbe();
    explicit RunProbe(GameLayer* layer) : layer_(layer) {}

    /// Whether there is a run to probe.
    explicit operator bool() const { return layer_ != nullptr; }
    GameLayer* layer() const { return layer_; }
    bool operator==(const RunProbe& other) const { return layer_ == other.layer_; }
    bool operator!=(const RunProbe& other) const { return layer_ != other.layer_; }

    // ---- driving the run ---------------------------------------------------------------------
    /// Frames of the engine (the run's call-backs among them), as the headless backend runs them.
    static void step(int frames = 1);
    /// The character dies now (the protections may save it, as against a wall).
    void kill() const { layer_->playCharDestroy(); }
    /// The run goes on after a death or a pause, with a fresh character.
    void resume() const { layer_->resumeAllTargets(); }
    /// The run ends now: results and bests written, RunEnded announced.
    void end() const { layer_->goToLevelComplete(); }
    bool ended() const { return layer_->runEnded(); }
    /// Whether the run's actions and call-backs are paused (a death, the pause screen).
    bool paused() const { return layer_->isPaused(); }
    RunEventHub& events() const { return layer_->events(); }
    /// Sends one event to the run's listeners, as the run itself would.
    void announce(RunEventKind kind, int value = 0, int detail = 0) const { layer_->announce(kind, value, detail); }
    /// No more obstacle or coin patterns are requested and the cave stays straight, so a test
    /// (or a benchmark) places what it needs.
    void stopPatterns() const;

    // ---- what the run counts -----------------------------------------------------------------
    int score() const { return state().score; }
    void setScore(int points) const { state().score = points; }
    int distance() const { return state().distance; }
    void setDistance(int points) const { state().distance = points; }
    int minutes() const { return state().minutes; }
    void setMinutes(int value) const { state().minutes = value; }
    int seconds() const { return state().seconds; }
    void setSeconds(int value) const { state().seconds = value; }
    int coinsCollected() const { return state().coinsCollected; }
    void setCoinsCollected(int coins) const { state().coinsCollected = coins; }
    int wallsSmashed() const { return state().wallsSmashed; }
    void setWallsSmashed(int walls) const { state().wallsSmashed = walls; }
    int squeezes() const { return state().squeezes; }
    void setSqueezes(int squeezes) const { state().squeezes = squeezes; }
    int tapCount() const { return state().tapCount; }
    void setTapCount(int taps) const { state().tapCount = taps; }
    int pickupCount() const { return state().pickupCount; }
    void setPickupCount(int pickUps) const { state().pickupCount = pickUps; }
    int continueCount() const { return state().continueCount; }
    void setContinueCount(int offers) const { state().continueCount = offers; }
    int scoreMultiplier() const { return state().scoreMultiplier; }
    void setScoreMultiplier(int multiplier) const { state().scoreMultiplier = multiplier; }
    bool demo() const { return state().demo; }
    /// Frames of the run's own clock (it stands still on the pause screen and while a death waits).
    int loopFrames() const { return state().loopFrames; }
    /// Points the cave has scrolled since the run began.
    double scrolled() const { return state().scrolled; }
    /// The run's counters, read-only, for what reads them as the run does (a daily ghost).
    const RunState& counters() const { return state(); }

    // ---- flight and life ---------------------------------------------------------------------
    /// "flyUp", "flyDown" or "" (hover).
    const std::string& flyState() const { return state().flyState; }
    void setFlyState(const std::string& flight) const { state().flyState = flight; }
    float verticalSpeed() const { return state().verticalSpeed; }
    bool running() const { return state().running; }
    bool controlsLocked() const { return state().controlsLocked; }
    void setControlsLocked(bool locked) const { state().controlsLocked = locked; }
    bool touchEnabled() const { return state().touchEnabled; }
    void setTouchEnabled(bool enabled) const { state().touchEnabled = enabled; }
    bool upBlocked() const { return state().upBlocked; }
    bool downBlocked() const { return state().downBlocked; }
    int thrustSoundId() const { return state().thrustSoundId; }
    int paddleSoundId() const { return state().paddleSoundId; }

    // ---- powers and extras -------------------------------------------------------------------
    bool power(Power power) const { return state().*flagOf(power); }
    void setPower(Power power, bool on) const { state().*flagOf(power) = on; }
    /// ExtrasType of the timed extra under way (501-504), 0 none.
    int extraRunning() const { return state().extraRunning; }
    /// The wide lane's extra is under way (the cave walls move apart).
    bool wideLane() const { return state().wideLane; }
    int wideLaneSecondsTotal() const { return state().wideLaneSecondsTotal; }
    int brokenWallSpecialCount() const { return state().brokenWallSpecialCount; }
    /// The run's extras; null in a help run.
    Extras* extras() const;

    // ---- what the contact rules note ---------------------------------------------------------
    bool touchedSomething() const { return state().touchedSomething; }
    void setTouchedSomething(bool touched) const { state().touchedSomething = touched; }
    bool ceilingTouched() const { return state().ceilingTouched; }
    bool grassAnimPlayed() const { return state().grassAnimPlayed; }
    int floorDropCount() const { return state().floorDropCount; }
    bool squeezeWallContact() const { return state().squeezeWallContact; }
    void setSqueezeWallContact(bool touching) const { state().squeezeWallContact = touching; }
    bool squeezeObstacleContact() const { return state().squeezeObstacleContact; }
    void setSqueezeObstacleContact(bool touching) const { state().squeezeObstacleContact = touching; }
    MyContactListener* contactListener() const;

    // ---- what the objectives count -----------------------------------------------------------
    bool pickedSomething() const { return state().pickedSomething; }
    void setPickedSomething(bool picked) const { state().pickedSomething = picked; }
    bool wallSmashedInRun() const { return state().wallSmashedInRun; }
    void setWallSmashedInRun(bool smashed) const { state().wallSmashedInRun = smashed; }
    /// The score at the previous score tick.
    void setScoreChecked(int score) const { state().scoreChecked = score; }
    /// Tag of the last wall the character was seen above.
    int overObstacleTag() const { return state().overObstacleTag; }
    int poweredWallsSmashed() const { return state().poweredWallsSmashed; }
    void setPoweredWallsSmashed(int walls) const { state().poweredWallsSmashed = walls; }
    int lastWallTag() const { return state().lastWallTag; }
    int wallTagStreak() const { return state().wallTagStreak; }
    void setWallTagStreak(int walls) const { state().wallTagStreak = walls; }
    int movingWallsSmashed() const { return state().movingWallsSmashed; }
    int speedBurstCount() const { return state().speedBurstCount; }
    int rocketCount() const { return state().rocketCount; }
    unsigned powerKindsTaken() const { return state().powerKindsTaken; }
    void setPowerKindsTaken(unsigned kinds) const { state().powerKindsTaken = kinds; }
    void setDistanceChecked(int distance) const { state().distanceChecked = distance; }

    // ---- the cave and its patterns -------------------------------------------------------------
    bool straightCave() const { return state().straightCave; }
    void setStraightCave(bool straight) const { state().straightCave = straight; }
    int phaseThreshold() const { return state().phaseThreshold; }
    int upperPiecesAdded() const { return state().upperPiecesAdded; }
    int nextObstacleAt() const { return state().nextObstacleAt; }
    /// The distance past which the run places its next obstacle pattern.
    void setNextObstacleAt(int distance) const { state().nextObstacleAt = distance; }
    int wallsMoved() const { return state().wallsMoved; }
    bool obstaclesActive() const { return state().obstaclesActive; }
    void setObstaclesActive(bool active) const { state().obstaclesActive = active; }
    /// The cave pieces of one pool, in the pool's order; `piece(pool, i)` is one of them.
    std::vector<RandomParallaxBg*> cavePieces(CavePool pool) const;
    RandomParallaxBg* cavePiece(CavePool pool, int index) const;
    /// The newest piece of the ceiling's / the floor's chain.
    RandomParallaxBg* lastCeilingPiece() const;
    RandomParallaxBg* lastFloorPiece() const;
    /// The far background (its batch of pictures).
    RandomParallaxBg* farBackground() const;

    // ---- walls, coins and pick-ups in play (made and not yet removed) ----------------------------
    /// Walls in creation order, coins in tag order, pick-ups and stars in creation order.
    std::vector<Obstacle*> walls() const;
    std::vector<Coins*> coins() const;
    std::vector<PowerUps*> pickUps() const;
    /// How many of each are in play (without copying them: a benchmark's frame may ask).
    int wallsInPlay() const { return int(layer_->obstacles.size()); }
    int coinsInPlay() const { return int(layer_->coins.size()); }
    int pickUpsInPlay() const { return int(layer_->powerUps.size()); }
    /// The coin the run keeps under `key` (a coin's tag), null when there is none.
    Coins* coinKeyed(int key) const;
    /// A wall / coin / pick-up of `kind` made the way the run makes them, at `at` (points), with
    /// the frame of its kind ("obstacle_20.png", "coin_0.png", "powerUp_0.png", "iconStar.png").
    Obstacle* placeWall(int kind, tw::Vec2 at, bool moving = false) const;
    Coins* placeCoin(int kind, tw::Vec2 at) const;
    PowerUps* placePickUp(int kind, tw::Vec2 at) const;
    /// Takes every coin out through the run's own removal.
    void removeCoins() const;
    /// Forgets the walls without removing them (their bodies stay in the world): a smash that
    /// finds its wall gone.
    void forgetWalls() const;
    /// The latest smash's icon and its "+points" label; null before the first smash.
    tw::Node* blastIcon() const;
    tw::Node* blastLabel() const;

    // ---- the character and its world -----------------------------------------------------------
    /// Null once the run has ended (or between a death's end and a continue).
    Character* character() const;
    /// The character's sprite and its centre (points).
    tw::Sprite* characterSprite() const;
    tw::Vec2 characterAt() const;
    /// Whether the character is frozen for a death (the run paused).
    bool characterFrozen() const;
    void putCharacterAt(tw::Vec2 at) const;
    b2World* world() const { return layer_->getWorld(); }
    /// The run's design size (points).
    tw::Size screenSize() const;
    /// The two stuck warnings: the first (0) and the second (1).
    tw::Sprite* stuckWarning(int which) const;

    // ---- the help run --------------------------------------------------------------------------
    int helpStep() const { return state().helpStep; }
    void setHelpStep(int step) const { state().helpStep = step; }
    bool helpPageShown() const { return state().helpPageShown; }
    bool helpPlaying() const { return state().helpPlaying; }
    /// The small demonstration character of the first page.
    tw::Sprite* helpDemoSprite() const;

private:
    RunState& state() const { return layer_->state; }
    static bool RunState::*flagOf(Power power);

    GameLayer* layer_ = nullptr;
};

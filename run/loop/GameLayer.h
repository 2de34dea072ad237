// GameLayer: one run through the cave. It owns the Box2D world and its contact listener, the
// character, the four pools of cave pieces and the far background, and every counter of the run.
// Each frame the engine runs the actions (timed call-backs), then tick (physics step, the
// contact rules on what the step recorded, flight, bodies follow sprites, marked bodies destroyed), then updateMovingObjects (scrolling, new cave
// pieces, distance, pattern marks).
//
// Implementation files, by concern:
//   GameLayer.cpp          set-up, stage entry and exit, touches, back key, back-pack sounds,
//                          character loading
//   GameLayerLoop.cpp      tick and updateMovingObjects
//   GameLayerScenery.cpp   cave pieces: initial chains, placing, scrolling, retiring, grass burst
//   GameLayerScoring.cpp   score ticker, game clock and stuck timer, tight squeezes, run end
//   GameLayerDeath.cpp     death, pause and resumption of the run, power-end steps, tear-down
//   GameLayerObstacles.cpp obstacle patterns, scrolling and removing walls, smashing them
//   GameLayerCoins.cpp     coin patterns, scrolling coins and pick-ups, the magnet's start
//   GameLayerPowers.cpp    pick-ups and the star, powers, the star trail, their tear-down
//   GameLayerExtras.cpp    the wide lane and the extras' counters
#pragma once

#include <memory>  // std::unique_ptr
#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/core/Layer.h"  // tw::Layer
#include "engine/core/Ref.h"    // tw::RefPtr
#include "engine/core/Types.h"  // tw::Size, tw::Vec2
#include "game/GameTypes.h"              // SceneType
#include "run/contacts/ContactRules.h"   // run::ContactSteps
#include "run/objects/Coins.h"           // Coins, run::CoinMap
#include "run/objects/Extras.h"          // Extras
#include "run/objects/Obstacle.h"        // Obstacle
#include "run/objects/PowerUps.h"        // PowerUps
#include "run/objects/RunCast.h"         // run::RunCast
#include "run/state/RunContext.h"        // run::RunContext, run::RunSteps
#include "run/state/RunEvents.h"         // RunEventHub, RunEvent
#include "run/state/RunState.h"          // RunState

class b2World;
class Character;
class MyContactListener;
class RandomParallaxBg;
class UserData;
class ObstaclePattern;
namespace run {
class SmashEffects;
class WallPool;
struct Span;
struct WallColumn;
}
namespace tw {
class Action;
class Node;
class ShapeCache;
class Sprite;
struct Touch;
}

/// The run's objects get its context (world, shape cache, stage, window size, state, speed) and
/// its cast (character and pools); what they ask the run to do goes through the two step
/// interfaces, which the layer implements and nobody else sees it as. Its listeners receive it as
/// the events' RunSource.
class GameLayer : public tw::Layer, public RunSource, private run::RunSteps, private run::ContactSteps {
public:
    /// Creates and sets up a run of the given kind; null when set-up fails.
    static GameLayer* create(SceneType type);
    ~GameLayer() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const tw::Touch& touch) override;
    void onTouchEnded(const tw::Touch& touch) override;
    /// The climb ends: the character sinks, its flame and the back-pack sounds stop.
    void endClimb();
    /// Whether thrust is in the toggle mode now (the player's desktop choice; else it is held).
    static bool thrustToggles();
    /// Process-wide: called with every run layer entering the stage, right after its two per-frame
    /// call-backs are scheduled, so what it schedules runs after them (the autopilot of
    /// --autopilot hooks in here, from above the run's loop). Null (the default): nothing.
    static void setStageEntryHook(void (*hook)(GameLayer* layer));
    /// Asks the platform side to confirm quitting ("quitGame"); its "resetListener" answer ends
    /// the application.
    void onBackKey() override;
    /// The pause key (P, Escape, a controller's Start): asks for the pause screen
    /// (PauseRequested) while the character is alive. Always handled.
    bool onPauseRequest() override;
    /// Set-up with a SceneType (run once by create).
    virtual bool init(SceneType type);
    /// Bridge call-back after the player confirmed quitting: ends the application.
    virtual void resetListener(tw::Ref* sender, void* data);

    // ---- per-frame call-backs (scheduled in this order) ------------------------------------
    void tick(float dt);
    void updateMovingObjects(float dt);

    // ---- run control ----------------------------------------------------------------------
    /// Points per frame: base speed, plus 20 (HD) / 10 while powered flight lasts.
    float getGameSpeed() const;
    /// What the run's objects are given: the context and the cast of this run (valid as long as
    /// the layer lives; the world once the layer entered the stage).
    const run::RunContext& context() const { return context_; }
    const run::RunCast& cast() const { return cast_; }
    void loadCharactor();
    void unloadCharacter();
    void playBackPackThrust();
    void playBackPackPadding();
    void setPhysics();

    // ---- scoring and timing ---------------------------------------------------------------
    void setScore();
    void setGameTime();
    void checkTightSqueezes(UserData* record) override;
    void squeezesOccur();
    void resetSquezesVariable();
    /// Run end: writes the results and bests, drops the character and announces RunEnded (the
    /// flow decides what follows; a help run's end is announced at once, without bookkeeping).
    void goToLevelComplete();

    // ---- death, pause, power end, tear-down -----------------------------------------------
    void playCharDestroy() override;
    void pauseAllTargets();
    void resumeAllTargets();
    void resetSpeed();
    void resetCollisionFactor();
    void resetIsStrongWallBreak();
    void removeLayerObjects();
    void destroyAllBodies();

    // ---- help run (GameLayerHelp.cpp) -----------------------------------------------------
    /// A menu item showing the sprite frame `name` (normal and pressed), calling menuCallBack,
    /// with `tag`, in a menu of its own at `position`, added just above the pages (drawing
    /// order 3), so that a later page never covers the button that closes it.
    void createButton(const std::string& name, int tag, tw::Vec2 position);
    /// The help run's buttons: continue (tag 2) closes the page on screen; play (tag 3) starts
    /// a normal run.
    void menuCallBack(tw::Node* sender);
    /// The two halves of the page-one demonstration.
    /// The demonstration's two steps; each runs its move (made once) on the small character.
    void showTutorial1(tw::Action* down);
    void showTutorial2(tw::Action* up);

    // ---- cave scenery ---------------------------------------------------------------------
    void addOneTimeBg();
    void addUpperInitialObjects();
    void addLowerInitialObjects();
    void addUpperRandomParrallaxObjectsWithGrass();
    void addUpperRandomParrallaxObjectsWithoutGrass();
    void addLowerRandomParrallaxObjectsWithGrass();
    void addLowerRandomParrallaxObjectsWithoutGrass();
    void decrementFactorForUpper(bool down);
    void decrementFactorForLower(bool down);
    void moveParallaxObjects();
    void resetUpperCaveCollision(tw::Node* node, void* data);
    void removeUpperWithGrassObject(RandomParallaxBg* piece);
    void removeUpperWithoutGrassObject(RandomParallaxBg* piece);
    void removeLowerWithGrassObject(RandomParallaxBg* piece);
    void removeLowerWithoutGrassObject(RandomParallaxBg* piece);
    /// The lane between x = `a` and `b` (points): the highest top of the floor pieces and the
    /// lowest bottom of the ceiling pieces there, from their shapes placed at their sprites.
    /// With a `radius`, the heights between which the centre of a disc of that radius, anywhere
    /// between `a` and `b`, touches neither (its round side meets a corner or a slope beside
    /// the band, too). False when the floor or the ceiling chain does not reach over the whole
    /// band yet (with the radius beside it).
    bool laneOver(float a, float b, run::Span* lane, float radius = 0.f) const;

    // ---- extras ---------------------------------------------------------------------------
    /// The run's extras (normal run only; null in a help run).
    tw::RefPtr<Extras> extras;

    // ---- obstacles, coins, pick-ups and stars ----------------------------------------------
    /// Requests one obstacle pattern (normal run; help run at its steps 3 and 4).
    void addInitialObstacle();
    /// Marks the obstacle's record ready for deletion; the caller takes it out of `obstacles`.
    void removeObstacle(Obstacle* obstacle);
    /// Scrolls the walls and removes those past x = -50 (per-frame loop).
    void moveObstacles();
    /// The over-under check (per-frame loop, after the walls moved; moves nothing): a wall whose
    /// x lies strictly between 0.24 w and 0.25 w with the character above it becomes
    /// overObstacleTag; the character below the next wall (tag one greater) announces OverUnder.
    void moveObstacleObjects();
    /// Per-frame loop, normal run: a pattern of solid walls that has not yet scrolled into view
    /// and leaves no way one point wider than the character anywhere in its column of the lane
    /// (no height at which the round character's centre touches neither the walls, a bobbing
    /// wall wherever its bob takes it while the character goes by, nor the cave over the whole
    /// column) is moved up or down, all its walls together, as little as opens one
    /// (run/objects/WallPassage.h); every wall moved counts once in `wallsMoved`. Walls that leave a
    /// way stay where their pattern put them. Draws no random numbers.
    void keepPassagesOpen();
    /// The smash of a touched wall (contact rules): chips, sound, counters, points, blast label,
    /// crumble and the character's blink.
    void playWallBreakAnimation(UserData* record) override;
    void addWallBreakParticle();
    /// First obstacle whose sprite tag is the record's tag; null when it is gone.
    Obstacle* getobstacleObj(UserData* record);
    /// Removes one blast icon; each smash's icon goes at the end of its own sequence.
    void removeBlastSprite(tw::Node* icon);
    /// Places one coin pattern now / after 0.1 s (per-frame loop).
    void addCoins();
    void requestCoins();
    /// Marks the coin's record ready for deletion and drops it from `coins`.
    void removeCoin(Coins* coin);
    /// Scrolls coins and pick-ups, starts the magnet, removes what left the screen.
    void moveCoinsAndPickUps();
    /// The 15-second pick-up spawner and the run's possible star (normal run, layer entry).
    void startPickUps();
    void addPowerUps();
    void addStar();
    /// Marks the pick-up's record ready for deletion and takes it out of `powerUps`.
    void removePowerUp(PowerUps* pickUp);
    void addStarsParticle() override;
    /// Speed bonus of a powered flight in points per frame (20 HD, 10 otherwise; 0 without).
    float getPowerUpValue() const;
    /// Tear-down: every coin, obstacle and pick-up goes through its removal.
    void removeObstaclesCoinsAndPickUps();

    std::vector<tw::RefPtr<Obstacle>> obstacles;  ///< creation order
    run::CoinMap coins;                           ///< by the coin's tag
    std::vector<tw::RefPtr<PowerUps>> powerUps;   ///< pick-ups and stars, creation order
    tw::Sprite* blastIcon = nullptr;  ///< latest smash's icon (child of the layer)
    tw::Node* blastLabel = nullptr;   ///< its "+points" label (child of the icon)

    b2World* getWorld() const { return world.get(); }
    /// True once goToLevelComplete has run (the run waits for what follows).
    bool runEnded() const { return state.levelCompleted; }

    /// Who hears what happens in this run (HUD, objectives, the flow after the run).
    RunEventHub& events() { return events_; }
    /// Sends one event to the run's listeners (see RunEvents.h). Never from inside the physics
    /// step: that is a programmer error and aborts with a log line.
    void announce(RunEventKind kind, int value = 0, int detail = 0) override;

    /// The run's counters and flags as fields of the frame trace.
    void appendTraceFields(std::string& json) const override;

    /// Every counter and flag of the run (read and written by the contact rules, the trace and
    /// the tests; the floors above the run see it through RunControl, read-only).
    RunState state;

    // ---- the run's objects -------------------------------------------------------------------
    std::unique_ptr<b2World> world;
    std::unique_ptr<MyContactListener> contactListener;
    tw::ShapeCache* shapeLoader = nullptr;
    Character* character = nullptr;  ///< owned (one reference), may be null
    tw::Size winSize;
    tw::RefPtr<tw::Node> starTrail;
    tw::Sprite* thumb0 = nullptr;  ///< stuck warnings, children of the layer
    tw::Sprite* thumb1 = nullptr;

    tw::Sprite* squeezeIcon = nullptr;  ///< last squeeze feedback (child of the layer)

    // scenery
    std::vector<tw::RefPtr<RandomParallaxBg>> upperWithGrassPieces;
    std::vector<tw::RefPtr<RandomParallaxBg>> upperWithoutGrassPieces;
    std::vector<tw::RefPtr<RandomParallaxBg>> lowerWithGrassPieces;
    std::vector<tw::RefPtr<RandomParallaxBg>> lowerWithoutGrassPieces;
    RandomParallaxBg* lastUpperPiece = nullptr;
    RandomParallaxBg* lastLowerPiece = nullptr;
    RandomParallaxBg* oneTimeBackground = nullptr;  ///< child of the layer

    // help run
    tw::Node* lastPressedButton = nullptr;  ///< the continue button once pressed (child of its menu)
    tw::Sprite* tutorialSprite0 = nullptr;  ///< hint pictures, children of the layer
    tw::Sprite* tutorialSprite1 = nullptr;
    tw::Sprite* demoSprite = nullptr;       ///< the small demonstration character
    tw::Action* demoAction = nullptr;       ///< its repeating sequence (run by the layer)

private:
    // ---- what the run's objects and contact rules ask of it (run::RunSteps, ContactSteps) ----
    void blinkAction() override;
    void playGrassAnimation(UserData* record) override;
    /// wideLane and straightCave on: the cave walls move apart.
    void setWideLane() override;
    /// wideLane and straightCave off; announces the wide lane's end (ExtraEnded).
    void resetWideLane() override;
    /// One more broken-wall special started, in the run and over all runs (ExtraCounted).
    void countBrokenWall() override;
    /// Adds `seconds` to the profile's wide-lane seconds, keeps the total (ExtraCounted).
    void countWideLaneSeconds(int seconds) override;
    /// A pick-up touched (contact rules): counts it and starts its effect.
    void runPower(UserData* record, float bonusSeconds) override;
    /// End of a powered flight: blink after 0.5 s, speed off after `seconds` more, wall
    /// breaking, magnet and multiplier off 3 s later.
    void powerActionTimer(float seconds) override;
    /// Objective counters of the contact rules, right after runPower; each announces PowerCounted.
    void countSpeedBurst() override;
    void countRocket() override;
    void countBubbleShield() override;

    /// What keepPassagesOpen measures with: the character's radius and the room its centre
    /// needs, points; the bob's rise; the scroll, points a frame; the character's x.
    struct PassageGauge {
        float radius = 0.f, passage = 0.f, rise = 0.f, speed = 1.f, characterX = 0.f;
    };
    /// The column of the pattern whose walls are the `count` obstacles `walls` as the character
    /// will meet it, in heights of its centre; false while the cave there is not laid. `spans`
    /// (run::kColumnWalls) holds the walls' spans first, then those of the other walls there.
    bool patternColumn(Obstacle* const* walls, int count, const PassageGauge& gauge, run::Span* spans,
                       run::WallColumn* column) const;

    void setUpHelpRun();
    void coverCharacterWithFirstPage();
    void clearWallsForHelpPage();
    void steerToMidHeight();
    void helpPageStep();
    void helpStepThreeCounter();
    void showHelpPage(int page);
    void addKeyboardLine(tw::Sprite* page);
    void showBlast(tw::Vec2 at, int points);
    void placeUpperPiece(std::vector<tw::RefPtr<RandomParallaxBg>>& pool);
    void placeLowerPiece(std::vector<tw::RefPtr<RandomParallaxBg>>& pool);
    void moveScenePool(std::vector<tw::RefPtr<RandomParallaxBg>>& pool, bool ceiling);
    void removePiece(std::vector<tw::RefPtr<RandomParallaxBg>>& pool, RandomParallaxBg* piece);
    void requestUpperPiece();
    void requestLowerPiece();

    RunEventHub events_;
    run::RunContext context_;
    run::RunCast cast_;
    /// The smash's chips, crumbles, blinks and blast icons, made with the run (they point at
    /// the layer: declared last, so they go first).
    std::unique_ptr<run::SmashEffects> smash_;
    /// The walls, built again once they left the run (run::RunCast::walls points here).
    std::unique_ptr<run::WallPool> walls_;
    tw::RefPtr<ObstaclePattern> patterns_;  ///< asked for each new pattern
};

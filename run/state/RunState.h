// RunState: every counter and flag of one run, in one plain record owned by the run's
// GameLayer. The contact rules, the per-frame loop and the trace read and write the run through
// it; the overlays, the objectives and the flow only read it, through RunControl
// (run/loop/RunControl.h), and change it by that facade's operations. The layer itself keeps
// only the objects of the run (world, character, pools, sprites). Field names are the run's own vocabulary (flyState, stuckSeconds,
// ...). Distances and speeds are in design points, times in seconds unless stated.
#pragma once

#include <string>  // std::string

#include "game/GameTypes.h"   // SceneType
#include "run/state/SceneryMath.h"  // run::WaveState

struct RunState {
    // ---- kind and flight ------------------------------------------------------------------
    SceneType sceneType = kSceneTypeNormal;
    std::string flyState;        ///< "flyUp", "flyDown" or "" (hover)
    float verticalSpeed = 0.01f; ///< the character's current vertical step (points per frame)
    bool touchEnabled = false;   ///< touches start flight only while set
    bool thrustLatched = false;  ///< toggle mode: a press started a climb that the next press ends
    std::string helpKeyboardLine;  ///< help run: the first page's line on the keyboard, as shown
    bool controlsLocked = false; ///< set when the character dies; flight is skipped
    bool running = true;         ///< the cave scrolls, score and distance grow only while set
    bool upBlocked = false;      ///< the character may not move further up
    bool downBlocked = false;    ///< ... or down

    // ---- powers ---------------------------------------------------------------------------
    bool poweredFlight = false;  ///< speed burst, super rocket or rocket special
    bool shieldActive = false;
    bool extraLifeActive = false;
    bool wallBreaking = false;
    bool magnetActive = false;
    bool tinyActive = false;
    bool obstaclesActive = false;  ///< walls are requested (help run: after its second page)
    int scoreMultiplier = 1;

    // ---- the run's counters ----------------------------------------------------------------
    int score = 0;
    int distance = 0;
    int wallsSmashed = 0;
    int squeezes = 0;
    bool demo = false;         ///< the idle main menu's demo: the autopilot flies, nothing is kept
    int coinsCollected = 0;
    int minutes = 0;
    int seconds = 0;
    float stuckSeconds = 0.f;  ///< how long the character has leant on grass
    int tapCount = 0;          ///< touches that began during the run
    int pickupCount = 0;       ///< power-ups and stars taken
    int continueCount = 0;     ///< continue offers made in this run; the current offer's price in stars

    // ---- pattern marks and cave phases -----------------------------------------------------
    int nextObstacleAt = 0;  ///< distance at which the next obstacle pattern is requested
    int nextCoinsAt = 0;     ///< ... and the next coin pattern
    int wallsMoved = 0;      ///< solid walls moved up or down to leave the character a way past them
    int upperPiecesAdded = 0;
    int phaseThreshold = 0;
    int phaseCounter = 0;
    bool straightCave = true;
    run::WaveState wave;  ///< upperStep, lowerStep, upperGoingDown, lowerFalling, lowerWaveEnabled
    float ceilingBottomY = 0.f;
    float floorTopY = 0.f;
    bool wideLane = false;
    int extraRunning = 0;         ///< ExtrasType of the timed extra under way (501-504), 0 none
    int wideLaneSecondsTotal = 0;  ///< the profile's wide-lane seconds after this run's special

    // ---- back-pack sounds -------------------------------------------------------------------
    int thrustSoundId = -1;
    int paddleSoundId = -1;
    bool paddleLoop = true;
    bool paddleRepeating = false;  ///< the 3-second paddle repeat is running

    // ---- contact-rule state ----------------------------------------------------------------
    bool touchedSomething = false;
    bool ceilingTouched = false;
    int floorDropCount = 0;
    bool grassAnimPlayed = false;
    bool squeezeWallContact = false;
    bool squeezeObstacleContact = false;

    // ---- what the objectives count ---------------------------------------------------------
    bool pickedSomething = false;  ///< a coin, power-up or star was picked up
    bool wallSmashedInRun = false;
    int poweredWallsSmashed = 0;
    int lastWallTag = 0;
    int wallTagStreak = 0;  ///< consecutive smashed walls with consecutive tags
    int movingWallsSmashed = 0;
    int speedBurstCount = 0;
    int rocketCount = 0;
    int overObstacleTag = 0;         ///< tag of the last wall the character was seen above
    int brokenWallSpecialCount = 0;  ///< broken-wall specials started in the run
    unsigned powerKindsTaken = 0;    ///< bit k: the power of body kind 400 + k took effect
    int distanceChecked = 0;         ///< distance at the previous distance check
    int scoreChecked = 0;            ///< score at the previous score tick
    int scoreCountedForObjectives = 0;  ///< part of the score already added to "scoreNo"
    bool gameCountedForObjectives = false;  ///< this run already added one to "gameNo"

    // ---- help run ---------------------------------------------------------------------------
    int helpStep = 0;             ///< number of the next help page; the tag of the page last added
    bool helpPageShown = false;   ///< a help page is up: the auto-pilot steers, touches refused
    bool helpPlaying = false;     ///< the player flies between pages (ceiling pieces are counted)
    int helpCounter = 0;          ///< ceiling pieces counted while flying after the second page

    // ---- life of the run ---------------------------------------------------------------------
    bool levelCompleted = false;  ///< the run-end bookkeeping has run
    /// Frames in which the run's loop ran (updateMovingObjects): the run's own clock, which
    /// stands still while a death waits for the continue offer and while the pause screen shows.
    int loopFrames = 0;
    double scrolled = 0.0;  ///< points the cave has scrolled since the run began
    bool touchRegistered = false;
};

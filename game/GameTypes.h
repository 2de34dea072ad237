// The numeric vocabulary the game's modules pass to each other, store in the profile and compare
// in the contact rules: scene, character, power, extra, obstacle, coin and cave kinds, the pages of
// the tabbed list, the kind codes carried by physics bodies, the collision filter bits, the
// points-per-metre ratio and the two device classes.
//
// Every value is a plain integer on purpose: the numbers are stored in the profile and compared
// with the codes written into the physics-shape file, so they must never change. Unscoped enums
// keep them freely convertible to int.
//
// Index: scene / character / power / extra  -  obstacle / coin / cave  -  list pages
//        -  body kinds and group kinds  -  filter bits  -  units  -  device classes
#pragma once

// ---------------------------------------------------------------------------------------------
// Runs, characters, powers and extras

/// Which kind of run a game scene plays.
enum SceneType {
    kSceneTypeHelp = 0,    ///< guided tutorial: no coins, power-ups, extras, objectives, continue
    kSceneTypeNormal = 1,  ///< scoring run with everything
};

/// The playable character (all four are always available).
enum CharacterType {
    kCharacterTypeNormanBlue = 0,
    kCharacterTypeJohnyOrange = 1,
    kCharacterTypeBellaRed = 2,
    kCharacterTypeVinnyGreen = 3,
};
constexpr int kCharacterTypeCount = 4;

/// Index of an upgradable power; used in the upgrade-level keys and the configuration tables.
enum PowerType {
    kPowerTypeSpeedBurst = 0,
    kPowerTypeSuperRocket = 1,
    kPowerTypeBubbleShield = 2,
    kPowerTypeTinyMode = 3,
    kPowerTypeCoins = 4,  ///< its level (1-4) is the highest coin kind a coin may have
};
constexpr int kPowerTypeCount = 5;

/// The pre-run extra selected for the next run.
enum ExtrasType {
    kExtrasTypeNone = 0,  ///< nothing selected (the stored default)
    kExtrasTypeMysteryBox = 500,
    kExtrasTypeRocketSpecial = 501,
    kExtrasTypeExtraLife = 502,
    kExtrasTypeBrokenWallSpecial = 503,
    kExtrasTypeWideLaneSpecial = 504,
};
constexpr int kExtrasTypeFirst = kExtrasTypeMysteryBox;
constexpr int kExtrasTypeCount = 5;

// ---------------------------------------------------------------------------------------------
// Obstacles, coins and cave pieces (each value is also the body kind code of that object)

enum ObstacleType {
    kObstacleTypeSolid = 20,     ///< kills unless the run is breaking walls, then it is smashed
    kObstacleTypeWeakWall = 21,  ///< smashed on contact
};

/// Coin kind n (201-204) is worth n points.
enum CoinsType {
    kCoinsType1 = 201,
    kCoinsType2 = 202,
    kCoinsType3 = 203,
    kCoinsType4 = 204,
};
/// Points a coin of the given kind adds to the score (1-4).
constexpr int coinPoints(int coinsType) { return coinsType - kCoinsType1 + 1; }

enum CaveType {
    kCaveTypeUpperWithGrass = 100,
    kCaveTypeUpperWithoutGrass = 101,
    kCaveTypeLowerWithGrass = 102,
    kCaveTypeLowerWithoutGrass = 103,
};

/// Sprite-frame name prefixes, by CharacterType and by CaveType - kCaveTypeUpperWithGrass.
constexpr const char* kCharacterFramePrefix[kCharacterTypeCount] = {"char0_", "char1_", "char2_",
                                                                    "char3_"};
constexpr const char* kCaveFramePrefix[4] = {"grassUp_", "withoutGrassUp_", "grassDown_",
                                             "withoutGrassDown_"};

// ---------------------------------------------------------------------------------------------
// Pages of the tabbed scrolling list (upgrade shop and objectives screen)

enum ObjectiveStatus {
    kObjectiveStatusActive = 0,
    kObjectiveStatusCompleted = 1,
    kObjectiveStatusAll = 2,
    kObjectiveStatusPowerUps = 3,
    kObjectiveStatusExtras = 4,
};

// ---------------------------------------------------------------------------------------------
// Body kind and group kind codes carried by every physics body's record

enum BodyKind {
    kBodyKindCharacter = 104,
    kBodyKindSqueezeSensor = 105,
    kBodyKindSpeedBurst = 400,
    kBodyKindSuperRocket = 401,
    kBodyKindBubbleShield = 402,
    kBodyKindTinyMode = 403,
    kBodyKindStar = 404,
};

/// Group kinds; cave pieces and the character's body leave it unset (kGroupKindNone).
enum GroupKind {
    kGroupKindNone = 0,
    kGroupKindObstacle = 22,
    kGroupKindSqueezeSensor = 105,
    kGroupKindCoin = 200,
    kGroupKindPickUp = 405,  ///< power-ups and stars
};

// ---------------------------------------------------------------------------------------------
// Collision filter bits of the character's two fixtures. Every other body takes its filter from
// the physics-shape file.

constexpr unsigned short kCategoryCharacterBody = 0x8000;
constexpr unsigned short kCategorySqueezeSensor = 0x2000;
constexpr unsigned short kMaskCharacter = 0xFFFF;
/// Shared negative group: the body and its squeeze sensor never collide with each other.
constexpr short kGroupIndexCharacter = -1;
/// A fixture of this category counts as a squeeze partner when the squeeze sensor meets it.
constexpr unsigned short kCategorySqueezePartner = 0x0040;

// ---------------------------------------------------------------------------------------------
// Units

/// Screen points per physics metre.
constexpr float kPointsPerMeter = 32.0f;
/// Sprite rotation (degrees, clockwise) to body angle (radians, counter-clockwise): angle =
/// -rotation * kDegreesToRadians.
constexpr float kDegreesToRadians = 0.017453292f;

// ---------------------------------------------------------------------------------------------
// Device classes

/// A frame at least this wide (points, read at launch) is the HD class.
constexpr float kHDMinFrameWidth = 768.0f;
constexpr float kHDDesignWidth = 1024.0f;
constexpr float kHDDesignHeight = 768.0f;
constexpr float kNormalDesignWidth = 480.0f;
constexpr float kNormalDesignHeight = 320.0f;

/// The chosen CharacterType; 0 (Norman Blue) at process start, kept between runs. Read and
/// written through Utility::getCharactorType / Utility::setCharactorType.
extern int selectedChar;

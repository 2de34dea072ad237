// Utility: the game's static service class. It is the only code that spells a persisted key, and
// it holds the few process-wide variables the screens share.
//
// Implementation files, by concern:
//   UtilityRandom.cpp   random numbers on the process's 48-bit generator
//   UtilityDevice.cpp   device class, units, process-wide variables, character and scene type,
//                       sprite sheets
//   UtilityProfile.cpp  every persisted value, bests, lifetime counters, objective statuses
//   UtilityScores.cpp   the 20-place high-score table and reset-all
//   UtilityConfig.cpp   the configuration dictionaries, price tables and affordable counts
//   UtilitySound.cpp    sound effects and the theme tune, gated by the stored switches
// Private helpers: ProfileKeys.h (every key), ProfileStore (the settings-store door), Rand48.h.
//
// Everything runs on the main thread. Setters store without flushing unless their comment says
// otherwise; the settings store writes pending values on flushProfile(), on background and on quit.
#pragma once

#include <string>  // std::string

#include "engine/core/Types.h"  // tw::Vec2
#include "engine/io/Value.h"    // tw::ValueMap
#include "game/GameTypes.h"    // SceneType, CharacterType, PowerType, ExtrasType

namespace tw {
class AudioEngine;
}  // namespace tw

class Utility {
public:
    Utility() = delete;

    // -----------------------------------------------------------------------------------------
    // Process-wide variables (not persisted)

    static int sceneType;       ///< SceneType of the current or last run; 1 at process start
    static bool isAndroid;      ///< set at launch; platform identifiers use the Android form
    static bool isGameScene;    ///< set when a normal run's layer initialises; never cleared
    static bool isPauseScene;   ///< set on background while isGameScene; the run opens its pause
                                ///< screen when it finds it set and clears it
    static int distance;        ///< last finished run's distance (metres)
    static int wallSmashed;     ///< last finished run's walls smashed
    static int squeezes;        ///< last finished run's tight squeezes
    /// The audio engine, fetched on first use by the sound functions; never released.
    static tw::AudioEngine* soundEngine;

    // -----------------------------------------------------------------------------------------
    // Random numbers (the game never seeds the generator; see seedRandomGenerator)

    /// a + (r mod (b - a)) with r the generator's next non-negative 31-bit value: a <= result < b.
    /// An empty range (b == a) yields a without drawing.
    static int randomIntBetween(int a, int b);
    /// a + (r / 2^31) * (b - a): a <= result < b (a when b == a).
    static float randomFloatBetween(float a, float b);

    // -----------------------------------------------------------------------------------------
    // Device class, character and scene type

    /// True on the HD device class (design size 1024 x 768), false on the normal class
    /// (480 x 320): the one question layout and speed constants ask about the device.
    static bool isIPad();
    /// Sets the device class. The launch decides it from the frame width, before it chooses the
    /// design size, so that the two always agree; tests switch classes with it. False at
    /// process start.
    static void setIPad(bool hd);
    static void setCharactorType(CharacterType type);
    static CharacterType getCharactorType();
    static void setSceneType(SceneType type);
    static SceneType getSceneType();
    /// Base speed of a run in points per frame: 6 on the HD class, 4 otherwise.
    static float getInitGameSpeed();
    /// Adds the sprite frames of the sheet "<sheetName>.plist" to the sprite-frame cache.
    static void addSpriteSheet(const std::string& sheetName);

    // -----------------------------------------------------------------------------------------
    // Settings and first run

    /// The player's sound switch ("sounds"): gates every effect.
    static bool shouldPlaySounds();
    static void setShouldPlaySounds(bool on);
    /// Whether the current scene wants the theme ("music").
    static bool shouldPlayBackgroundMusic();
    static void setShouldPlayBackgroundMusic(bool on);
    static bool getFirstRun();
    /// On a profile whose "firstrun" reads false, stores "firstrun", "music" and "sounds" as true
    /// and flushes; otherwise leaves all three alone. Returns true when the defaults were written.
    static bool applyFirstRunDefaults();
    static std::string getDefaultPlayerName();
    /// Names are whole strings (any bytes, NUL included), stored as given.
    static void setDefaultPlayerName(const std::string& name);
    /// Writes every pending profile value to disk now (a no-op when nothing changed). Call it
    /// after a group of writes that must survive the game being killed (the run-end bookkeeping,
    /// a purchase).
    static void flushProfile();

    // -----------------------------------------------------------------------------------------
    // Wallets, last run, extras

    static int getTotalCoins();
    static void setTotalCoins(int coins);
    /// Stars owned; a negative stored value reads as 0.
    static int getTotalStars();
    static void setTotalStars(int stars);
    /// Score of the last finished run ("currentScore").
    static int getTotalScore();
    static void setTotalScore(int score);

    static int getTotalMysteryBox();
    static void setTotalMysteryBox(int count);
    static int getTotalRocketSpecial();
    static void setTotalRocketSpecial(int count);
    static int getTotalExtraLifeSpecial();
    static void setTotalExtraLifeSpecial(int count);
    static int getTotalBrokenWallSpecial();
    static void setTotalBrokenWallSpecial(int count);
    static int getTotalWideLaneSpecial();
    static void setTotalWideLaneSpecial(int count);
    /// The count owned of the extra `type` (500-504, the five accessors above); 0 for other values.
    static int getExtrasCount(int type);
    /// Stores the count of `type`; other values are ignored.
    static void setExtrasCount(int type, int count);
    /// The extra offered at the start of the next run; kExtrasTypeNone (0) when none.
    static int getSelectedExtrasPower();
    static void setSelectedExtrasPower(ExtrasType type);

    // -----------------------------------------------------------------------------------------
    // Upgrades

    /// Upgrade level of a power (0 on a fresh profile, 1-5 in play).
    static int getBarsInUpgrades(PowerType type);
    static void setBarsInUpgrades(PowerType type, int level);
    /// The main-menu entry rule: every level that reads 0 becomes 1; then flushes.
    static void raiseUnsetUpgradeLevels();
    /// The highest level a power can be upgraded to: 4 for the coin value, 5 for the others.
    static int getTopUpgradeLevel(PowerType type);

    // -----------------------------------------------------------------------------------------
    // Bests of a single game: keep-the-larger setters (a value >= the stored best replaces it)

    static int getLongestDistance();
    static void setLongestDistance(int meters);
    static int getMostWallSmashed();
    static void setMostWallSmashed(int walls);
    static int getMostTightSqueezes();
    static void setMostTightSqueezes(int squeezes);
    /// Longest game in seconds.
    static int getLongestGame();
    /// Compares and stores minutes * 60 + seconds.
    static void setLongestGame(int minutes, int seconds);

    // -----------------------------------------------------------------------------------------
    // Lifetime counters

    static int getTotalGamesPlayed();
    static void setTotalGamesPlayed(int games);
    static int getTotalWallSmashedLifeTime();
    static void setTotalWallSmashedLifeTime(int walls);
    static int getTotalTightSqueezesLifeTime();
    static void setTotalTightSqueezesLifeTime(int squeezes);
    static int getTotalRovArovs();
    static void setTotalRovArovs(int thrusts);
    static int getTotalWideLaneSeconds();
    static void setTotalWideLaneSeconds(int seconds);
    static int getMysteryBoxCount();
    static void setMysteryBoxCount(int count);
    /// Broken-wall specials started over all runs ("brokenWallSpecialsStarted"): progress
    /// towards an objective, so reset-all clears it with the other lifetime counters.
    static int getBrokenWallSpecialsStarted();
    static void setBrokenWallSpecialsStarted(int count);

    // -----------------------------------------------------------------------------------------
    // Last finished run (process-wide, not persisted; "Total" in the names is historical)

    static void setTotalDistance(int meters);
    static int getTotalDistance();
    static void setTotalWallSmashed(int walls);
    static int getTotalWallSmashed();
    static void setTotalTightSqueezes(int squeezes);
    static int getTotalTightSqueezes();

    // -----------------------------------------------------------------------------------------
    // Objective statuses and counters (the completion rules live with the objectives)

    static constexpr int kObjectiveCount = 41;  ///< objectives are numbered 1-41

    /// Status of objective n (1-41): 0 not yet offered, 1 active, 2 completed. Reads 0 during a
    /// help run.
    static int getAchievementStatus(int n);
    /// Ignored during a help run. On a profile whose objective 1 reads 0, first sets every status
    /// to 0 and objectives 1-3 to active; then stores `status` for n and flushes.
    static void setAchievementStatus(int n, int status);
    /// Sends "unlockAchievement" for `identifier` once per profile (the sent flag survives a
    /// reset); nothing during a help run. `message` goes with it on the other platform only.
    static void unlockAchievemnt(const std::string& identifier, const std::string& message);
    static int getGamesForAchieve();
    static int getScoreForAchieve();
    /// Adds 1 to the games and `score` to the scores counted for objectives.
    static void setGamesForAchieve(int score);
    /// Adds `score` to the scores counted for objectives.
    static void setScoreForAchieve(int score);

    // -----------------------------------------------------------------------------------------
    // High-score table: 20 places, 0 the best, score 0 = empty place

    static constexpr int kHighScorePlaces = 20;
    /// Inserts (score, name) above the first place whose score is <= score, pushing the rest
    /// down (place 19 drops out); a score below all 20 changes nothing. Flushes either way.
    /// The name is kept whole (any bytes, NUL included).
    static void updateScores(int score, const std::string& name);
    static int getPlayerScore(int place);
    /// Puts a table that was edited or damaged outside the game back into shape: the places
    /// with a positive score keep their names and move up over the holes, best first (equal
    /// scores keep their order); every other place becomes empty (0, ""). Only values that read
    /// wrong are set, without a flush: the next save writes the repaired table, and a sound
    /// table is left as it is.
    static void repairHighScoreTable();
    static std::string getPlayerName(int place);
    /// Zeroes wallets, extras counts, bests, lifetime counters, objective statuses, the table and
    /// the upgrade levels, then flushes. Leaves the settings, the last score, the selected extra,
    /// the mystery-box and objective counters, the default name and the achievement-sent flags.
    static void resetAllUserDefault();

    // -----------------------------------------------------------------------------------------
    // Configuration tables

    /// "objectives.plist", "powerUps.plist", "extras.plist": loaded once, on first use, through
    /// the file lookup; live for the process. An unreadable file gives an empty dictionary.
    static const tw::ValueMap& objectiveDict();
    static const tw::ValueMap& powerupDict();
    static const tw::ValueMap& extrasDict();
    /// Coins for the next upgrade from `level`: 1000, 3000, 6000, 9000, 12000, 15000 for 0-5,
    /// 0 otherwise.
    static int getNoOfScoresAsPerBar(int level);
    /// Coins for one purchase (3 units) of the extra in "extras.plist" row `row`: 2500, 3500,
    /// 3000, 2000, 1000 for rows 0-4; 0 (nothing to buy) otherwise.
    static int getNoOfScoresAsPerExtras(int row);
    /// Number of powers whose next-upgrade price is strictly less than the coins owned.
    static int storePushPopPowerUps();
    /// Number of extras rows 0-4 with a non-zero price strictly less than the coins owned.
    static int storePushPopExtras();

    // -----------------------------------------------------------------------------------------
    // Sound (effects follow "sounds" at once; the theme follows "music")

    /// Plays `file` once; -1 without playing when "sounds" is off. `volume` is not used.
    static int playSound(const std::string& file, float volume = 1.0f);
    static void pauseSound(int id);
    static void resumeSound(int id);
    /// Stops the effect and frees its mixer channel; whatever "sounds" holds, since an effect
    /// started while sounds were on must still end. -1 and finished ids do nothing.
    static void stopSound(int id);
    /// Stops the effect only if it is paused: for an id about to be forgotten, so that a paused
    /// sound nobody can resume does not hold its channel, while one still playing ends by itself.
    static void releasePausedSound(int id);
    /// "music" on and no music playing: start `file` looping. "music" off and music playing:
    /// stop it. Otherwise nothing.
    static void playOrPauseMusic(const std::string& file);
    /// Background-music volume, 0.0 to 1.0.
    static void changeVolume(float volume);

private:
    static bool hdClass;  ///< the device class isIPad answers, set by setIPad
};

/// Platform glue only (the desktop main, tests): seeds the generator behind randomIntBetween and
/// randomFloatBetween exactly as srand48(seed) would. Game code never calls it.
void seedRandomGenerator(long seed);
/// The generator's whole state (48 bits) and setting it back: a replay starts its run where the
/// recorded run started. Platform glue only.
uint64_t randomGeneratorState();
void setRandomGeneratorState(uint64_t state);

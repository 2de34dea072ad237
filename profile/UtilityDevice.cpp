// Utility's process-wide variables, the device class test and the
// current character and scene type, and sprite-sheet loading.
#include "engine/render/SpriteFrameCache.h"  // tw::SpriteFrameCache
#include "profile/Utility.h"

// Process-wide and not persisted here; held as an int and cast back to CharacterType by the getter
// without a range check.
int selectedChar = kCharacterTypeNormanBlue;

int Utility::sceneType = kSceneTypeNormal;
// False until setIPad(true) is called, so getInitGameSpeed gives 4 before that call and 6 after
// it.
bool Utility::hdClass = false;
bool Utility::isAndroid = false;
bool Utility::isGameScene = false;
bool Utility::isPauseScene = false;
int Utility::distance = 0;
int Utility::wallSmashed = 0;
int Utility::squeezes = 0;
// Stays null until the first sound function that needs the engine fetches it.
tw::AudioEngine* Utility::soundEngine = nullptr;

bool Utility::isIPad() { return hdClass; }
void Utility::setIPad(bool hd) { hdClass = hd; }

void Utility::setCharactorType(CharacterType type) { selectedChar = type; }
CharacterType Utility::getCharactorType() { return static_cast<CharacterType>(selectedChar); }
void Utility::setSceneType(SceneType type) { sceneType = type; }
SceneType Utility::getSceneType() { return static_cast<SceneType>(sceneType); }

// Held in memory only; the persisted best is written separately by setLongestDistance.
void Utility::setTotalDistance(int meters) { distance = meters; }
int Utility::getTotalDistance() { return distance; }
void Utility::setTotalWallSmashed(int walls) { wallSmashed = walls; }
int Utility::getTotalWallSmashed() { return wallSmashed; }
void Utility::setTotalTightSqueezes(int count) { squeezes = count; }
int Utility::getTotalTightSqueezes() { return squeezes; }

// The name comes without its extension: "walls" loads walls.plist.
void Utility::addSpriteSheet(const std::string& sheetName) {
    tw::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetName + ".plist");
}

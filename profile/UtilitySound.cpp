// Utility's sound functions: effects gated by the stored "sounds" switch, the theme tune driven
// by the stored "music" flag, the music volume.
#include <string>  // std::string

#include "engine/audio/AudioEngine.h"  // tw::AudioEngine
#include "profile/Utility.h"

namespace {

/// The audio engine, fetched on first use and kept for the process.
tw::AudioEngine& engine() {
    if (!Utility::soundEngine) Utility::soundEngine = &tw::AudioEngine::getInstance();
    return *Utility::soundEngine;
}

}  // namespace

int Utility::playSound(const std::string& file, float /*volume*/) {
    if (!shouldPlaySounds()) return -1;
    // The engine's ids start at 1; 0 means the file could not be played.
    return static_cast<int>(engine().playEffect(file, false));
}

void Utility::pauseSound(int id) {
    if (!shouldPlaySounds() || id <= 0) return;
    engine().pauseEffect(static_cast<unsigned int>(id));
}

void Utility::resumeSound(int id) {
    if (!shouldPlaySounds() || id <= 0) return;
    engine().resumeEffect(static_cast<unsigned int>(id));
}

void Utility::stopSound(int id) {
    if (id > 0) engine().stopEffect(static_cast<unsigned int>(id));
}

void Utility::releasePausedSound(int id) {
    if (id > 0 && engine().isEffectPaused(static_cast<unsigned int>(id))) engine().stopEffect(static_cast<unsigned int>(id));
}

void Utility::playOrPauseMusic(const std::string& file) {
    const bool wanted = shouldPlayBackgroundMusic();
    const bool playing = engine().isBackgroundMusicPlaying();
    if (wanted && !playing)
        engine().playBackgroundMusic(file, true);
    else if (!wanted && playing)
        engine().stopBackgroundMusic();
}

void Utility::changeVolume(float volume) { engine().setBackgroundMusicVolume(volume); }

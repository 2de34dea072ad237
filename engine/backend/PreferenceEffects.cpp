// PreferenceEffects: volumes to the audio engine, letterbox to the director.
#include "engine/backend/PreferenceEffects.h"

#include "engine/audio/AudioEngine.h"   // AudioEngine::setMusicLevel, setEffectsLevel
#include "engine/core/Director.h"       // Director::setScalePolicy
#include "engine/core/Log.h"            // logInfo
#include "engine/io/DesktopSettings.h"  // DesktopPreferences

namespace tw {
namespace {

// Carries the desktop preferences into the audio engine and the director. The constructor applies
// the current settings once and registers an observer that applies later ones, until the
// destructor removes it. Volumes are stored as percentages: 50 becomes a level of 0.5.
void applyVolumes(const DesktopSettings& s) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.setMusicLevel(s.musicVolume / 100.f);
    audio.setEffectsLevel(s.effectsVolume / 100.f);
}

void applyLetterbox(bool on) {
    Director* director = Director::getInstance();
    const ScalePolicy policy = on ? ScalePolicy::Letterbox : ScalePolicy::StretchToFill;
    // An unchanged policy, as after a change of volume alone, causes no second call and no log
    // line.
    if (director->getScalePolicy() == policy) return;
    director->setScalePolicy(policy);
    logInfo("WINDOW: letterbox %s", on ? "on" : "off");
}

}  // namespace

PreferenceEffects::PreferenceEffects(bool letterboxAnyway) {
    DesktopPreferences& preferences = DesktopPreferences::getInstance();
    applyVolumes(preferences.get());
    applyLetterbox(letterboxAnyway || preferences.get().letterbox);
    // From here on the stored letterbox value decides alone, without letterboxAnyway.
    observer_ = preferences.addObserver([](const DesktopSettings& now) {
        applyVolumes(now);
        applyLetterbox(now.letterbox);
    });
}

PreferenceEffects::~PreferenceEffects() { DesktopPreferences::getInstance().removeObserver(observer_); }

}  // namespace tw

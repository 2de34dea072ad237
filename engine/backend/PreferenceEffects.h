// PreferenceEffects: the engine follows the player's desktop preferences while one of these
// lives: the audio engine's music and effects levels (percent / 100) and the picture's
// letterbox. Both backends hold one for the life of the program; the window backend follows
// the fullscreen choice itself.
#pragma once

namespace tw {

class PreferenceEffects {
public:
    /// Applies the preferences now (letterboxed also when `letterboxAnyway`, --letterbox) and
    /// on every change.
    explicit PreferenceEffects(bool letterboxAnyway);
    ~PreferenceEffects();
    PreferenceEffects(const PreferenceEffects&) = delete;
    PreferenceEffects& operator=(const PreferenceEffects&) = delete;

private:
    int observer_ = 0;
};

}  // namespace tw

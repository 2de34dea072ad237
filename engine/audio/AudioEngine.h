// Music and sound effects: one background-music channel and any number of short effects, each
// play returning an id. Plays through SDL_mixer (the window, and a headless run with --sound),
// or through a silent backend (tests and a headless run without --sound) that hands out the
// same ids and records every request.
#pragma once

#include <map>            // silent effects by id
#include <condition_variable>  // the device opened ahead
#include <mutex>          // the device opened ahead
#include <string>         // std::string
#include <thread>         // std::thread (the device opened ahead)
#include <unordered_map>  // caches by file name
#include <unordered_set>  // files already reported
#include <vector>         // std::vector

#include "engine/audio/EffectChannels.h"  // EffectChannels, EffectState
#include "engine/audio/MixLimiter.h"     // MixLimiter

struct Mix_Chunk;   // SDL_mixer's decoded effect
struct _Mix_Music;  // SDL_mixer's music stream

namespace tw {

/// One request made of the audio engine (recorded by the silent backend).
struct AudioCall {
    std::string action;  ///< the member function's name: "playEffect", "pauseAllEffects", ...
    std::string file;    ///< sound file, empty when the call takes none
    unsigned int id = 0; ///< effect id passed in or handed out (0 = none)
    float value = 0.f;   ///< volume for the volume setters, 1 for a looping play
};

/// Process-wide audio engine. Main thread only (SDL_mixer mixes on its own thread).
///
/// Files are resource names found through FileUtils. A file that is missing or cannot be decoded
/// plays nothing and is logged once ("AUDIO: ..."). Effect ids start at 1 and never repeat;
/// 0 means "nothing was played", and every call taking id 0 or a finished id does nothing.
/// Volumes are 0..1 (values outside are clamped). "*.caf" effects are decoded by our own CAF
/// reader (linear PCM only).
///
/// Channels: an effect holds a mixer channel from its play until it ends or is stopped; a paused
/// effect keeps its channel. The engine starts with 16 channels and doubles them (up to 128)
/// only when no channel is free, so the channels in use are what is audible plus what is
/// paused. Callers that pause an effect they will never resume must stop it.
///
/// Any number of effects may be asked for, but one file sounds at most kMaxCopiesPerEffect
/// times at once: a further play of it replaces its oldest copy, playing or paused (that id is
/// finished from then on; a playing copy fades out over kReplaceFadeMs, so it does not click).
/// The mix is made with headroom (every volume at kMixHeadroom) and a MixLimiter on the mixed
/// output makes it up, so a quiet mix sounds exactly as loud as without it and no loud moment
/// reaches full scale. Both rules hold on the silent backend too (its copies never end).
class AudioEngine {
public:
    /// The most copies of one effect file that sound at once.
    static constexpr int kMaxCopiesPerEffect = 4;
    /// How long a replaced copy takes to fade out (milliseconds).
    static constexpr int kReplaceFadeMs = 15;
    /// Share of full volume at which channels and music are mixed; the limiter multiplies the
    /// mix by its inverse. A quarter (12 dB) holds kMaxCopiesPerEffect copies of a peak-normalised
    /// effect at full volume over what plays beneath them before the mixer's 16-bit sum saturates.
    static constexpr float kMixHeadroom = 0.25f;

    static AudioEngine& getInstance();

    /// Selects the silent backend (closing the mixer if it was open). Call before first use in
    /// tests that look at the call record; the record starts empty.
    void useSilentBackend();
    /// Selects SDL_mixer (the default). The device is opened on first use; when it cannot be
    /// opened the engine logs once and falls back to the silent backend.
    void useMixerBackend();
    bool isSilent() const { return silent_; }
    /// Stops everything, frees every sound and closes the device.
    void end();
    /// Starts opening the mixer's device on a thread of its own, so that the window and the
    /// first screen need not wait for it; its first use waits for the outcome (and logs a
    /// failure then, as an open at first use does). A failed open closes SDL's audio subsystem
    /// on that thread too, which may take a tenth of a second on a machine without a sound
    /// card. Call once SDL's other subsystems have started; none may be started or quit again
    /// before finishClosing(). Nothing on the silent backend or once the device is open.
    void openDeviceAhead();
    /// Waits for the thread of openDeviceAhead() (closing a device that was opened ahead and
    /// never used). end() calls it.
    void finishClosing();

    void preloadBackgroundMusic(const std::string& file);
    /// Starts `file` from the beginning, replacing any music; `loop` repeats it forever.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// True while music is playing and not paused.
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    /// The player's music level (0..1, default 1): what is heard is the music volume times
    /// this, so the game's own volume calls (the sound switch) and the player's choice combine.
    void setMusicLevel(float level);
    float getMusicLevel() const { return musicLevel_; }

    /// Makes `file` ready to play. On the mixer it is only noted: decoding it (a long effect
    /// takes tens of milliseconds) waits for decodeNextPreload(), so that a launch shows its
    /// first screen without waiting for sounds that screen does not play; an effect played
    /// before its turn is decoded then.
    void preloadEffect(const std::string& file);
    /// Decodes the oldest effect noted by preloadEffect() and not decoded yet; false when none
    /// was waiting. The frame loop calls it once after each frame it shows.
    bool decodeNextPreload();
    /// Frees a preloaded effect (stopping it where it plays).
    void unloadEffect(const std::string& file);
    /// Plays an effect once (or forever with `loop`); its id, or 0 when nothing plays.
    unsigned int playEffect(const std::string& file, bool loop = false);
    /// Pauses a playing effect; it keeps its channel until resumed or stopped.
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    /// Stops an effect and frees its channel; the id is finished from now on.
    void stopEffect(unsigned int id);
    /// Pauses every playing effect (going to the background). Effects already paused stay as
    /// they are, so resumeAllEffects brings back exactly what was audible here.
    void pauseAllEffects();
    /// Resumes the effects that pauseAllEffects paused; effects paused by id stay paused.
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    /// The player's effects level (0..1, default 1), applied on top of the effects volume.
    void setEffectsLevel(float level);
    float getEffectsLevel() const { return effectsLevel_; }

    /// Silent backend: every request since useSilentBackend() or clearCalls(), oldest first
    /// (at most the last 4096).
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// True while the effect with this id is playing (not paused, stopped or finished; in the
    /// silent backend an effect plays until it is stopped).
    bool isEffectPlaying(unsigned int id) const;
    /// True while the effect with this id is paused (and so still holds its channel).
    bool isEffectPaused(unsigned int id) const;

    /// Mixer channels allocated (0 while the mixer is closed or the backend is silent).
    int allocatedChannels() const { return mixerOpen_ ? channels_.allocated() : 0; }
    /// Mixer channels holding a live effect, playing or paused (0 when silent).
    int channelsInUse() const { return mixerOpen_ ? channels_.inUse() : 0; }
    /// Effects the mixer is sounding now: live and not paused (0 when silent: nothing is heard).
    int effectsPlaying() const { return mixerOpen_ ? channels_.playing() : 0; }
    /// Mixer plays refused since the backend was chosen because every channel was busy.
    int refusedPlays() const { return refusedPlays_; }
    /// Share of each volume that reaches SDL_mixer: kMixHeadroom while the limiter makes it up,
    /// 1 when the mixer is closed or runs in a format the limiter does not take.
    float mixHeadroom() const { return headroom_; }
    /// Silent backend: the file of the current background music (empty when none).
    const std::string& currentMusicFile() const { return musicFile_; }

private:
    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    bool ensureMixer();
    /// SDL's audio subsystem and the mixer's device; false with `error` set (the subsystem is
    /// left for the caller to quit).
    static bool openDevice(std::string* error);
    /// The outcome of openDeviceAhead(), waited for.
    bool awaitOpenedAhead(std::string* error);
    void record(const char* action, const std::string& file = std::string(), unsigned int id = 0, float value = 0.f);
    void reportOnce(const std::string& file, const std::string& problem);
    bool fileExists(const std::string& file);  // silent backend: found through FileUtils
    Mix_Chunk* chunkFor(const std::string& file);
    _Mix_Music* musicFor(const std::string& file);
    int playOnFreeChannel(Mix_Chunk* chunk, bool loop);  // channel, or -1 when all are busy
    void replaceOldestCopies(Mix_Chunk* chunk);  // mixer: makes room for one more copy
    void replaceOldestSilentCopies(const std::string& file);
    void startLimiter();  // installs the post-mix limiter when the mixer opens
    unsigned int nextId();
    int mixerVolume(float volume) const;  // SDL_mixer's 0..128 for a 0..1 volume, with headroom

    bool silent_ = false;
    bool mixerOpen_ = false;
    bool mixerFailed_ = false;
    // The device opened ahead (openDeviceAhead): the outcome is written by the opener thread.
    enum class AheadOutcome { None, Opening, Opened, Failed };
    std::thread opener_;
    std::mutex aheadMutex_;
    std::condition_variable aheadDone_;
    AheadOutcome aheadOutcome_ = AheadOutcome::None;  ///< guarded by aheadMutex_ while opening
    std::string aheadError_;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    float musicLevel_ = 1.f;
    float effectsLevel_ = 1.f;
    unsigned int lastId_ = 0;
    int refusedPlays_ = 0;

    // Mixer backend
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::string> pendingPreloads_;  ///< see preloadEffect, oldest first
    std::unordered_map<std::string, _Mix_Music*> musics_;
    std::unordered_map<std::string, std::string> musicBytes_;  // each music's file, read while it lives
    EffectChannels channels_;  // which id owns each channel, and its pause state
    _Mix_Music* currentMusic_ = nullptr;
    MixLimiter limiter_;        // used by the audio thread while the mixer is open
    float headroom_ = 1.f;      // kMixHeadroom while the limiter makes it up, else 1

    // Silent backend
    std::vector<AudioCall> calls_;
    struct SilentEffect {
        EffectState state = EffectState::Playing;
        std::string file;
    };
    std::map<unsigned int, SilentEffect> silentEffects_;  // the newest 1024 ids
    std::unordered_map<std::string, bool> silentFiles_;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;

    std::unordered_set<std::string> reported_;
};

}  // namespace tw

// Audio engine: request bookkeeping (ids, volumes, the silent record) over SDL_mixer.
//
// Index:
//   1. Backend selection and the mixer device
//   2. Loading (with CAF decoding) and failure reports
//   3. Background music
//   4. Effects (with the cap on copies of one file)
//   5. The limiter on the mixed output
#include "engine/audio/AudioEngine.h"

#include <SDL.h>        // SDL_InitSubSystem, SDL_RWFromConstMem
#include <SDL_mixer.h>  // Mix_*

#include <algorithm>  // std::clamp, std::min
#include <cctype>     // std::tolower
#include <system_error>  // std::system_error (no thread could be started)

#include "engine/audio/CafReader.h"  // readCaf, wavFromPcm
#include "engine/core/Log.h"         // tw::logLine
#include "engine/io/FileUtils.h"     // FileUtils

namespace tw {

namespace {
constexpr size_t kMaxRecordedCalls = 4096;
constexpr size_t kMaxSilentEffects = 1024;
constexpr int kInitialChannels = 16;

// SDL_mixer may run this on its audio thread or from inside a halt on the calling thread, and a
// callback of this kind must not call back into SDL_mixer. It therefore does nothing but pass the
// channel number on.
void SDLCALL channelFinished(int channel) { EffectChannels::onChannelFinished(channel); }

// SDL_mixer's post-mix hook (audio thread): the whole mixed buffer, in the device's format.
void SDLCALL limitMix(void* data, Uint8* stream, int bytes) {
    // `data` is the engine's limiter_, handed over by startLimiter(), which installs this hook
    // only for signed 16-bit output; the cast of `stream` below relies on that.
    MixLimiter* limiter = static_cast<MixLimiter*>(data);
    if (bytes <= 0) return;
    // A frame is one sample per output channel: in stereo 2 * 2 = 4 bytes, so a buffer of 4096
    // bytes holds 1024 frames.
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(limiter->channels());
    limiter->process(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / frameBytes);
}

float clampedVolume(float volume) {
    // NaN is the one value unequal to itself. std::clamp would let it through, and mixerVolume()
    // would then convert it to int, which is undefined.
    if (!(volume == volume)) return 0.f;  // NaN
    return std::clamp(volume, 0.f, 1.f);
}

bool hasCafExtension(const std::string& file) {
    // Without this check size() - 4 would wrap round for a shorter name and substr() would throw.
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    // The comparison ignores case, so "HIT.CAF" matches as well. The cast to unsigned char is
    // needed because std::tolower is undefined for negative char values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".caf";
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. Backend selection and the mixer device

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine();  // never destroyed: SDL may be gone at exit
    return *instance;
}

// The shared instance is never deleted, so this does not run at exit; a shutdown that wants the
// device closed has to call end() itself.
AudioEngine::~AudioEngine() { end(); }

// end() goes first so that mixerOpen_ is false by the time silent_ is set: the const queries
// choose their backend by mixerOpen_, the requests by silent_. Volumes, levels and the last id
// handed out are kept.
void AudioEngine::useSilentBackend() {
    end();
    silent_ = true;
    calls_.clear();
    refusedPlays_ = 0;
}

void AudioEngine::useMixerBackend() {
    end();
    silent_ = false;
    // A device that failed to open set both silent_ and mixerFailed_; clearing the two lets the
    // next request try the device again.
    mixerFailed_ = false;
    refusedPlays_ = 0;
}

void AudioEngine::end() {
    // The opener thread must be finished before anything is closed. mixerOpen_ is still unchanged
    // here, which tells finishClosing() whether it has to close the device itself or leave that to
    // the block below.
    finishClosing();
    if (mixerOpen_) {
        // Both hooks are removed before the halts, so the audio thread no longer uses limiter_ and
        // the halts below do not report channels as finished.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Chunks and music are freed after playback has been halted and before the device closes,
        // because the mixer reads them while it plays.
        for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
        for (auto& entry : musics_) Mix_FreeMusic(entry.second);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen_ = false;
    }
    chunks_.clear();
    pendingPreloads_.clear();
    musics_.clear();
    musicBytes_.clear();  // after the music that read them is freed
    channels_.reset(0);
    currentMusic_ = nullptr;
    headroom_ = 1.f;
    silentEffects_.clear();
    silentFiles_.clear();
    musicFile_.clear();
    musicPlaying_ = false;
    musicPaused_ = false;
    // Forgetting the reports gives files that failed another chance after a restart, and another
    // log line if they fail again.
    reported_.clear();
}

// Nearly every request starts here: true means carry it out on SDL_mixer, false means take the
// silent path. The first request that gets past the checks opens the device, so even a volume
// setter can do so.
bool AudioEngine::ensureMixer() {
    if (silent_) return false;
    if (mixerOpen_) return true;
    if (mixerFailed_) return false;
    std::string error;
    // opener_ stays joinable after its thread has finished, until finishClosing() joins it, so
    // this test also finds an outcome that has long been ready.
    const bool opened = opener_.joinable() ? awaitOpenedAhead(&error) : openDevice(&error);
    if (!opened) {
        logLine("AUDIO: no sound device could be opened (%s); the game plays without sound", error.c_str());
        if (!opener_.joinable()) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // else the opener does
        mixerFailed_ = true;
        silent_ = true;  // keep handing out ids, as a headless run does
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    // SDL_mixer marks a paused channel with the tick count; at tick 0 (the first millisecond
    // after SDL starts its clock) a pause would not take, and the effect would keep sounding.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    // The channel table takes the number the mixer really allocated, capped at what the table can
    // hold, so the loops up to allocated() stay within both.
    channels_.reset(std::min(Mix_AllocateChannels(kInitialChannels), EffectChannels::kMaxChannels));
    Mix_ChannelFinished(&channelFinished);
    startLimiter();
    // This has to follow startLimiter(), which chooses the headroom_ that mixerVolume() multiplies
    // by. It also applies volumes that were set before the device was open.
    Mix_Volume(-1, mixerVolume(effectsVolume_ * effectsLevel_));
    Mix_VolumeMusic(mixerVolume(musicVolume_ * musicLevel_));
    mixerOpen_ = true;
    logInfo("AUDIO: device open (%d channels, driver %s)", channels_.allocated(),
            SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none");
    return true;
}

bool AudioEngine::openDevice(std::string* error) {
    // A buffer of 1024 frames at 44100 Hz lasts about 23 ms. If the second call fails, the
    // subsystem started by the first is still running, and the caller has to quit it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    *error = SDL_GetError();
    // SDL keeps its error text per thread, so it is copied on the thread that made the failing
    // call; the main thread could not read it later.
    return false;
}

void AudioEngine::openDeviceAhead() {
    // The joinable() test also protects the assignment below: assigning to a std::thread that is
    // still joinable ends the program.
    if (silent_ || mixerOpen_ || mixerFailed_ || opener_.joinable()) return;
#ifndef __EMSCRIPTEN__  // no threads in the browser build: the first use opens the device
    // Set before the thread exists, so no lock is needed, and a wait that begins at once finds
    // Opening rather than None.
    aheadOutcome_ = AheadOutcome::Opening;
    try {
        opener_ = std::thread([this] {
            std::string error;
            const bool opened = openDevice(&error);
            {
                // Outcome and error text are written under one lock, so the waiting thread sees
                // them together. The scope ends before the notification, so the woken thread need
                // not wait for the lock again.
                std::lock_guard<std::mutex> lock(aheadMutex_);
                aheadOutcome_ = opened ? AheadOutcome::Opened : AheadOutcome::Failed;
                aheadError_ = error;
            }
            aheadDone_.notify_all();
            // After the outcome: SDL's device watcher (ALSA's hot-plug thread, where there is no
            // sound card) takes up to a tenth of a second to stop, which nobody waits for.
            if (!opened) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        });
    } catch (const std::system_error&) {
        // opener_ is still not joinable here, so the first use opens the device on its own thread
        // as if nothing had been tried ahead.
        aheadOutcome_ = AheadOutcome::None;
    }
#endif
}

bool AudioEngine::awaitOpenedAhead(std::string* error) {
    std::unique_lock<std::mutex> lock(aheadMutex_);
    // The condition is tested before sleeping, so an outcome that arrived earlier returns at once.
    // The thread is not joined here, since after a failure it may still be shutting SDL's audio
    // down.
    aheadDone_.wait(lock, [this] { return aheadOutcome_ != AheadOutcome::Opening; });
    *error = aheadError_;
    return aheadOutcome_ == AheadOutcome::Opened;
}

void AudioEngine::finishClosing() {
    if (!opener_.joinable()) return;
    // Once the thread is joined nothing else writes the outcome, so it is read below without the
    // lock. After a failed open the thread has already quit the audio subsystem itself.
    opener_.join();
    // Opened ahead but never used (the engine was reset first): closed like a used device.
    if (aheadOutcome_ == AheadOutcome::Opened && !mixerOpen_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // With the thread joined and the outcome back at None, openDeviceAhead() can be used again.
    aheadOutcome_ = AheadOutcome::None;
}

int AudioEngine::mixerVolume(float volume) const {
    // Adding 0.5 rounds to the nearest step. Volume 0.8 at level 0.5 arrives as 0.4: with headroom
    // 0.25 that is 0.4 * 0.25 * 128 + 0.5 = 13.3, so 13. Full volume gives 32 with the headroom
    // and 128 without it.
    return static_cast<int>(volume * headroom_ * MIX_MAX_VOLUME + 0.5f);
}

void AudioEngine::record(const char* action, const std::string& file, unsigned int id, float value) {
    if (!silent_) return;
    // At the limit the oldest call makes way for the new one, so the record holds the latest 4096
    // and indexes into it shift by one with each further call.
    if (calls_.size() >= kMaxRecordedCalls) calls_.erase(calls_.begin());
    calls_.push_back(AudioCall{action, file, id, value});
}

// ---------------------------------------------------------------------------------------------
// 2. Loading and failure reports

void AudioEngine::reportOnce(const std::string& file, const std::string& problem) {
    // insert() reports true only for a name not yet in the set, which limits the log to one line
    // per file. chunkFor() and musicFor() share this set, so a file that failed to load as one
    // kind is not loaded as the other either.
    if (reported_.insert(file).second) logLine("AUDIO: %s: %s; it will not play", file.c_str(), problem.c_str());
}

bool AudioEngine::fileExists(const std::string& file) {
    // Both answers are remembered, so a file that appears after it was found missing stays missing
    // until end() clears the map.
    auto known = silentFiles_.find(file);
    if (known != silentFiles_.end()) return known->second;
    bool exists = FileUtils::getInstance().isFileExist(file);
    silentFiles_[file] = exists;
    if (!exists) reportOnce(file, "cannot find it");
    return exists;
}

Mix_Chunk* AudioEngine::chunkFor(const std::string& file) {
    auto cached = chunks_.find(file);
    if (cached != chunks_.end()) return cached->second;
    // A file that has failed once is not read or decoded again on each play; end() lifts this.
    if (reported_.count(file)) return nullptr;
    std::string path = FileUtils::getInstance().resolvePath(file);
    if (path.empty()) { reportOnce(file, "cannot find it"); return nullptr; }
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(path, kSoundReadCap);
    Mix_Chunk* chunk = nullptr;
    // CAF data is recognised by name or by content, so a CAF file under another extension still
    // goes through our own reader.
    if (hasCafExtension(file) || looksLikeCaf(bytes.data(), bytes.size())) {
        PcmSound sound;
        std::string error;
        if (!readCaf(bytes.data(), bytes.size(), &sound, &error)) { reportOnce(file, error); return nullptr; }
        std::vector<uint8_t> wav = wavFromPcm(sound);
        // Mix_LoadWAV_RW decodes into a buffer of its own, so `wav` and `bytes` may go out of
        // scope afterwards. The final 1 makes it close the memory stream.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    } else if (!bytes.empty()) {
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    }
    if (!chunk) { reportOnce(file, std::string("cannot decode it (") + Mix_GetError() + ")"); return nullptr; }
    chunks_[file] = chunk;
    logInfo("AUDIO: loaded effect %s", file.c_str());
    return chunk;
}

_Mix_Music* AudioEngine::musicFor(const std::string& file) {
    auto cached = musics_.find(file);
    if (cached != musics_.end()) return cached->second;
    if (reported_.count(file)) return nullptr;
    std::string path = FileUtils::getInstance().resolvePath(file);
    if (path.empty()) { reportOnce(file, "cannot find it"); return nullptr; }
    // The mixer streams music from memory while it plays: the bounded copy is kept beside it.
    std::string& bytes = musicBytes_[file];
    // `bytes` refers to the string inside musicBytes_, so the file is read straight into the place
    // where it has to stay. A failure removes the entry again, leaving no buffer without its
    // music.
    if (!FileUtils::getInstance().readFile(path, &bytes, kMusicReadCap)) {
        musicBytes_.erase(file);
        reportOnce(file, "cannot read it");
        return nullptr;
    }
    // The stream points into `bytes` for as long as the music lives. References into an
    // unordered_map survive later insertions, so loading more music is harmless, but the string
    // must not be changed or erased before Mix_FreeMusic.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!music) {
        musicBytes_.erase(file);
        reportOnce(file, std::string("cannot decode it (") + Mix_GetError() + ")");
        return nullptr;
    }
    musics_[file] = music;
    logInfo("AUDIO: loaded music %s", file.c_str());
    return music;
}

// ---------------------------------------------------------------------------------------------
// 3. Background music

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (ensureMixer()) { musicFor(file); return; }
    record("preloadBackgroundMusic", file);
    fileExists(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (ensureMixer()) {
        // The old music is halted before the new file is looked up, so a file that cannot be
        // loaded leaves silence and not the previous track. The silent path below ends up the
        // same, with no current file.
        Mix_HaltMusic();
        currentMusic_ = musicFor(file);
        // The two play calls count differently: Mix_PlayMusic takes the number of plays, so 1 is
        // once, while Mix_PlayChannel takes the number of repeats, so 0 is once. For both, -1
        // loops forever.
        if (currentMusic_ && Mix_PlayMusic(currentMusic_, loop ? -1 : 1) != 0) {
            reportOnce(file, std::string("cannot play it (") + Mix_GetError() + ")");
            currentMusic_ = nullptr;
        }
        return;
    }
    record("playBackgroundMusic", file, 0, loop ? 1.f : 0.f);
    musicPlaying_ = fileExists(file);
    musicPaused_ = false;
    musicFile_ = musicPlaying_ ? file : std::string();
}

void AudioEngine::stopBackgroundMusic() {
    if (ensureMixer()) { Mix_HaltMusic(); currentMusic_ = nullptr; return; }
    record("stopBackgroundMusic");
    musicPlaying_ = false;
    musicPaused_ = false;
    musicFile_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    if (ensureMixer()) { Mix_PauseMusic(); return; }
    record("pauseBackgroundMusic");
    // A pause without music leaves no mark. Starting, stopping and resuming music all clear the
    // flag.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    if (ensureMixer()) { Mix_ResumeMusic(); return; }
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() {
    // Mix_PlayingMusic also counts paused music as playing, hence the second test.
    if (ensureMixer()) return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    return musicPlaying_ && !musicPaused_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored before ensureMixer(), because that call may open the device and set its volumes from
    // this very field. The setters below rely on the same order.
    musicVolume_ = clampedVolume(volume);
    if (ensureMixer()) { Mix_VolumeMusic(mixerVolume(musicVolume_ * musicLevel_)); return; }
    record("setBackgroundMusicVolume", std::string(), 0, musicVolume_);
}

void AudioEngine::setMusicLevel(float level) {
    // The level is kept apart from musicVolume_, so getBackgroundMusicVolume() still returns what
    // the game set, whatever the player chose.
    musicLevel_ = clampedVolume(level);
    if (ensureMixer()) { Mix_VolumeMusic(mixerVolume(musicVolume_ * musicLevel_)); return; }
    record("setMusicLevel", std::string(), 0, musicLevel_);
}

// ---------------------------------------------------------------------------------------------
// 4. Effects

unsigned int AudioEngine::nextId() {
    // end() does not reset the counter, so an id kept from before a restart or a change of backend
    // does not match a new effect.
    ++lastId_;
    if (lastId_ == 0) lastId_ = 1;  // after four billion plays; 0 stays "nothing"
    return lastId_;
}

int AudioEngine::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    // Channel -1 asks the mixer for the first free one; the result is negative when it finds none.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && channels_.allocated() < EffectChannels::kMaxChannels) {
        // No channel is free (live effects, and replaced copies still fading out): allocate more.
        int wanted = std::min(channels_.allocated() * 2, EffectChannels::kMaxChannels);
        // Starting from 16, the steps are 32, 64 and 128. The table follows the number the mixer
        // reports, and grow() is used here, not reset(), because effects are still playing.
        channels_.grow(std::min(Mix_AllocateChannels(wanted), EffectChannels::kMaxChannels));
        // New mixer channels start at full volume, 128, so without this an effect on one would be
        // mixed at four times the level of the others, which have at most 32.
        Mix_Volume(-1, mixerVolume(effectsVolume_ * effectsLevel_));
        logLine("AUDIO: every channel is in use; now %d channels", channels_.allocated());
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel >= channels_.allocated()) {  // cannot happen: we allocate every channel
        Mix_HaltChannel(channel);
        return -1;
    }
    return channel;
}

void AudioEngine::replaceOldestCopies(Mix_Chunk* chunk) {
    // The test is >= because the new copy is not counted yet: with four live copies one is
    // released, leaving three plus the new one. The release() at the end of each pass is what
    // brings the count down and ends the loop.
    while (channels_.copiesOf(chunk) >= kMaxCopiesPerEffect) {
        const int oldest = channels_.oldestCopyOf(chunk);
        // A paused copy is silent: halt it. A playing one fades out and frees its mixer channel
        // when the fade ends; the id is finished at once.
        if (channels_.state(oldest) == EffectState::Playing) Mix_FadeOutChannel(oldest, kReplaceFadeMs);
        else Mix_HaltChannel(oldest);
        channels_.release(oldest);
    }
}

void AudioEngine::replaceOldestSilentCopies(const std::string& file) {
    int copies = 0;
    for (const auto& entry : silentEffects_)
        if (entry.second.state != EffectState::Stopped && entry.second.file == file) ++copies;
    for (auto& entry : silentEffects_) {  // oldest id first
        // With live copies 3, 5, 7 and 9 of a file, the count is 4: id 3 is stopped, the count
        // drops to 3 and the next pass returns. Stopped entries stay in the map but are not
        // counted.
        if (copies < kMaxCopiesPerEffect) return;
        if (entry.second.state == EffectState::Stopped || entry.second.file != file) continue;
        entry.second.state = EffectState::Stopped;
        --copies;
    }
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (ensureMixer()) {
        const bool noted = std::find(pendingPreloads_.begin(), pendingPreloads_.end(), file) != pendingPreloads_.end();
        // A file already waiting or already decoded is not queued again, so repeated preloads cost
        // no extra frames.
        if (!noted && !chunks_.count(file)) pendingPreloads_.push_back(file);
        return;
    }
    record("preloadEffect", file);
    fileExists(file);
}

bool AudioEngine::decodeNextPreload() {
    if (pendingPreloads_.empty()) return false;
    const std::string file = pendingPreloads_.front();
    // Removed before decoding, so a file that cannot be decoded does not block the queue. The
    // result is true even then: it says that an entry was taken, not that a sound was loaded.
    pendingPreloads_.erase(pendingPreloads_.begin());
    if (mixerOpen_) chunkFor(file);
    return true;
}

void AudioEngine::unloadEffect(const std::string& file) {
    // The waiting preload goes too; otherwise decodeNextPreload() would load the effect again
    // after it was unloaded.
    pendingPreloads_.erase(std::remove(pendingPreloads_.begin(), pendingPreloads_.end(), file), pendingPreloads_.end());
    if (ensureMixer()) {
        auto found = chunks_.find(file);
        if (found == chunks_.end()) return;
        for (int channel = 0; channel < channels_.allocated(); ++channel) {
            // This asks the mixer and not channels_, so it also finds a replaced copy that is
            // still fading out, whose id has already been released. Such a channel must be halted
            // before its chunk is freed.
            if (Mix_GetChunk(channel) != found->second) continue;
            Mix_HaltChannel(channel);
            channels_.release(channel);
        }
        Mix_FreeChunk(found->second);
        chunks_.erase(found);
        return;
    }
    record("unloadEffect", file);
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop) {
    if (ensureMixer()) {
        Mix_Chunk* chunk = chunkFor(file);
        if (!chunk) return 0;
        // Room is made before the play, so the cap holds with the new copy included. A replaced
        // copy that is fading keeps its mixer channel for a moment, so the new one usually lands
        // on another.
        replaceOldestCopies(chunk);
        int channel = playOnFreeChannel(chunk, loop);
        if (channel < 0) {
            // Each refusal is counted but only the first is logged; choosing a backend resets the
            // count.
            if (refusedPlays_++ == 0)
                logLine("AUDIO: all %d channels are busy; %s and later effects may not play",
                        channels_.allocated(), file.c_str());
            return 0;
        }
        // The id is taken after the play has succeeded, so a refused play uses none up.
        unsigned int id = nextId();
        channels_.start(channel, id, chunk);
        return id;
    }
    unsigned int id = fileExists(file) ? nextId() : 0;
    record("playEffect", file, id, loop ? 1.f : 0.f);
    if (id != 0) {
        replaceOldestSilentCopies(file);
        silentEffects_[id] = SilentEffect{EffectState::Playing, file};
        // The first entry has the lowest id and so is the oldest. Once dropped, its id counts as
        // neither playing nor paused, even if the effect was looping.
        if (silentEffects_.size() > kMaxSilentEffects) silentEffects_.erase(silentEffects_.begin());
    }
    return id;
}

void AudioEngine::pauseEffect(unsigned int id) {
    if (ensureMixer()) {
        int channel = channels_.channelOf(id);
        if (channel < 0) return;
        if (channels_.state(channel) == EffectState::Playing) Mix_Pause(channel);
        // This also turns PausedByAll into Paused, so an effect paused by id while everything is
        // paused stays paused after resumeAllEffects().
        channels_.setState(channel, EffectState::Paused);
        return;
    }
    record("pauseEffect", std::string(), id);
    auto found = silentEffects_.find(id);
    if (found != silentEffects_.end() && found->second.state != EffectState::Stopped)
        found->second.state = EffectState::Paused;
}

void AudioEngine::resumeEffect(unsigned int id) {
    if (ensureMixer()) {
        int channel = channels_.channelOf(id);
        // Either kind of pause is lifted here. An effect resumed by id during a general pause
        // becomes Playing, and resumeAllEffects() then passes it over.
        if (channel < 0 || channels_.state(channel) == EffectState::Playing) return;
        Mix_Resume(channel);
        channels_.setState(channel, EffectState::Playing);
        return;
    }
    record("resumeEffect", std::string(), id);
    auto found = silentEffects_.find(id);
    if (found != silentEffects_.end() && found->second.state != EffectState::Stopped)
        found->second.state = EffectState::Playing;
}

void AudioEngine::stopEffect(unsigned int id) {
    if (ensureMixer()) {
        int channel = channels_.channelOf(id);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        channels_.release(channel);
        return;
    }
    record("stopEffect", std::string(), id);
    auto found = silentEffects_.find(id);
    // The entry is kept as Stopped; pauseEffect() and resumeEffect() test for that state, so a
    // finished id cannot come back to life.
    if (found != silentEffects_.end()) found->second.state = EffectState::Stopped;
}

void AudioEngine::pauseAllEffects() {
    if (ensureMixer()) {
        for (int channel = 0; channel < channels_.allocated(); ++channel) {
            if (!channels_.isLive(channel) || channels_.state(channel) != EffectState::Playing) continue;
            Mix_Pause(channel);
            // The separate state remembers who paused the effect. With A playing and B paused by
            // id, A becomes PausedByAll and B stays Paused, so resumeAllEffects() brings back A
            // alone. One Mix_Pause(-1) would lose that difference.
            channels_.setState(channel, EffectState::PausedByAll);
        }
        return;
    }
    record("pauseAllEffects");
    for (auto& entry : silentEffects_)
        if (entry.second.state == EffectState::Playing) entry.second.state = EffectState::PausedByAll;
}

void AudioEngine::resumeAllEffects() {
    if (ensureMixer()) {
        for (int channel = 0; channel < channels_.allocated(); ++channel) {
            if (!channels_.isLive(channel) || channels_.state(channel) != EffectState::PausedByAll) continue;
            Mix_Resume(channel);
            channels_.setState(channel, EffectState::Playing);
        }
        return;
    }
    record("resumeAllEffects");
    for (auto& entry : silentEffects_)
        if (entry.second.state == EffectState::PausedByAll) entry.second.state = EffectState::Playing;
}

void AudioEngine::stopAllEffects() {
    if (ensureMixer()) {
        Mix_HaltChannel(-1);
        // The mixer keeps its channels when they are halted, so the table is emptied but keeps its
        // size.
        channels_.reset(channels_.allocated());
        return;
    }
    record("stopAllEffects");
    for (auto& entry : silentEffects_) entry.second.state = EffectState::Stopped;
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampedVolume(volume);
    // Channel -1 sets the volume of all allocated channels, including those already sounding;
    // playOnFreeChannel() repeats this for channels added later.
    if (ensureMixer()) { Mix_Volume(-1, mixerVolume(effectsVolume_ * effectsLevel_)); return; }
    record("setEffectsVolume", std::string(), 0, effectsVolume_);
}

void AudioEngine::setEffectsLevel(float level) {
    effectsLevel_ = clampedVolume(level);
    if (ensureMixer()) { Mix_Volume(-1, mixerVolume(effectsVolume_ * effectsLevel_)); return; }
    record("setEffectsLevel", std::string(), 0, effectsLevel_);
}

bool AudioEngine::isEffectPlaying(unsigned int id) const {
    // A const query cannot open the device, so it looks at mixerOpen_ and does not call
    // ensureMixer(). Before the first use it searches the empty silent map and answers false.
    if (mixerOpen_) {
        int channel = channels_.channelOf(id);
        return channel >= 0 && channels_.state(channel) == EffectState::Playing;
    }
    auto found = silentEffects_.find(id);
    return found != silentEffects_.end() && found->second.state == EffectState::Playing;
}

bool AudioEngine::isEffectPaused(unsigned int id) const {
    if (mixerOpen_) {
        int channel = channels_.channelOf(id);
        // A channel that holds this id and is not Playing is paused, by id or by
        // pauseAllEffects(); a finished id has no channel and gives false.
        return channel >= 0 && channels_.state(channel) != EffectState::Playing;
    }
    auto found = silentEffects_.find(id);
    return found != silentEffects_.end() &&
           (found->second.state == EffectState::Paused || found->second.state == EffectState::PausedByAll);
}

// ---------------------------------------------------------------------------------------------
// 5. The limiter on the mixed output

void AudioEngine::startLimiter() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // limitMix() reads the buffer as signed 16-bit samples in native byte order, so another format
    // must not reach it. The fallback sets headroom_ to 1, because without the limiter nothing
    // would make up for the lower volumes.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate <= 0 || channels < 1) {
        logLine("AUDIO: the mixer runs at %d Hz, format 0x%x, %d channels; mixing without the limiter",
                rate, static_cast<unsigned int>(format), channels);
        headroom_ = 1.f;
        return;
    }
    // The gain is 1 / 0.25 = 4: a sample of 20000 is mixed as 5000 and brought back to 20000. This
    // must come before Mix_SetPostMix, after which the audio thread may use the limiter at any
    // moment.
    limiter_.configure(rate, channels, 1.f / kMixHeadroom);
    headroom_ = kMixHeadroom;
    Mix_SetPostMix(&limitMix, &limiter_);  // the audio thread uses limiter_ from here on
}

}  // namespace tw

// The engine's own record of SDL_mixer's effect channels: which effect id owns each channel and
// whether it is paused. SDL_mixer's pause marker is a tick count that reads 0 (not paused) when a
// pause lands in the first millisecond of SDL's clock, so the record, not Mix_Paused, says what
// is paused.
//
// A channel whose effect ends is free again without anyone stopping it: SDL_mixer calls
// onChannelFinished on its audio thread, which only bumps that channel's atomic finish count;
// the main thread compares the count with the one noted when the effect started. Nothing here
// calls the mixer, so the record can be read from the main thread at any time.
#pragma once

#include <atomic>   // std::atomic
#include <cstddef>  // size_t
#include <vector>   // std::vector

namespace tw {

/// State of one playing effect. PausedByAll: paused by pauseAllEffects while it played, so
/// resumeAllEffects brings it back; Paused: paused on its own, resumed only by its id.
enum class EffectState { Playing, Paused, PausedByAll, Stopped };

class EffectChannels {
public:
    /// The most channels the engine ever allocates.
    static constexpr int kMaxChannels = 128;

    /// Forgets every effect; `count` channels are allocated (0 when the mixer is closed).
    void reset(int count);
    /// More channels were allocated (count <= kMaxChannels); the existing ones keep their effects.
    void grow(int count);
    int allocated() const { return static_cast<int>(voices_.size()); }

    /// Records that effect `id`, playing `sound` (any key naming the decoded sound; not
    /// dereferenced), started on `channel`. Call right after Mix_PlayChannel returned `channel`:
    /// SDL_mixer reports the end of the channel's previous effect before it can hand the channel
    /// out again, so every later finish belongs to `id`.
    void start(int channel, unsigned int id, const void* sound);
    /// The channel was halted by the main thread (its finish is counted too; forget it now).
    void release(int channel);

    /// Channel of a live (playing or paused) effect, or -1 (unknown, finished or stopped).
    int channelOf(unsigned int id) const;
    EffectState state(int channel) const { return voices_[static_cast<size_t>(channel)].state; }
    void setState(int channel, EffectState state) { voices_[static_cast<size_t>(channel)].state = state; }
    /// True while the channel holds an effect that has neither finished nor been stopped.
    bool isLive(int channel) const;
    /// Channels holding a live effect (playing or paused).
    int inUse() const;
    /// Live effects that are not paused: what is audible now.
    int playing() const;
    /// Live effects (playing or paused) of `sound`.
    int copiesOf(const void* sound) const;
    /// Channel of the live effect of `sound` that started first, or -1 when none is live.
    int oldestCopyOf(const void* sound) const;

    /// Mix_ChannelFinished callback (SDL_mixer's audio thread, or the thread that halts).
    static void onChannelFinished(int channel);

private:
    struct Voice {
        unsigned int id = 0;         // 0: the channel holds no effect of ours
        unsigned int finishMark = 0; // finish count of the channel when `id` started
        EffectState state = EffectState::Playing;
        const void* sound = nullptr; // what it plays
        unsigned long long order = 0; // starts counted since reset: the larger, the newer
    };
    static unsigned int finishCount(int channel);

    std::vector<Voice> voices_;  // one per allocated channel
    unsigned long long starts_ = 0;
    static std::atomic<unsigned int> finishCounts_[kMaxChannels];
};

}  // namespace tw

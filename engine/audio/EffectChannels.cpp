// EffectChannels: the per-channel effect record and the finish counts written by the audio thread.
#include "engine/audio/EffectChannels.h"

#include <cassert>  // assert

namespace tw {

// One counter per possible channel, static because the callback gets no object. The counts are
// never zeroed, not even by reset; only a change since a voice's finishMark has meaning.
std::atomic<unsigned int> EffectChannels::finishCounts_[EffectChannels::kMaxChannels] = {};

void EffectChannels::onChannelFinished(int channel) {
    // The release increment pairs with the acquire load in finishCount.
    if (channel >= 0 && channel < kMaxChannels) finishCounts_[channel].fetch_add(1, std::memory_order_release);
}

unsigned int EffectChannels::finishCount(int channel) {
    return finishCounts_[channel].load(std::memory_order_acquire);
}

void EffectChannels::reset(int count) {
    voices_.clear();
    // Starting from an empty vector makes grow create every voice anew with id 0, so no channel
    // counts as live.
    starts_ = 0;
    grow(count);
}

void EffectChannels::grow(int count) {
    assert(count >= allocated() && count <= kMaxChannels);
    voices_.resize(static_cast<size_t>(count));
}

void EffectChannels::start(int channel, unsigned int id, const void* sound) {
    assert(channel >= 0 && channel < allocated() && id != 0);
    Voice& voice = voices_[static_cast<size_t>(channel)];
    voice.id = id;
    // Taken as the effect is recorded: with a count of 7 here, the voice is live while the count
    // stays 7 and over once it reads 8.
    voice.finishMark = finishCount(channel);
    voice.state = EffectState::Playing;
    voice.sound = sound;
    voice.order = ++starts_;
}

void EffectChannels::release(int channel) { voices_[static_cast<size_t>(channel)].id = 0; }

bool EffectChannels::isLive(int channel) const {
    const Voice& voice = voices_[static_cast<size_t>(channel)];
    // Equality rather than order is tested, so a counter that wraps past its maximum does no harm.
    return voice.id != 0 && finishCount(channel) == voice.finishMark;
}

int EffectChannels::channelOf(unsigned int id) const {
    if (id == 0) return -1;
    // A finished effect leaves its id in the record until the channel is reused or released, so a
    // matching id must still pass isLive.
    for (int channel = 0; channel < allocated(); ++channel)
        if (voices_[static_cast<size_t>(channel)].id == id) return isLive(channel) ? channel : -1;
    return -1;
}

int EffectChannels::inUse() const {
    int count = 0;
    for (int channel = 0; channel < allocated(); ++channel) count += isLive(channel) ? 1 : 0;
    return count;
}

int EffectChannels::playing() const {
    int count = 0;
    for (int channel = 0; channel < allocated(); ++channel)
        if (isLive(channel) && state(channel) == EffectState::Playing) ++count;
    return count;
}

int EffectChannels::copiesOf(const void* sound) const {
    int count = 0;
    for (int channel = 0; channel < allocated(); ++channel)
        if (isLive(channel) && voices_[static_cast<size_t>(channel)].sound == sound) ++count;
    return count;
}

int EffectChannels::oldestCopyOf(const void* sound) const {
    int oldest = -1;
    for (int channel = 0; channel < allocated(); ++channel) {
        const Voice& voice = voices_[static_cast<size_t>(channel)];
        if (!isLive(channel) || voice.sound != sound) continue;
        // Each start gets its own order number, so two voices never tie: of orders 5 and 9, the
        // channel with 5 wins.
        if (oldest < 0 || voice.order < voices_[static_cast<size_t>(oldest)].order) oldest = channel;
    }
    return oldest;
}

}  // namespace tw

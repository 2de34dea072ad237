// RunEventHub: ordered, re-entrant delivery of run events.
#include "run/state/RunEvents.h"

#include <algorithm>  // std::find

void RunEventHub::add(RunListener* listener) {
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
}

void RunEventHub::remove(RunListener* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

void RunEventHub::send(RunSource& run, const RunEvent& event) {
    // A listener may add or remove listeners (an overlay closing itself): walk a snapshot and
    // skip those removed meanwhile. Sends may nest (a reaction that scores sends again).
    std::vector<RunListener*> snapshot;
    snapshot.swap(sending_);
    snapshot.assign(listeners_.begin(), listeners_.end());
    for (RunListener* listener : snapshot) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
        listener->onRunEvent(run, event);
    }
    snapshot.clear();
    if (sending_.capacity() < snapshot.capacity()) sending_.swap(snapshot);
}

// RecordedInputFeed: hands a recording's input to the game again, each input before the same
// update of the run as when it was recorded, through the same door the router uses
// (RoutedInput, as a replay's input). The run's frame 0 is the director's frame count when the
// feed starts, as the recorder counts it when the run's start is taken.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint64_t

#include "shell/RunRecording.h"  // RunRecording

class RecordedInputFeed {
public:
    /// Feeds `recording` (not owned: it outlives the feed) from now on.
    void start(const RunRecording* recording);
    void stop();
    bool started() const { return recording_ != nullptr; }
    /// The updates the director made since the start: the run frame just played.
    uint64_t runFrame() const;
    /// Delivers every input recorded before the run's next update (call before each update).
    void deliverDue();

private:
    const RunRecording* recording_ = nullptr;
    size_t next_ = 0;
    uint64_t startedAfter_ = 0;
};

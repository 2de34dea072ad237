// RecordedInputFeed: a recording's input delivered at its frames.
#include "shell/RecordedInputFeed.h"

#include "engine/core/Director.h"  // frame count

void RecordedInputFeed::start(const RunRecording* recording) {
    recording_ = recording;
    next_ = 0;
    startedAfter_ = tw::Director::getInstance()->getTotalFrames();
}

void RecordedInputFeed::stop() { recording_ = nullptr; }

uint64_t RecordedInputFeed::runFrame() const { return tw::Director::getInstance()->getTotalFrames() - startedAfter_; }

void RecordedInputFeed::deliverDue() {
    if (!recording_) return;
    const uint64_t frame = runFrame();
    const std::vector<RunRecording::Input>& inputs = recording_->inputs;
    // Inputs sharing a frame all go out in one call, and the list must be in frame order. With
    // inputs at frames 3, 3 and 5, a call at frame 3 delivers the first two and stops at the
    // third.
    while (next_ < inputs.size() && inputs[next_].frame <= frame)
        tw::RoutedInput::deliver(inputs[next_++].input, tw::RoutedInput::Source::Replay);
}

// Reading a replay file and telling whether this game can play it: the bounded reader, the
// format and its check value, then the rules and the device class it was recorded under. Each
// refusal is said in one phrase that names the file, for one "REPLAY: ..." log line.
#pragma once

#include <string>  // std::string

#include "shell/RunRecording.h"  // RunRecording

/// Reads `path` (at most RunRecording::kReadCap bytes) into `out`. False with `why`: "cannot
/// read PATH: ..." or "refused PATH: ..." (truncated, damaged, not a replay, another format).
bool readReplayFile(const std::string& path, RunRecording* out, std::string* why);
/// Whether `recording`, read from `path`, was made under `rules` (rulesIdentity of this game
/// with the recorded class's search paths). False with `why` "refused PATH: it was recorded
/// under other rules (...; this game: ...)".
bool recordedUnderRules(const RunRecording& recording, const std::string& path, const std::string& rules,
                        std::string* why);

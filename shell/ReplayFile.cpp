// Reading and checking replay files.
#include "shell/ReplayFile.h"

#include "engine/io/FileRead.h"  // tw::readRegularFile

// The caller's why is written only on failure. "cannot read" means the file's text was never
// obtained; "refused" means it was read but fromText rejected it.
bool readReplayFile(const std::string& path, RunRecording* out, std::string* why) {
    std::string text, reason;
    if (tw::readRegularFile(path, RunRecording::kReadCap, &text, &reason) != tw::ReadStatus::Ok) {
        *why = "cannot read " + path + ": " + reason;
        return false;
    }
    std::string error;
    if (!RunRecording::fromText(text, out, &error)) {
        *why = "refused " + path + ": " + error;
        return false;
    }
    return true;
}

// The match is exact string equality, so any difference in the rules text refuses the recording;
// path only serves the message.
bool recordedUnderRules(const RunRecording& recording, const std::string& path, const std::string& rules,
                        std::string* why) {
    if (recording.rules == rules) return true;
    *why = "refused " + path + ": it was recorded under other rules (" + recording.rules + "; this game: " + rules + ")";
    return false;
}

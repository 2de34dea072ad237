// Fuzz target: the replay file's reader (--replay, the kept best runs, the daily ghost's file).
// Its end line's check value turns away almost every changed file at once, so the input is
// read twice: as it is, and as the body of a file whose end line is made to match, so that
// the lines behind the check (the profile, the inputs, the tracks' samples) are reached too.
// A file read back is written again and must read back the same.
#include "fuzz/FuzzTarget.h"
#include "shell/RunRecording.h"  // RunRecording, fnv1a64, hex64

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string body = fuzz::text(data, size);
    for (const std::string& text : {body, body + "end " + hex64(fnv1a64(body)) + "\n"}) {
        RunRecording read;
        std::string error;
        if (!RunRecording::fromText(text, &read, &error)) {
            if (error.empty()) fuzz::fail("a refusal without a reason");
            continue;
        }
        RunRecording again;
        const std::string written = read.toText();
        if (!RunRecording::fromText(written, &again, &error)) fuzz::fail("a file read back does not read again");
        if (again.toText() != written) fuzz::fail("a file read back is not written the same twice");
    }
    return 0;
}

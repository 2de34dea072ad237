// Fuzz target: the --input script reader and the frame-by-frame delivery of its events.
#include "engine/backend/InputScript.h"  // tw::InputScript
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    tw::InputScript script;
    std::string error;
    if (!script.parse(fuzz::text(data, size), "fuzz", &error)) return 0;
    size_t delivered = 0;
    for (uint64_t frame = 1; frame <= 1000; ++frame) {
        for (const tw::ScriptEvent& event : script.takeEventsFor(frame)) {
            event.windowPixel(tw::Size(1024.f, 768.f));
            ++delivered;
        }
    }
    if (delivered > script.events().size()) fuzz::fail("an event was delivered twice");
    return 0;
}

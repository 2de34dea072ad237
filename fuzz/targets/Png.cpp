// Fuzz target: a PNG's header and its pixels decoded into memory the caller holds, as textures
// read the pictures (header at load, pixels on first need) once the bounded reader has the
// file's bytes; the rows around the picture must stay untouched.
#include <cstring>  // std::memset
#include <vector>   // std::vector

#include "engine/render/PngFile.h"  // tw::readPngSizeFromMemory, decodePngFromMemory
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    int width = 0, height = 0;
    std::string error;
    if (!tw::readPngSizeFromMemory(data, size, width, height, error)) return 0;
    // Big pictures only cost memory here; the decoder's paths are the same for small ones.
    if (static_cast<long>(width) * height > 1L << 20) return 0;
    // A guard row of a known byte before and after the picture, and a row stride with room.
    constexpr uint8_t kGuard = 0xA5;
    const int rowBytes = 4 * width + 8;
    std::vector<uint8_t> buffer(static_cast<size_t>(rowBytes) * (height + 2), kGuard);
    tw::decodePngFromMemory(data, size, width, height, buffer.data() + rowBytes, rowBytes, error);
    for (int x = 0; x < rowBytes; ++x) {
        if (buffer[x] != kGuard || buffer[buffer.size() - 1 - x] != kGuard) __builtin_trap();  // wrote outside
    }
    return 0;
}

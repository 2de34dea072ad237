// Fuzz target: the BMFont text reader.
#include "engine/render/BitmapFontData.h"  // tw::parseBitmapFont
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    tw::BitmapFontData font;
    std::string error;
    tw::parseBitmapFont(fuzz::text(data, size), &font, &error);
    return 0;
}

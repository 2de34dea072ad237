// Fuzz target: the Core Audio Format reader and the WAV it hands to the mixer.
#include "engine/audio/CafReader.h"  // tw::readCaf, wavFromPcm
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    tw::looksLikeCaf(data, size);
    tw::PcmSound sound;
    std::string error;
    if (tw::readCaf(data, size, &sound, &error)) tw::wavFromPcm(sound);
    return 0;
}

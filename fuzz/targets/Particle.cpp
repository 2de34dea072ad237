// Fuzz target: particle settings read from a plist, then a second of emission with them.
#include "engine/io/Plist.h"               // tw::Plist::parse
#include "engine/render/ParticleEmitter.h"  // tw::ParticleSettings, ParticleEmitter
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    tw::Value root;
    std::string error;
    if (!tw::Plist::parse(fuzz::text(data, size), &root, &error)) return 0;
    const tw::ParticleSettings settings = tw::ParticleSettings::fromValueMap(root.asValueMap());
    tw::ParticleEmitter emitter;
    emitter.setup(settings, 7);
    for (int frame = 0; frame < 60; ++frame) emitter.update(1.f / 60.f, tw::Vec2(100.f, 100.f));
    return 0;
}

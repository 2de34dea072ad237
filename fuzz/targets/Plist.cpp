// Fuzz target: the property-list reader, strict and lenient, and the writer's output read back.
#include "engine/io/Plist.h"  // tw::Plist::parse, toXml
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string xml = fuzz::text(data, size);
    tw::Value strict, lenient;
    std::string error;
    const bool strictOk = tw::Plist::parse(xml, &strict, &error);
    std::vector<std::string> skipped;
    const bool lenientOk = tw::Plist::parse(xml, &lenient, &error, &skipped);
    if (strictOk && (!lenientOk || !skipped.empty())) fuzz::fail("lenient read refused what strict read took");
    if (!lenientOk) return 0;
    // What the writer makes of any value must read back.
    tw::Value again;
    if (!tw::Plist::parse(tw::Plist::toXml(lenient), &again, &error)) fuzz::fail("written plist does not read back");
    return 0;
}

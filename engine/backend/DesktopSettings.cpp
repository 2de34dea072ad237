// DesktopSettings: "desktop.plist" read and written through the plist reader and atomic writes.
#include "engine/backend/DesktopSettings.h"

#include "engine/core/Log.h"       // logLine
#include "engine/io/AtomicFile.h"  // writeFileAtomically
#include "engine/io/FileRead.h"    // readRegularFile, kProfileReadCap
#include "engine/io/Plist.h"       // Plist::parse, toXml
#include "engine/io/SettingsStore.h"  // SettingsStore::isReadOnly
#include "engine/io/Value.h"       // Value, ValueMap

namespace tw {
namespace {

// Turns the window place and letterbox flag into a property list and back. Loading starts from the
// defaults and replaces them only with values that pass their checks, so a bad file still yields
// usable settings. The four window numbers count as one unit, both when read and when written.
constexpr int kMaxSide = 16384;  // as --window accepts
constexpr int kFarAway = 1000000;

// Leaves `out` untouched when the key is absent or its value lies outside low..high. An
// out-of-range value is refused, not clamped.
bool readInt(const ValueMap& map, const char* key, int low, int high, int* out) {
    const Value& v = valueForKey(map, key);
    if (v.isNull()) return false;
    const int value = v.asInt();
    if (value < low || value > high) return false;
    *out = value;
    return true;
}

}  // namespace

std::string DesktopSettings::pathIn(const std::string& folder) {
    if (folder.empty()) return "desktop.plist";
    return folder.back() == '/' ? folder + "desktop.plist" : folder + "/desktop.plist";
}

DesktopSettings DesktopSettings::load(const std::string& path) {
    DesktopSettings settings;
    std::string xml, error;
    // Only a regular file of bounded size: a FIFO or a link to a device is no window setting.
    const ReadStatus status = readRegularFile(path, kProfileReadCap, &xml, &error);
    // A missing file returns before the log call, so it passes silently.
    if (status == ReadStatus::Missing) return settings;
    Value root;
    if (status != ReadStatus::Ok || !Plist::parse(xml, &root, &error) || !root.isDict()) {
        logLine("WINDOW: %s is unreadable (%s); using the default window", path.c_str(),
                error.empty() ? "not a dictionary" : error.c_str());
        return settings;
    }
    const ValueMap& map = root.asValueMap();
    settings.letterbox = valueForKey(map, "letterbox").asBool();
    WindowRect r;
    // The && chain stops at the first bad number and may leave `r` half filled, hence the copy
    // only after all four pass. With windowWidth 0, below the minimum of 1, hasWindow is false and
    // `window` keeps its zeros, while letterbox stays as read.
    settings.hasWindow = readInt(map, "windowX", -kFarAway, kFarAway, &r.x) &&
                         readInt(map, "windowY", -kFarAway, kFarAway, &r.y) &&
                         readInt(map, "windowWidth", 1, kMaxSide, &r.w) &&
                         readInt(map, "windowHeight", 1, kMaxSide, &r.h);
    if (settings.hasWindow) settings.window = r;
    return settings;
}

bool DesktopSettings::save(const std::string& path) const {
    // The copy that does not own the profile (it plays read-only) writes nothing beside it.
    if (SettingsStore::getInstance().isReadOnly()) {
        logInfo("WINDOW: %s not written: this copy plays without saving", path.c_str());
        return false;
    }
    ValueMap map;
    map["letterbox"] = Value(letterbox);
    if (hasWindow) {
        map["windowX"] = Value(window.x);
        map["windowY"] = Value(window.y);
        map["windowWidth"] = Value(window.w);
        map["windowHeight"] = Value(window.h);
    }
    std::string error;
    if (!writeFileAtomically(path, Plist::toXml(Value(map)), &error)) {
        logLine("WINDOW: cannot save %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace tw

// DesktopSettings: "desktop.plist" read and written through the plist reader and atomic writes;
// the process's live copy and its observers.
#include "engine/io/DesktopSettings.h"

#include <cassert>  // assert

#include "engine/core/Log.h"         // logLine, logInfo
#include "engine/input/Controls.h"   // Controls::canBeChosen, default keys
#include "engine/io/AtomicFile.h"    // writeFileAtomically
#include "engine/io/FileRead.h"      // readRegularFile, kProfileReadCap
#include "engine/io/Plist.h"         // Plist::parse, toXml
#include "engine/io/SettingsStore.h" // SettingsStore (the old fullscreen flag, isReadOnly)
#include "engine/io/Value.h"         // Value, ValueMap

namespace tw {
namespace {

// Turns a property list file into a DesktopSettings and back, and holds the one live copy the
// process works with. Reading starts from the defaults and replaces a value only when the file's
// entry passes its check, so a missing or damaged file still yields a complete set. A change to
// the live copy runs in a fixed order: edit, save, then observers. During scratch the player's own
// choices wait in saved_ and save() writes nothing; only the window's place still reaches the
// file. An empty path_ also turns saving off.
constexpr int kMaxSide = 16384;  // as --window accepts
// Window positions may be negative, so this limit is applied on both sides of zero.
constexpr int kFarAway = 1000000;
constexpr const char* kOldFullscreenKey = "fullscreen";  // the profile's key in older games

// Writes *out only on success, so the caller's preset value survives a null entry or a number
// outside low to high (both ends are allowed).
bool readInt(const ValueMap& map, const char* key, int low, int high, int* out) {
    const Value& v = valueForKey(map, key);
    if (v.isNull()) return false;
    const int value = v.asInt();
    if (value < low || value > high) return false;
    *out = value;
    return true;
}

// An entry that is not a number, or lies outside 0-100, counts as full volume and is not clamped:
// 101 gives 100, but so does -5. A valid number is rounded to a step, so 47 becomes 50.
int readVolume(const ValueMap& map, const char* key) {
    int percent = 100;
    if (!valueForKey(map, key).isNumber() || !readInt(map, key, 0, 100, &percent)) return 100;
    return DesktopSettings::stepVolume(percent);
}

}  // namespace

// save() writes these words and load() compares with "toggle" literally, taking anything else as
// hold. Changing the word here alone would turn a saved toggle into hold at the next start.
const char* thrustModeName(ThrustMode mode) { return mode == ThrustMode::Toggle ? "toggle" : "hold"; }

DesktopSettings::DesktopSettings() { resetChoices(); }

// The constructor relies on this to fill in the key names, which have no initializer of their own.
// hasWindow and window must stay untouched here.
void DesktopSettings::resetChoices() {
    musicVolume = effectsVolume = 100;
    thrustMode = ThrustMode::Hold;
    thrustKey = Controls::kDefaultThrustKey;
    pauseKey = Controls::kDefaultPauseKey;
    fullscreen = false;
    letterbox = false;
    ghost = true;
}

// Adding half a step before the integer division rounds to the nearest step, halves upwards: 44
// gives 49 / 10 * 10 = 40, and 45 gives 50 / 10 * 10 = 50. The ends are handled first, so the
// division sees only 1 to 99.
int DesktopSettings::stepVolume(int percent) {
    if (percent <= 0) return 0;
    if (percent >= 100) return 100;
    return (percent + kVolumeStep / 2) / kVolumeStep * kVolumeStep;
}

std::string DesktopSettings::pathIn(const std::string& folder) {
    if (folder.empty()) return "desktop.plist";
    return folder.back() == '/' ? folder + "desktop.plist" : folder + "/desktop.plist";
}

DesktopSettings DesktopSettings::load(const std::string& path, bool* hasFullscreen) {
    DesktopSettings settings;
    if (hasFullscreen) *hasFullscreen = false;
    std::string xml, error;
    // Only a regular file of bounded size: a FIFO or a link to a device is no window setting.
    const ReadStatus status = readRegularFile(path, kProfileReadCap, &xml, &error);
    // A missing file is normal, as on a first start, so it is not logged.
    if (status == ReadStatus::Missing) return settings;
    Value root;
    // The order matters: the text is parsed only after a complete read, and root is examined only
    // after a successful parse. If error is still empty in the log line, the root had the wrong
    // type.
    if (status != ReadStatus::Ok || !Plist::parse(xml, &root, &error) || !root.isDict()) {
        logLine("WINDOW: %s is unreadable (%s); using the default settings", path.c_str(),
                error.empty() ? "not a dictionary" : error.c_str());
        return settings;
    }
    const ValueMap& map = root.asValueMap();
    settings.musicVolume = readVolume(map, "musicVolume");
    settings.effectsVolume = readVolume(map, "effectsVolume");
    if (valueForKey(map, "thrustMode").asString() == "toggle") settings.thrustMode = ThrustMode::Toggle;
    const std::string thrustKey = valueForKey(map, "thrustKey").asString();
    const std::string pauseKey = valueForKey(map, "pauseKey").asString();
    // The two keys are judged as a pair, with the default standing in for a missing one. If the
    // file names only a thrust key "P" while the pause default is "P", the pair clashes and both
    // defaults stay.
    if (!thrustKey.empty() || !pauseKey.empty()) {
        const std::string thrust = thrustKey.empty() ? settings.thrustKey : thrustKey;
        const std::string pause = pauseKey.empty() ? settings.pauseKey : pauseKey;
        if (Controls::canBeChosen(thrust) && Controls::canBeChosen(pause) && thrust != pause) {
            settings.thrustKey = thrust;
            settings.pauseKey = pause;
        } else {
            logLine("WINDOW: %s names unusable keys (thrust \"%s\", pause \"%s\"); using %s and %s", path.c_str(),
                    thrust.c_str(), pause.c_str(), settings.thrustKey.c_str(), settings.pauseKey.c_str());
        }
    }
    const Value& fullscreen = valueForKey(map, "fullscreen");
    // Presence is reported apart from the value: an explicit false must also keep
    // DesktopPreferences::load() from falling back to the profile's old flag.
    if (!fullscreen.isNull()) {
        settings.fullscreen = fullscreen.asBool();
        if (hasFullscreen) *hasFullscreen = true;
    }
    settings.letterbox = valueForKey(map, "letterbox").asBool();
    const Value& ghost = valueForKey(map, "ghost");
    if (ghost.type() == Value::Type::Bool) settings.ghost = ghost.asBool();  // else the default: on
    WindowRect r;
    // All four numbers must pass or no place is remembered. They are read into r first, so a
    // half-read rectangle never reaches settings.window.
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
    // The file is rebuilt from the fields alone, so an entry that has no field here is not carried
    // over from the old file.
    ValueMap map;
    map["musicVolume"] = Value(musicVolume);
    map["effectsVolume"] = Value(effectsVolume);
    map["thrustMode"] = Value(std::string(thrustModeName(thrustMode)));
    map["thrustKey"] = Value(thrustKey);
    map["pauseKey"] = Value(pauseKey);
    map["fullscreen"] = Value(fullscreen);
    map["letterbox"] = Value(letterbox);
    map["ghost"] = Value(ghost);
    // Without a remembered place the four entries are left out, and the next load() then finds
    // hasWindow false again.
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

// ---- The live copy ---------------------------------------------------------------------------

DesktopPreferences& DesktopPreferences::getInstance() {
    static DesktopPreferences instance;
    return instance;
}

void DesktopPreferences::load(const std::string& folder) {
    // The path is kept even when no file exists yet, so the first saved change creates it.
    // Observers are not told about a load.
    path_ = DesktopSettings::pathIn(folder);
    bool hasFullscreen = false;
    settings_ = DesktopSettings::load(path_, &hasFullscreen);
    if (!hasFullscreen) settings_.fullscreen = SettingsStore::getInstance().getBool(kOldFullscreenKey);
}

// Observers run last, when the edit is complete and any write has been tried. A failed save does
// not undo the edit or keep it from them.
void DesktopPreferences::change(const std::function<void(DesktopSettings&)>& edit) {
    edit(settings_);
    save();
    tellObservers();
}

bool DesktopPreferences::sameChoices(const DesktopSettings& a, const DesktopSettings& b) {
    return a.musicVolume == b.musicVolume && a.effectsVolume == b.effectsVolume && a.thrustMode == b.thrustMode &&
           a.thrustKey == b.thrustKey && a.pauseKey == b.pauseKey && a.fullscreen == b.fullscreen &&
           a.letterbox == b.letterbox;
}

void DesktopPreferences::tellObservers() const {
    // A copy: an observer may add or remove observers.
    const std::vector<std::pair<int, Observer>> observers = observers_;
    // Each observer gets the member itself, not a snapshot: if one of them calls change(), those
    // after it in this round already see the newer settings.
    for (const auto& entry : observers) entry.second(settings_);
}

void DesktopPreferences::rememberWindow(const WindowRect& place) {
    settings_.hasWindow = true;
    settings_.window = place;
    // In scratch the place goes into both copies. endScratch() overwrites settings_ with saved_,
    // which would otherwise bring back the old place, and writing saved_ keeps the scratch choices
    // out of the file.
    if (scratch_) {
        saved_.hasWindow = true;
        saved_.window = place;
        if (!path_.empty()) saved_.save(path_);
        return;
    }
    save();
}

// Must be called before the first temporary change, because whatever settings_ holds now is what
// endScratch() restores.
void DesktopPreferences::beginScratch() {
    assert(!scratch_ && "desktop preferences: scratch already begun");
    saved_ = settings_;
    scratch_ = true;
}

void DesktopPreferences::endScratch() {
    assert(scratch_ && "desktop preferences: no scratch to end");
    // Cleared before the observers are told, so a change() made by one of them is saved again.
    scratch_ = false;
    // Compared before the copy below, after which the two would be equal. Nothing needs saving
    // here, since the scratch choices were never written.
    const bool changed = !sameChoices(settings_, saved_);
    settings_ = saved_;
    if (changed) tellObservers();
}

// Ids start at 1 and only count up, so the id of a removed observer is not given out again.
int DesktopPreferences::addObserver(Observer observer) {
    observers_.emplace_back(nextObserver_, std::move(observer));
    return nextObserver_++;
}

// An unknown or already removed id is ignored.
void DesktopPreferences::removeObserver(int id) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it)
        if (it->first == id) {
            observers_.erase(it);
            return;
        }
}

// nextObserver_ keeps counting, so an id from before the reset cannot remove an observer
// registered after it.
void DesktopPreferences::reset() {
    settings_ = DesktopSettings();
    path_.clear();
    observers_.clear();
    scratch_ = false;
}

// Both conditions belong here, so callers need not test them: scratch play is not written, and
// without a load() there is no file to write to.
void DesktopPreferences::save() const {
    if (!scratch_ && !path_.empty()) settings_.save(path_);
}

}  // namespace tw

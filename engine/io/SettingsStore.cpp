// Settings store: lazy load with corrupt-file quarantine, typed access, atomic flush, the
// profile lock and the read-only mode of a profile that must not be overwritten.
#include "engine/io/SettingsStore.h"

#include <cassert>       // assert
#include <charconv>      // std::from_chars
#include <cmath>         // std::isfinite, std::floor
#include <cstdio>        // std::snprintf
#include <system_error>  // std::errc
#include <vector>        // std::vector

#include "engine/core/Log.h"         // tw::logLine
#include "engine/io/AtomicFile.h"  // writeFileAtomically, keepFileAside, keepCopyAside
#include "engine/io/FileRead.h"    // readRegularFile
#include "engine/io/FileUtils.h"   // FileUtils::getWritablePath
#include "engine/io/Plist.h"       // Plist::parse, Plist::toXml

namespace tw {

namespace {

const char kFileName[] = "settings.plist";
constexpr size_t kSkippedLinesShown = 10;  // a file of garbage entries does not flood the log

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

SettingsStore::SettingsStore(const std::string& directory) : directory_(directory) {}

void SettingsStore::setDirectory(const std::string& directory) {
    if (loaded_) flushIfDirty();
    lock_.release();
    directory_ = directory;
    values_.clear();
    loaded_ = false;
    dirty_ = false;
    readOnlyReason_.clear();
    loadedXml_.clear();
}

std::string SettingsStore::directory() const {
    if (directory_.empty()) return FileUtils::getInstance().getWritablePath();
    return directory_.back() == '/' ? directory_ : directory_ + "/";
}

std::string SettingsStore::filePath() const { return directory() + kFileName; }

void SettingsStore::setReadOnly(const std::string& reason) {
    if (readOnlyReason_.empty()) readOnlyReason_ = reason;
}

bool SettingsStore::lockProfile(const std::vector<std::string>& otherFiles) {
    std::string error;
    switch (lock_.acquire(directory(), &error)) {
        case ProfileLock::Result::Acquired:
            // No other copy writes here now: temporary files are leftovers of a crash.
            removeStaleTempFiles(filePath());
            for (const std::string& name : otherFiles) removeStaleTempFiles(directory() + name);
            return true;
        case ProfileLock::Result::HeldElsewhere:
            setReadOnly("another copy of Thrustwick is using this profile");
            logLine("SETTINGS: another copy of Thrustwick is using the profile in %s; this copy plays "
                    "without saving (its progress will not be kept)", directory().c_str());
            return false;
        case ProfileLock::Result::Failed:
            // A folder where the lock file cannot be made cannot take the profile either: the
            // failed saves say so to the player. Here it is only worth a verbose line.
            logInfo("SETTINGS: %s; playing on without the profile lock", error.c_str());
            return false;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Loading

void SettingsStore::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    load();
}

void SettingsStore::load() {
    const std::string path = filePath();
    std::string xml, reason;
    // A link is followed to read (a player may keep the profile elsewhere) but only to a regular
    // file; a save replaces the link itself, never writing through it.
    switch (readRegularFile(path, kProfileReadCap, &xml, &reason)) {
        case ReadStatus::Ok: break;
        case ReadStatus::Missing:
            logInfo("SETTINGS: no settings file at %s yet; using defaults", path.c_str());
            return;
        case ReadStatus::NoPermission:
            // The player's progress is there, out of reach: never replace it with defaults.
            setReadOnly("the settings file cannot be read");
            logLine("SETTINGS: cannot read %s (%s); it is left as it is, and this session plays from "
                    "defaults without saving", path.c_str(), reason.c_str());
            return;
        default:
            keepCorruptFileAside("cannot read it (" + reason + ")");
            return;
    }
    Value root;
    std::string error;
    std::vector<std::string> skipped;
    if (!Plist::parse(xml, &root, &error, &skipped)) {
        keepCorruptFileAside("cannot parse it (" + error + ")");
        return;
    }
    if (!root.isDict()) {
        keepCorruptFileAside("it does not hold a dictionary");
        return;
    }
    values_ = std::move(*root.mapPtr());
    loadedXml_ = std::move(xml);
    for (std::string& entry : skipped) entry = "skipped " + entry;
    reportProblems(skipped, "entries skipped");
    if (skipped.empty()) logInfo("SETTINGS: loaded %s (%zu values)", path.c_str(), values_.size());
    repairValues();
}

// One line per problem (the first few), then one line saying where the original is kept: the
// next flush rewrites the file without the problems, so the copy is the only trace of them.
void SettingsStore::reportProblems(const std::vector<std::string>& problems, const char* what) {
    if (problems.empty()) return;
    const std::string path = filePath();
    for (size_t i = 0; i < problems.size() && i < kSkippedLinesShown; ++i)
        logLine("SETTINGS: %s: %s", path.c_str(), problems[i].c_str());
    if (isReadOnly() || loadedXml_.empty()) {  // the copy that owns the profile keeps the original
        logLine("SETTINGS: loaded %s (%zu values, %zu %s)", path.c_str(), values_.size(), problems.size(), what);
        return;
    }
    std::string error;
    const std::string copy = keepCopyAside(path, loadedXml_, &error);
    if (!copy.empty()) loadedXml_.clear();  // kept once
    logLine("SETTINGS: loaded %s (%zu values, %zu %s); %s%s", path.c_str(), values_.size(), problems.size(), what,
            copy.empty() ? "could not keep a copy of the original: " : "the original is kept as ",
            copy.empty() ? error.c_str() : copy.c_str());
}

// ---------------------------------------------------------------------------------------------
// Values out of their range

namespace {

// The value as the file holds it, for a log line.
std::string describe(const Value& value) {
    switch (value.type()) {
        case Value::Type::Integer: return "the integer " + std::to_string(value.asInt64());
        case Value::Type::Real: {
            char text[40];
            std::snprintf(text, sizeof text, "the real %.17g", value.asDouble());
            return text;
        }
        case Value::Type::String: {
            const std::string& text = value.asString();
            return "the string \"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "\"";
        }
        case Value::Type::Bool: return value.asBool() ? "true" : "false";
        case Value::Type::Array: return "an array";
        case Value::Type::Dict: return "a dictionary";
        default: return "nothing";
    }
}

// Whether a real or a string stands for exactly one whole number of the range.
bool isExactlyInRange(const Value& value, int min, int max) {
    if (value.type() == Value::Type::Real) {
        const double d = value.asDouble();
        return std::isfinite(d) && std::floor(d) == d && d >= min && d <= max;
    }
    if (value.type() != Value::Type::String) return false;
    const std::string& text = value.asString();
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= min && number <= max;
}

}  // namespace

void SettingsStore::repairValues() {
    std::vector<std::string> repairs;
    for (const IntRange& range : intRanges_) {
        auto it = values_.find(range.key);
        if (it == values_.end()) continue;
        const Value& value = it->second;
        const std::string rangeText = std::to_string(range.min) + " to " + std::to_string(range.max);
        if (value.type() == Value::Type::Integer) {
            const int64_t v = value.asInt64();
            if (v >= range.min && v <= range.max) continue;
            const int clamped = v < range.min ? range.min : range.max;
            repairs.push_back(range.key + " = " + describe(value) + " is outside " + rangeText + "; using " +
                              std::to_string(clamped));
            it->second = Value(clamped);
        } else {
            if (isExactlyInRange(value, range.min, range.max)) continue;
            repairs.push_back(range.key + " = " + describe(value) + " is not a whole number from " + rangeText +
                              "; it is left out");
            values_.erase(it);
        }
    }
    if (repairs.empty()) return;
    dirty_ = true;
    reportProblems(repairs, "values repaired");
}

void SettingsStore::setIntRanges(std::vector<IntRange> ranges) {
    intRanges_ = std::move(ranges);
    if (loaded_) repairValues();
}

void SettingsStore::keepCorruptFileAside(const std::string& reason) {
    const std::string path = filePath();
    values_.clear();
    if (isReadOnly()) {  // never moves what the copy that owns the profile is using
        logLine("SETTINGS: %s: %s; using defaults", path.c_str(), reason.c_str());
        return;
    }
    std::string error;
    std::string aside = keepFileAside(path, &error);
    if (!aside.empty()) {
        logLine("SETTINGS: %s: %s; kept it as %s and using defaults", path.c_str(), reason.c_str(),
                aside.c_str());
        return;
    }
    // Could not move it: the next flush replaces it, the only way forward for a file that
    // cannot be read.
    logLine("SETTINGS: %s: %s; could not keep it aside (%s); using defaults", path.c_str(),
            reason.c_str(), error.c_str());
}

// ---------------------------------------------------------------------------------------------
// Typed access

bool SettingsStore::getBool(const std::string& key, bool defaultValue) {
    ensureLoaded();
    return valueForKey(values_, key).asBool(defaultValue);
}

int SettingsStore::getInt(const std::string& key, int defaultValue) {
    ensureLoaded();
    return valueForKey(values_, key).asInt(defaultValue);
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    return valueForKey(values_, key).asString(defaultValue);
}

bool SettingsStore::hasKey(const std::string& key) {
    ensureLoaded();
    return values_.count(key) != 0;
}

void SettingsStore::set(const std::string& key, Value value) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

const ValueMap& SettingsStore::values() {
    ensureLoaded();
    return values_;
}

void SettingsStore::replaceValues(ValueMap values) {
    ensureLoaded();
    values_ = std::move(values);
    dirty_ = true;
    repairValues();
}

void SettingsStore::setBool(const std::string& key, bool value) { set(key, Value(value)); }
void SettingsStore::setInt(const std::string& key, int value) { set(key, Value(value)); }
void SettingsStore::setString(const std::string& key, const std::string& value) { set(key, Value(value)); }

// ---------------------------------------------------------------------------------------------
// Writing

bool SettingsStore::flush() {
    ensureLoaded();
    if (scratch_) return true;  // scratch values are never written; the player's were at the start
    if (isReadOnly()) return false;  // said once when the store became read-only
    std::string error;
    if (!writeFileAtomically(filePath(), Plist::toXml(Value(values_)), &error, stopAfterTempFile_)) {
        if (!stopAfterTempFile_) {
            logLine("SETTINGS: %s", error.c_str());
            writeFailed_ = true;
        }
        return false;
    }
    if (!error.empty()) logLine("SETTINGS: %s", error.c_str());  // written; durability in doubt
    dirty_ = false;
    loadedXml_.clear();  // the file on disk is no longer the one loaded
    return true;
}

void SettingsStore::beginScratch() {
    assert(!scratch_ && "scratch mode does not nest");
    flushIfDirty();
    scratchSavedDirty_ = dirty_;  // still dirty: the write failed (or the store is read-only)
    scratchSaved_ = values_;
    scratch_ = true;
}

void SettingsStore::endScratch() {
    assert(scratch_ && "endScratch without beginScratch");
    scratch_ = false;
    values_ = std::move(scratchSaved_);
    scratchSaved_.clear();
    dirty_ = scratchSavedDirty_;
}

bool SettingsStore::flushIfDirty() {
    if (!dirty_) return true;
    return flush();
}

}  // namespace tw

// Settings store: lazy load with corrupt-file quarantine, typed access, atomic flush.
#include "engine/io/SettingsStore.h"

#include <sys/stat.h>  // stat

#include <cstdio>    // std::remove
#include <fstream>   // std::ifstream
#include <iterator>  // std::istreambuf_iterator

#include "engine/core/Log.h"         // tw::logLine
#include "engine/io/AtomicFile.h"  // writeFileAtomically, keepFileAside
#include "engine/io/FileUtils.h"  // FileUtils::getWritablePath, joinPath
#include "engine/io/Plist.h"      // Plist::parse, Plist::toXml

namespace tw {

namespace {

const char kFileName[] = "settings.plist";

bool pathExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

SettingsStore::SettingsStore(const std::string& directory) : directory_(directory) {}

void SettingsStore::setDirectory(const std::string& directory) {
    if (loaded_) flushIfDirty();
    directory_ = directory;
    values_.clear();
    loaded_ = false;
    dirty_ = false;
}

std::string SettingsStore::directory() const {
    if (directory_.empty()) return FileUtils::getInstance().getWritablePath();
    return directory_.back() == '/' ? directory_ : directory_ + "/";
}

std::string SettingsStore::filePath() const { return directory() + kFileName; }

// ---------------------------------------------------------------------------------------------
// Loading

void SettingsStore::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    load();
}

void SettingsStore::load() {
    const std::string path = filePath();
    std::remove((path + atomicTempSuffix()).c_str());  // a temp file left by a crash is never the truth
    if (!pathExists(path)) {
        logInfo("SETTINGS: no settings file at %s yet; using defaults", path.c_str());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string xml;
    if (in) xml.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        keepCorruptFileAside("cannot read it");
        return;
    }
    Value root;
    std::string error;
    if (!Plist::parse(xml, &root, &error)) {
        keepCorruptFileAside("cannot parse it (" + error + ")");
        return;
    }
    if (!root.isDict()) {
        keepCorruptFileAside("it does not hold a dictionary");
        return;
    }
    values_ = std::move(*root.mapPtr());
    logInfo("SETTINGS: loaded %s (%zu values)", path.c_str(), values_.size());
}

void SettingsStore::keepCorruptFileAside(const std::string& reason) {
    const std::string path = filePath();
    values_.clear();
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

void SettingsStore::setBool(const std::string& key, bool value) { set(key, Value(value)); }
void SettingsStore::setInt(const std::string& key, int value) { set(key, Value(value)); }
void SettingsStore::setString(const std::string& key, const std::string& value) { set(key, Value(value)); }

// ---------------------------------------------------------------------------------------------
// Writing

bool SettingsStore::flush() {
    ensureLoaded();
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
    return true;
}

bool SettingsStore::flushIfDirty() {
    if (!dirty_) return true;
    return flush();
}

}  // namespace tw

// Settings store: lazy load with corrupt-file quarantine, typed access, atomic flush.
#include "engine/io/SettingsStore.h"

#include <fcntl.h>     // open, O_* flags
#include <sys/stat.h>  // stat
#include <unistd.h>    // write, fsync, close

#include <cerrno>      // errno
#include <cstdio>      // std::rename, std::remove
#include <cstring>     // std::strerror
#include <filesystem>  // std::filesystem::create_directories
#include <fstream>     // std::ifstream
#include <iterator>    // std::istreambuf_iterator

#include "engine/core/Log.h"        // tw::logLine
#include "engine/io/FileUtils.h"  // FileUtils::getWritablePath, joinPath
#include "engine/io/Plist.h"      // Plist::parse, Plist::toXml

namespace tw {

namespace {

const char kFileName[] = "settings.plist";
const char kTempSuffix[] = ".tmp";

bool pathExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Writes all of `bytes` to a new file at `path` and syncs it to the disk.
bool writeAndSync(const std::string& path, const std::string& bytes, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) { *error = std::strerror(errno); return false; }
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) { *error = std::strerror(errno); ::close(fd); return false; }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) { *error = std::strerror(errno); ::close(fd); return false; }
    if (::close(fd) != 0) { *error = std::strerror(errno); return false; }
    return true;
}

// Makes a rename inside `directory` durable.
bool syncDirectory(const std::string& directory, std::string* error) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) { *error = std::strerror(errno); return false; }
    bool ok = ::fsync(fd) == 0;
    if (!ok) *error = std::strerror(errno);
    ::close(fd);
    return ok;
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
    std::remove((path + kTempSuffix).c_str());  // a temp file left by a crash is never the truth
    if (!pathExists(path)) {
        logLine("SETTINGS: no settings file at %s yet; using defaults", path.c_str());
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
    logLine("SETTINGS: loaded %s (%zu values)", path.c_str(), values_.size());
}

void SettingsStore::keepCorruptFileAside(const std::string& reason) {
    const std::string path = filePath();
    std::string aside;
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (!pathExists(candidate)) { aside = candidate; break; }
    }
    values_.clear();
    if (!aside.empty() && std::rename(path.c_str(), aside.c_str()) == 0) {
        logLine("SETTINGS: %s: %s; kept it as %s and using defaults", path.c_str(), reason.c_str(),
                aside.c_str());
        return;
    }
    // Could not move it: still never overwrite it with defaults unasked; the next flush will
    // replace it, which is the only way forward for a file nobody can read.
    logLine("SETTINGS: %s: %s; could not keep it aside (%s); using defaults", path.c_str(),
            reason.c_str(), std::strerror(errno));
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
    const std::string folder = directory();
    const std::string path = filePath();
    const std::string tempPath = path + kTempSuffix;
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError) {
        logLine("SETTINGS: cannot create folder %s: %s", folder.c_str(), folderError.message().c_str());
        return false;
    }
    std::string error;
    if (!writeAndSync(tempPath, Plist::toXml(Value(values_)), &error)) {
        logLine("SETTINGS: cannot write %s: %s", tempPath.c_str(), error.c_str());
        std::remove(tempPath.c_str());
        return false;
    }
    if (stopAfterTempFile_) return false;
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        logLine("SETTINGS: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        std::remove(tempPath.c_str());
        return false;
    }
    if (!syncDirectory(folder, &error)) {
        // The new file is in place; only its durability across power loss is in doubt.
        logLine("SETTINGS: cannot sync folder %s: %s", folder.c_str(), error.c_str());
    }
    dirty_ = false;
    return true;
}

bool SettingsStore::flushIfDirty() {
    if (!dirty_) return true;
    return flush();
}

}  // namespace tw

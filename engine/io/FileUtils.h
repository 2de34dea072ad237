// Finds resource files over an ordered list of search directories and reads them; also knows the
// writable folder where the player's profile and local records live.
#pragma once

#include <cstdint>        // uint8_t
#include <string>         // std::string
#include <unordered_map>  // lookup cache
#include <vector>         // std::vector

#include "engine/io/FileRead.h"  // kResourceReadCap

namespace tw {

/// Process-wide file lookup. Main thread only.
///
/// A resource name is a relative path such as "gamePhysics.plist" or "sub/x.png". It is looked
/// for in each search directory in order (the first directory holding the file wins), then in
/// the resource root itself. Names that could leave the search directories (a ".." segment, a
/// backslash, a NUL) are refused. An absolute name ("/..." ) is code-made and is used as it is.
class FileUtils {
public:
    static FileUtils& getInstance();

    /// Folder that relative search directories are taken from (the packaged "resources"
    /// folder). Default: the current directory. Clears the lookup cache.
    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    /// Replaces the search directories ("Images/HD", ...; relative to the resource root, or
    /// absolute). Clears the lookup cache.
    void setSearchPaths(const std::vector<std::string>& directories);
    /// Appends one directory at the end of the search order.
    void addSearchPath(const std::string& directory);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// Absolute path of an existing file, or empty with one "FILE: ..." log line.
    std::string fullPathForFilename(const std::string& name);
    /// The same look-up without logging (for callers that report the failure themselves).
    std::string resolvePath(const std::string& name);
    bool isFileExist(const std::string& name) { return !resolvePath(name).empty(); }

    /// Whole file contents; false (and one log line) when the file is missing, unreadable or
    /// larger than `maxBytes` (one of the caps in FileRead.h for its kind).
    bool readFile(const std::string& name, std::string* contents, size_t maxBytes = kResourceReadCap);
    /// Whole file as text, empty on failure (logged).
    std::string getStringFromFile(const std::string& name);
    /// Whole file as bytes, empty on failure (logged).
    std::vector<uint8_t> getDataFromFile(const std::string& name, size_t maxBytes = kResourceReadCap);

    /// The player's data folder (profile, local records), always ending in '/'. Default: the
    /// platform's per-user folder for Thrustwick (created on first request). On a Linux desktop
    /// it must lie under the home folder: an XDG_DATA_HOME that is empty, relative or outside
    /// home, or an SDL answer outside home, gives ~/.local/share/Thrustwick/Thrustwick/ instead (one log line).
    void setWritablePath(const std::string& directory);
    std::string getWritablePath();

    /// True when `name` may be looked up (no "..", no backslash, no NUL, not empty).
    static bool isSafeResourceName(const std::string& name);

private:
    FileUtils();
    std::string lookUp(const std::string& name) const;
    std::string rootedDirectory(const std::string& directory) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::unordered_map<std::string, std::string> cache_;  // name -> full path (hits only)
};

/// True for an existing regular file (follows links).
bool isRegularFile(const std::string& path);
/// Joins a directory and a name with exactly one '/'.
std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace tw

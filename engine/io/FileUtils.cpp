// Resource lookup over the search directories, whole-file reads, and the writable folder.
#include "engine/io/FileUtils.h"

#include <SDL.h>  // SDL_GetPrefPath, SDL_free

#include <pwd.h>       // getpwuid
#include <sys/stat.h>  // stat, S_ISREG
#include <unistd.h>    // getcwd, getuid

#include <cstdlib>     // std::getenv
#include <filesystem>  // std::filesystem::weakly_canonical

#include "engine/core/Log.h"     // tw::logLine
#include "engine/io/AtomicFile.h"  // makePrivateDirectories
#include "engine/io/FileRead.h"    // readRegularFile, kResourceReadCap

namespace tw {

namespace {

// Finds resource files by name and settles which folder the program may write to. A relative name
// is tried in each search directory in order and then in the resource root; hits are cached, and a
// change to the root or the directories empties the cache. Reads go through that lookup and then
// through the size-capped reader. The writable folder is worked out on first request, from SDL's
// answer if it passes the checks here, else from a folder under home, else from the current
// directory, and is then kept.
std::string currentDirectory() {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) return buffer;
    return ".";
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// An empty directory becomes "/", the root; use withTrailingSlashOf() where empty means "none".
std::string withTrailingSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}
// Keeps empty as empty, so that a path that could not be resolved does not turn into the
// file-system root.
std::string withTrailingSlashOf(const std::string& directory) {
    return directory.empty() ? directory : withTrailingSlash(directory);
}

// The user's home folder: $HOME when absolute, else the password database's entry.
std::string homeFolder() {
    // A relative HOME is passed over, since it would mean a different folder after each change of
    // directory. The result is an absolute path or empty.
    const char* home = std::getenv("HOME");
    if (home && isAbsolute(home)) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir && isAbsolute(entry->pw_dir) ? entry->pw_dir : std::string();
}

#if defined(__linux__) && !defined(__ANDROID__)
constexpr bool kDataLivesUnderHome = true;
#else
constexpr bool kDataLivesUnderHome = false;  // Android's and other systems' folders are elsewhere
#endif

// `path` as the file system will follow it: the links of the part that exists resolved, and
// "." steps gone. Empty for a relative path, one with a ".." step (the text would say "under
// home" while the folder is not; and a ".." after a link is not where the text seems to lead),
// or one that cannot be resolved.
std::string resolvedFolder(const std::string& path) {
    if (!isAbsolute(path)) return std::string();
    for (const std::filesystem::path& step : std::filesystem::path(path))
        if (step == "..") return std::string();
    // With an error_code the call reports failure through it and does not throw. The folder need
    // not exist yet.
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::string() : resolved.string();
}

// Both paths are resolved first, so a home reached through a link still matches. The closing
// slashes make the prefix test stop at whole names: "/home/u/" is no prefix of "/home/u2/". Home
// itself counts as under home. A home of just "/" is rejected by the size test, because every
// absolute path would lie under it.
bool isUnderHome(const std::string& path) {
    std::error_code error;
    const std::string home = withTrailingSlashOf(std::filesystem::weakly_canonical(homeFolder(), error).string());
    const std::string resolved = withTrailingSlashOf(resolvedFolder(path));
    return !error && !resolved.empty() && home.size() > 1 && resolved.compare(0, home.size(), home) == 0;
}

// SDL builds (and creates) its folder from XDG_DATA_HOME as given: an empty value gave
// "/Thrustwick/Thrustwick/" at the file-system root. Only a value under home is let through.
bool sdlWouldMisplaceThePrefPath() {
    // Unset is fine, as SDL then picks its own default. An empty value becomes "/" through
    // withTrailingSlash(), which is not under home, so it is reported as misplaced; a relative
    // value resolves to empty and is reported too.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    return kDataLivesUnderHome && xdg && !isUnderHome(withTrailingSlash(xdg));
}

// Checks the folder SDL actually returned, after the variable itself was checked. Where data does
// not live under home, an absolute path is enough.
bool isAcceptablePrefPath(const std::string& path) {
    return isAbsolute(path) && (!kDataLivesUnderHome || isUnderHome(path));
}

// ~/.local/share/Thrustwick/Thrustwick, as SDL makes it without XDG_DATA_HOME; created private.
std::string fallbackPrefPath() {
    // Empty when there is no usable home or the folder cannot be created; getWritablePath() then
    // moves on to the current directory.
    const std::string home = homeFolder();
    if (home.empty()) return std::string();
    const std::string folder = home + "/.local/share/Thrustwick/Thrustwick";
    std::string error;
    if (!makePrivateDirectories(folder, &error)) {
        logLine("FILE: %s", error.c_str());
        return std::string();
    }
    return folder;
}


}  // namespace

// stat follows links, so a link to a regular file counts as one; folders and devices do not.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Leading slashes of the name are dropped so that the result stays below the directory: "a/" and
// "//b" give "a/b". If either part is empty, the other is returned unchanged.
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (name.empty()) return directory;
    size_t start = 0;
    while (start < name.size() && name[start] == '/') ++start;
    return withTrailingSlash(directory) + name.substr(start);
}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// The root starts as the current directory at the first getInstance() call; a later change of
// directory does not move it.
FileUtils::FileUtils() : resourceRoot_(currentDirectory()) {}

void FileUtils::setResourceRoot(const std::string& directory) {
    resourceRoot_ = isAbsolute(directory) ? directory : joinPath(currentDirectory(), directory);
    // Cached paths were found under the old root and could still exist there, so resolvePath()
    // would go on returning them.
    cache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& directories) {
    searchPaths_ = directories;
    cache_.clear();
}

// The new directory is searched after the earlier ones but before the resource root. A name cached
// from the root may now have a match here, which is why the cache is emptied.
void FileUtils::addSearchPath(const std::string& directory) {
    searchPaths_.push_back(directory);
    cache_.clear();
}

// Compares whole steps between slashes, so "a/../b" is refused while "a..b" passes. A zero byte is
// refused because c_str() would end the path there, and the file opened would not be the one
// named.
bool FileUtils::isSafeResourceName(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::rootedDirectory(const std::string& directory) const {
    return isAbsolute(directory) ? directory : joinPath(resourceRoot_, directory);
}

std::string FileUtils::lookUp(const std::string& name) const {
    // An absolute name is used as it stands: neither the search directories nor the step check
    // below apply to it.
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    if (!isSafeResourceName(name)) return std::string();
    // The first match wins, so a file in an earlier directory hides one of the same name in a
    // later directory or in the root.
    for (const std::string& directory : searchPaths_) {
        std::string candidate = joinPath(rootedDirectory(directory), name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = joinPath(resourceRoot_, name);
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileUtils::resolvePath(const std::string& name) {
    auto cached = cache_.find(name);
    if (cached != cache_.end()) {
        // A cached path is checked again, since the file may have gone; then the entry is dropped
        // and the search starts over.
        if (isRegularFile(cached->second)) return cached->second;
        cache_.erase(cached);
    }
    std::string path = lookUp(name);
    // Misses are not cached, so a file that appears later is found without clearing anything.
    if (!path.empty()) cache_[name] = path;
    return path;
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    std::string path = resolvePath(name);
    if (!path.empty()) return path;
    // resolvePath() returns empty for both a refused and a missing name, so the name is tested
    // again to log the right reason.
    if (!isAbsolute(name) && !isSafeResourceName(name))
        logLine("FILE: refused resource name \"%s\" (it may not leave the resource folders)", name.c_str());
    else
        logLine("FILE: cannot find %s", name.c_str());
    return path;
}

// If the name is not found, contents is left as it was; if the read fails, the reader has cleared
// it. Use contents only after true.
bool FileUtils::readFile(const std::string& name, std::string* contents, size_t maxBytes) {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return false;
    std::string reason;
    if (readRegularFile(path, maxBytes, contents, &reason) != ReadStatus::Ok) {
        logLine("FILE: cannot read %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

// A failed read and an empty file both give an empty string; call readFile() where the difference
// matters.
std::string FileUtils::getStringFromFile(const std::string& name) {
    std::string contents;
    readFile(name, &contents);
    return contents;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name, size_t maxBytes) {
    std::string contents;
    if (!readFile(name, &contents, maxBytes)) return {};
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

// A relative directory is fixed against the current one now. Passing an empty string forgets the
// setting, and the next getWritablePath() works the folder out afresh.
void FileUtils::setWritablePath(const std::string& directory) {
    writablePath_ = directory.empty() ? std::string()
                                      : withTrailingSlash(isAbsolute(directory)
                                                              ? directory
                                                              : joinPath(currentDirectory(), directory));
}

std::string FileUtils::getWritablePath() {
    if (!writablePath_.empty()) return writablePath_;
    std::string pref;
    // Has to come before SDL_GetPrefPath(), which creates the folder it returns.
    if (sdlWouldMisplaceThePrefPath()) {
        logLine("FILE: XDG_DATA_HOME (\"%s\") is not a folder under the home folder; ignoring it",
                std::getenv("XDG_DATA_HOME"));
    } else if (char* sdl = SDL_GetPrefPath("Thrustwick", "Thrustwick")) {
        // Copied first, because SDL's buffer is released on the next line.
        pref = sdl;
        SDL_free(sdl);
        if (!isAcceptablePrefPath(pref)) {
            logLine("FILE: refusing the data folder \"%s\" (not under the home folder)", pref.c_str());
            pref.clear();
        }
    }
    // Reached with pref empty in three cases: the variable was ignored, SDL returned null, or its
    // folder was refused.
    if (pref.empty()) pref = fallbackPrefPath();
    if (pref.empty()) {
        logLine("FILE: no per-user data folder; using the current directory");
        pref = currentDirectory();
    }
    // Storing the result means the checks, their log lines and the folder creation are not
    // repeated on later calls.
    writablePath_ = withTrailingSlash(pref);
    return writablePath_;
}

}  // namespace tw

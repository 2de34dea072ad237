// Whole-file reads that cannot hang, exhaust memory or be fooled by what sits at a path: only a
// regular file of bounded size is read. Every reader of outside files goes through here.
#pragma once

#include <cstddef>  // size_t
#include <string>   // std::string

namespace tw {

/// Why a read did not deliver a file's bytes.
enum class ReadStatus {
    Ok,
    Missing,       ///< nothing at the path
    NoPermission,  ///< the file exists but this user may not read it (left as it is)
    NotRegular,    ///< a folder, FIFO, device, socket or (with noFollow) a symbolic link
    TooLarge,      ///< larger than the caller's cap
    Failed,        ///< any other open or read error
};

/// Caps for the kinds of file the program reads (bytes).
constexpr size_t kProfileReadCap = 4u << 20;    ///< the profile and local records (~10 KB real)
constexpr size_t kResourceReadCap = 64u << 20;  ///< one packaged resource file
constexpr size_t kScriptReadCap = 16u << 20;    ///< an --input script
constexpr size_t kPictureReadCap = 32u << 20;   ///< one picture (the largest real one: ~1 MB)
constexpr size_t kSoundReadCap = 16u << 20;     ///< one sound effect, decoded at once (~0.5 MB real)
constexpr size_t kMusicReadCap = 32u << 20;     ///< one piece of music, held while it plays (~0.6 MB real)

/// Reads the whole regular file at `path` into `contents` (cleared on failure). Opening never
/// blocks (a FIFO is refused, not waited on) and never reads more than `maxBytes` (a link to an
/// endless device is refused, not drained). With `noFollow` a symbolic link at `path` itself is
/// refused too. `reason` (may be null) gets a short text such as "it is a folder".
ReadStatus readRegularFile(const std::string& path, size_t maxBytes, std::string* contents,
                           std::string* reason, bool noFollow = false);

/// Reads at most the first `count` bytes of the regular file at `path` (fewer when it is
/// shorter), opened as readRegularFile opens it. False when it is not a readable regular file.
bool readFileStart(const std::string& path, size_t count, std::string* start);

}  // namespace tw

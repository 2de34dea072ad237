// A copy of the game's resources whose rules differ from the build's by one text of the extras
// table: what a build with other rules would read. The replay tests check that such a game
// refuses the build's recordings.
#pragma once

#include <filesystem>  // std::filesystem
#include <fstream>     // std::ofstream
#include <string>      // std::string

#include "tests/shell/TraceFiles.h"  // readAll

namespace tracefiles {

/// Links every file of `resources` into `folder`, except the extras table, which is copied with
/// its first "3 seconds" made "4 seconds". A `folder` that exists already is taken as made.
/// False when the table no longer holds that text (the test must then change another one).
inline bool makeResourcesWithOtherRules(const std::filesystem::path& folder, const std::string& resources) {
    namespace fs = std::filesystem;
    if (fs::exists(folder)) return true;
    for (const auto& entry : fs::recursive_directory_iterator(resources)) {
        const fs::path copy = folder / fs::relative(entry.path(), resources);
        if (entry.is_directory()) fs::create_directories(copy);
        else fs::create_symlink(entry.path(), copy);
    }
    const std::string extras = (folder / "CommonPlist/extras.plist").string();
    std::string table = readAll(extras);
    const size_t at = table.find("3 seconds");
    if (at == std::string::npos) return false;
    table.replace(at, 1, "4");
    fs::remove(extras);
    std::ofstream(extras) << table;
    return true;
}

}  // namespace tracefiles

// What the replay and watching tests set up: a profile to record runs on, and a copy of the
// game's resources whose rules differ from the build's by one text of the extras table (what a
// build with other rules would read; such a game must refuse the build's recordings).
#pragma once

#include <filesystem>  // std::filesystem
#include <fstream>     // std::ofstream
#include <string>      // std::string

#include "tests/shell/TraceFiles.h"  // readAll

namespace tracefiles {

/// Makes `profile` afresh holding stars to continue with and three rocket specials, the rocket
/// selected for the runs.
inline void writeRocketProfile(const std::string& profile) {
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    std::ofstream(profile + "/settings.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>firstrun</key><true/><key>totalStars</key><integer>20</integer>"
           "<key>totalRocketSpecial</key><integer>3</integer>"
           "<key>selectedExtrasPower</key><integer>501</integer></dict></plist>\n";
}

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

// The identity of the game's rules: its version and a hash of its tables.
#include "shell/RulesIdentity.h"

#include "engine/io/FileRead.h"   // tw::readRegularFile
#include "engine/io/FileUtils.h"  // tw::FileUtils::fullPathForFilename
#include "profile/Utility.h"      // the price tables
#include "shell/RunRecording.h"   // fnv1a64, hex64

// Carries one running hash through the four tables in their listed order and then through the
// price text, so reordering the list or the loops gives another identity, and recordings made
// before then no longer match.
std::string rulesIdentity(const std::string& gameVersion) {
    uint64_t hash = kFnvOffset;
    for (const char* table : {"powerUps.plist", "extras.plist", "objectives.plist", "gamePhysics.plist"}) {
        hash = fnv1a64(table, hash);
        const std::string path = tw::FileUtils::getInstance().fullPathForFilename(table);
        std::string bytes;
        if (path.empty() || tw::readRegularFile(path, tw::kResourceReadCap, &bytes, nullptr) != tw::ReadStatus::Ok)
            bytes = "(missing)";
        // The size in front marks where a table's bytes end: a table holding abc is hashed as
        // 3:abc, so bytes cannot move between neighbours unnoticed.
        hash = fnv1a64(std::to_string(bytes.size()) + ":" + bytes, hash);
    }
    std::string prices = "prices";
    for (int level = 0; level <= 5; ++level) prices += " " + std::to_string(Utility::getNoOfScoresAsPerBar(level));
    for (int row = 0; row < 5; ++row) prices += " " + std::to_string(Utility::getNoOfScoresAsPerExtras(row));
    return gameVersion + " " + hex64(fnv1a64(prices, hash));
}

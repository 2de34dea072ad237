// Writes the configuration property lists into <resources>/CommonPlist:
//   objectives.plist  "kAchievement_%d_0" title and "kAchievement_%d_1" description, n = 1..41
//   powerUps.plist    "pow_0".."pow_4", each a dict of "string_1".."string_N"
//   extras.plist      "extras_0".."extras_8", each a dict of "string_1".."string_N"
// Usage: textgen <resources dir> [assets dir]
#include "assets/mediakit/PlistWriter.h"
#include "assets/textgen/TextTables.h"

#include <cstdio>      // std::fprintf
#include <filesystem>  // std::filesystem::create_directories
#include <string>      // std::string

namespace {

// Turns each row into its own dictionary, with as many strings as that row holds, so rows may
// differ in length. Rows are keyed from 0 but strings from 1: the rocket special, rows[1] with
// five strings, becomes "extras_1" with "string_1" to "string_5".
bool saveRows(const std::filesystem::path& path, const char* prefix,
              const std::vector<textgen::ShopRow>& rows) {
    mediakit::PlistDocument doc;
    for (size_t r = 0; r < rows.size(); ++r) {
        mediakit::PlistDict row = doc.root().addDict(prefix + std::to_string(r));
        for (size_t j = 0; j < rows[r].size(); ++j)
            row.addString("string_" + std::to_string(j + 1), rows[r][j]);
    }
    return doc.save(path.string());
}

// Unlike the shop rows, both strings of an objective go straight into the root dictionary, told
// apart by the suffix.
bool saveObjectives(const std::filesystem::path& path) {
    mediakit::PlistDocument doc;
    const auto& texts = textgen::objectiveTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        // The index starts at 0 and the keys at 1, hence the added 1.
        const std::string key = "kAchievement_" + std::to_string(i + 1);
        doc.root().addString(key + "_0", texts[i].title);
        doc.root().addString(key + "_1", texts[i].description);
    }
    return doc.save(path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "TEXTGEN: usage: textgen <resources dir> [assets dir]\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "CommonPlist";
    std::error_code ec;
    // With an error code this overload reports failure through ec instead of throwing; a directory
    // that already exists is no error, so the tool can be run again.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "TEXTGEN: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    // The && chain stops at the first failed save: later files are not attempted, while those
    // already written stay in place.
    const bool ok = saveObjectives(dir / "objectives.plist") &&
                    saveRows(dir / "powerUps.plist", "pow_", textgen::powerUpRows()) &&
                    saveRows(dir / "extras.plist", "extras_", textgen::extrasRows());
    if (!ok) {
        std::fprintf(stderr, "TEXTGEN: cannot write the property lists in %s\n",
                     dir.string().c_str());
        return 1;
    }
    std::printf("TEXTGEN: wrote objectives.plist (%zu objectives), powerUps.plist, extras.plist\n",
                textgen::objectiveTexts().size());
    return 0;
}

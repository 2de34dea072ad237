// The code map (docs/CODEMAP.md) stays true to the tree: every path it names in backticks exists,
// and the README links to it. A file moved without the map fails here.
#include <gtest/gtest.h>

#include <filesystem>  // std::filesystem::exists
#include <fstream>     // std::ifstream
#include <sstream>     // std::stringstream
#include <string>      // std::string
#include <vector>      // std::vector

namespace {

struct PathCheck {
    std::vector<std::string> checked;
    std::vector<std::string> missing;
};

// A backticked span names a path when it holds a '/' and no space, quote or pattern character
// (`run/loop/GameLayer.h`, `engine/ui/`; not `#include "run/x.h"` or `"../x.h"`).
bool namesPath(const std::string& span) {
    return span.find('/') != std::string::npos && span.find_first_of(" \t\"'*<>") == std::string::npos;
}

// The paths named in `markdown`, each looked up under `root`.
PathCheck checkPaths(const std::string& markdown, const std::string& root) {
    PathCheck result;
    size_t open = markdown.find('`');
    while (open != std::string::npos) {
        const size_t close = markdown.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string span = markdown.substr(open + 1, close - open - 1);
        if (namesPath(span)) {
            result.checked.push_back(span);
            if (!std::filesystem::exists(root + "/" + span)) result.missing.push_back(span);
        }
        open = markdown.find('`', close + 1);
    }
    return result;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

TEST(CodeMap, EveryPathItNamesExists) {
    const std::string map = readText(TW_SOURCE_DIR "/docs/CODEMAP.md");
    ASSERT_FALSE(map.empty()) << "docs/CODEMAP.md is missing or empty";
    const PathCheck check = checkPaths(map, TW_SOURCE_DIR);
    // The map names a few dozen files and folders; far fewer means the spans were not found.
    EXPECT_GE(check.checked.size(), 30u) << "paths found: " << joined(check.checked);
    EXPECT_TRUE(check.missing.empty()) << "named in docs/CODEMAP.md but not in the tree: " << joined(check.missing);
    EXPECT_NE(readText(TW_SOURCE_DIR "/README.md").find("docs/CODEMAP.md"), std::string::npos)
        << "README.md does not link to docs/CODEMAP.md";
}

TEST(CodeMap, AMissingPathIsReportedAndCodeIsNotAPath) {
    const PathCheck check = checkPaths(
        "See `run/NoSuchFile.cpp`, `engine/ui/`, `#include \"run/loop/GameLayer.h\"`, `\"../x.h\"`, "
        "`tests/*/*Test.cpp` and `world->Step`.",
        TW_SOURCE_DIR);
    EXPECT_EQ(joined(check.checked), "run/NoSuchFile.cpp, engine/ui/");
    EXPECT_EQ(joined(check.missing), "run/NoSuchFile.cpp");
}

}  // namespace

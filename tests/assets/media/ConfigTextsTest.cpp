// Checks the configuration property lists: keys and counts the screens rely on, icons that are
// real sprite frames, and texts that fit the rows they are shown in. Texts are laid out by the
// engine's own text layout with the real "fontChubby.fnt", for the narrower of the two device
// classes. The list's widths (0.3 W for a title, 0.35 W for a description, 0.41 w on the run's
// objective panel) are on-screen widths, so in font pixels they are the width over the label's
// scale.
#include "engine/render/BitmapFontData.h"  // tw::parseBitmapFont
#include "engine/render/TextLayout.h"      // tw::layoutText
#include "engine/render/Utf8.h"            // decode
#include "tests/assets/media/PlistFile.h"

#include <gtest/gtest.h>

#include <filesystem>  // std::filesystem::recursive_directory_iterator
#include <fstream>     // std::ifstream
#include <set>         // std::set
#include <sstream>     // std::stringstream
#include <string>      // std::string
#include <vector>      // std::vector

namespace {

using mediatest::readPlist;

const std::string kResources = TW_RESOURCES_DIR;

// On-screen width / label scale for HD (W 1024, scale 1) and Normal (W 480, scale 0.45 in the
// list, 0.4 on the panel); the smaller of the two, in font pixels.
double fontPixels(double fractionOfWidth, double hdScale, double normalScale) {
    return std::min(fractionOfWidth * 1024 / hdScale, fractionOfWidth * 480 / normalScale);
}
const float kTitleWidth = static_cast<float>(fontPixels(0.3, 0.9, 0.45));
const float kDescriptionWidth = static_cast<float>(fontPixels(0.35, 0.9 * 0.65, 0.45 * 0.65));
const float kPanelWidth = static_cast<float>(fontPixels(0.41, 1.0, 0.4));

tw::BitmapFontData chubby() {
    std::ifstream in(kResources + "/Fonts/fontChubby.fnt");
    std::stringstream text;
    text << in.rdbuf();
    tw::BitmapFontData font;
    std::string error;
    EXPECT_TRUE(tw::parseBitmapFont(text.str(), &font, &error)) << error;
    return font;
}

int wrappedLines(const tw::BitmapFontData& font, const std::string& text, float width) {
    std::vector<char32_t> chars;
    tw::utf8::decode(text, &chars);
    tw::TextLayout layout;
    tw::layoutText(font, chars, width, tw::TextAlignment::Left, 1.f, &layout);
    EXPECT_EQ(layout.missingCount, 0) << "font lacks characters of \"" << text << "\"";
    return layout.lineCount;
}

std::string text(pugi::xml_node value) {
    return std::string(value.name()) == "string" ? value.text().get() : "<not a string>";
}

// The "string_1" ... "string_N" values of a row dict, checking the keys are exactly that run.
std::vector<std::string> rowStrings(pugi::xml_node dict, const std::string& row) {
    const auto entries = mediatest::dictEntries(dict);
    std::vector<std::string> out;
    for (size_t j = 1; j <= entries.size(); ++j) {
        auto it = entries.find("string_" + std::to_string(j));
        EXPECT_NE(it, entries.end()) << row << " lacks string_" << j << " of " << entries.size();
        if (it != entries.end()) out.push_back(text(it->second));
    }
    return out;
}

TEST(ConfigTexts, ObjectivesHaveFittingTitleAndDescriptionForAll41) {
    const auto plist = readPlist(kResources + "/CommonPlist/objectives.plist");
    ASSERT_EQ(plist.error, "");
    EXPECT_EQ(plist.entries.size(), 82u);
    const auto font = chubby();
    for (int n = 1; n <= 41; ++n) {
        const std::string key = "kAchievement_" + std::to_string(n);
        ASSERT_TRUE(plist.entries.count(key + "_0") && plist.entries.count(key + "_1")) << key;
        const std::string title = text(plist.entries.at(key + "_0"));
        const std::string description = text(plist.entries.at(key + "_1"));
        EXPECT_FALSE(title.empty()) << key;
        EXPECT_EQ(wrappedLines(font, title, kTitleWidth), 1) << key << " title \"" << title << "\"";
        EXPECT_LE(wrappedLines(font, description, kDescriptionWidth), 2)
            << key << " description \"" << description << "\"";
        EXPECT_LE(wrappedLines(font, description, kPanelWidth), 3) << key << " on the run's panel";
    }
}

// Shop rows: a description line is one label and its neighbour sits one small step below, so
// a line that wraps would run into the next one.
void expectShopRowFits(const tw::BitmapFontData& font, const std::vector<std::string>& strings,
                       const std::string& row) {
    ASSERT_GE(strings.size(), 3u) << row << ": icon, title and at least one line";
    EXPECT_EQ(wrappedLines(font, strings[1], kTitleWidth), 1) << row << " title " << strings[1];
    for (size_t j = 2; j < strings.size(); ++j)
        EXPECT_EQ(wrappedLines(font, strings[j], kDescriptionWidth), 1) << row << ": " << strings[j];
}

TEST(ConfigTexts, PowerUpRowsFitAndOnlyTheCoinRowIsTitledCoins) {
    const auto plist = readPlist(kResources + "/CommonPlist/powerUps.plist");
    ASSERT_EQ(plist.error, "");
    EXPECT_EQ(plist.entries.size(), 5u);
    const auto font = chubby();
    const std::vector<std::string> icons = {"powerUp_0.png", "powerUp_1.png", "powerUp_2.png",
                                            "powerUp_3.png"};
    for (int p = 0; p < 5; ++p) {
        const std::string row = "pow_" + std::to_string(p);
        ASSERT_TRUE(plist.entries.count(row)) << row;
        std::vector<std::string> s = rowStrings(plist.entries.at(row), row);
        ASSERT_GE(s.size(), 3u) << row;
        if (p < 4) {
            EXPECT_EQ(s[0], icons[static_cast<size_t>(p)]) << row;
        }
        EXPECT_EQ(s[1] == "Coins", p == 4) << row << " title " << s[1];
        EXPECT_LE(s.size(), 4u) << row << ": more than two description lines reach the level bars";
        if (p == 0 || p == 3) s[2] = "5x " + s[2];  // shown after the level
        expectShopRowFits(font, s, row);
    }
    // The lines the shop puts in place of the coin row's third line must fit as well.
    for (const char* line : {"Enable the red coins (worth 3x)", "Enable the blue coins (worth 4x)",
                             "Fully upgraded (worth 4x)"})
        EXPECT_EQ(wrappedLines(font, line, kDescriptionWidth), 1) << line;
}

TEST(ConfigTexts, ExtrasRowsNameTheOwnedCountIconsAndTheFourCharacters) {
    const auto plist = readPlist(kResources + "/CommonPlist/extras.plist");
    ASSERT_EQ(plist.error, "");
    EXPECT_EQ(plist.entries.size(), 9u);
    const auto font = chubby();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"iconMysteryBox.png", ""}, {"iconSuperRocket.png", ""}, {"iconExtraLife.png", ""},
        {"iconWallBreak.png", ""},  {"iconWideLane.png", ""},    {"char0_0.png", "Jackson"},
        {"char1_0.png", "Sistah"},  {"char2_0.png", "Lance"},    {"char3_0.png", "Penelope"}};
    for (size_t e = 0; e < expected.size(); ++e) {
        const std::string row = "extras_" + std::to_string(e);
        ASSERT_TRUE(plist.entries.count(row)) << row;
        const std::vector<std::string> s = rowStrings(plist.entries.at(row), row);
        ASSERT_GE(s.size(), 3u) << row;
        EXPECT_EQ(s[0], expected[e].first) << row;
        if (!expected[e].second.empty()) {
            EXPECT_EQ(s[1], expected[e].second) << row;
        }
        expectShopRowFits(font, s, row);
    }
}

// Every icon named by a shop row is a frame of some sprite sheet of each device class.
TEST(ConfigTexts, ShopIconsAreSpriteFramesOfBothClasses) {
    for (const char* deviceClass : {"HD", "Normal"}) {
        const std::filesystem::path sheets = kResources + "/Sheets/" + deviceClass;
        if (!std::filesystem::exists(sheets)) GTEST_SKIP() << "no sprite sheets generated yet";
        std::set<std::string> frames;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sheets)) {
            if (entry.path().extension() != ".plist") continue;
            const auto sheet = readPlist(entry.path().string());
            if (!sheet.entries.count("frames")) continue;
            for (const auto& [name, value] : mediatest::dictEntries(sheet.entries.at("frames")))
                frames.insert(name);
        }
        for (const char* file : {"powerUps.plist", "extras.plist"}) {
            const auto plist = readPlist(kResources + "/CommonPlist/" + file);
            for (const auto& [row, dict] : plist.entries) {
                const std::string icon = text(mediatest::dictEntries(dict)["string_1"]);
                EXPECT_TRUE(frames.count(icon)) << deviceClass << ": " << file << " " << row
                                                << " icon " << icon << " is no sprite frame";
            }
        }
    }
}

}  // namespace

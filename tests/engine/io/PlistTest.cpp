// Plist reading and writing: exact round trips, Apple files, malformed input.
#include "engine/io/Plist.h"

#include <gtest/gtest.h>

#include <cmath>   // std::nan, INFINITY
#include <limits>  // std::numeric_limits
#include <vector>  // std::vector

#include "engine/core/Log.h"        // Log::recentLines
#include "engine/io/FileUtils.h"    // FileUtils
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

// Strings that must survive a write and a read byte for byte.
const std::string kTexts[] = {
    "",
    " ",
    "  leading and trailing  ",
    "<b>&amp; \"quoted\" 'single' >",
    "]]> not a CDATA end",
    "Zoë — 日本語 — 🚀",
    "line one\nline two\n",
    "tab\there",
    "carriage\r\nreturn",
    std::string("nul\0inside", 10),
    "\x01\x02\x1f bell\a",
    "\xff\xfe not UTF-8",
    "\xc0\xaf overlong slash",
    "\xef\xbf\xbf U+FFFF",
};

// Puts bools, integers, reals, texts and nested or empty containers into one tree, writes it,
// parses it back and compares. The numbers sit where precision or type is easily lost: both int64
// limits, the largest double, the smallest subnormal 4.9e-324, NaN, the infinities, and 3.0, which
// printed as a bare 3 could come back as an integer.
TEST(Plist, EveryKindRoundTripsExactly) {
    ValueMap tree;
    tree["bools"] = Value(ValueVector{Value(true), Value(false)});
    tree["ints"] = Value(ValueVector{Value(0), Value(-1), Value(std::numeric_limits<int64_t>::max()),
                                     Value(std::numeric_limits<int64_t>::min())});
    tree["reals"] = Value(ValueVector{Value(0.1), Value(-2.5e-300), Value(1.7976931348623157e308),
                                      Value(4.9e-324), Value(std::nan("")), Value(double(INFINITY)),
                                      Value(-double(INFINITY)), Value(3.0)});
    ValueVector texts;
    ValueMap keyedByText;
    for (const std::string& text : kTexts) {
        texts.push_back(Value(text));
        // Each text also serves as a key, the empty one included, so keys need the same care as
        // values. The added exclamation mark ties a value to its own key.
        keyedByText[text] = Value(text + "!");
    }
    tree["texts"] = Value(texts);
    tree["keys"] = Value(keyedByText);
    tree["nested"] = Value(ValueMap{{"empty dict", Value(ValueMap{})}, {"empty array", Value(ValueVector{})},
                                    {"deep", Value(ValueVector{Value(ValueVector{Value(ValueMap{{"x", Value(1)}})})})}});

    std::string xml = Plist::toXml(Value(tree));
    Value back;
    std::string error;
    ASSERT_TRUE(Plist::parse(xml, &back, &error)) << error << "\n" << xml;
    ASSERT_TRUE(back.isDict());
    // For the reals entry to match, == on Value must count NaN as equal to NaN, which plain double
    // comparison does not.
    for (const auto& entry : tree) EXPECT_EQ(back.asValueMap().at(entry.first), entry.second) << entry.first;
    const ValueVector& readTexts = back.asValueMap().at("texts").asValueVector();
    // The loop below indexes kTexts by the number of texts read, so a different count has to stop
    // the test first.
    ASSERT_EQ(readTexts.size(), std::size(kTexts));
    for (size_t i = 0; i < readTexts.size(); ++i)
        EXPECT_EQ(readTexts[i].asString(), kTexts[i]) << "text #" << i;
    // Index 7 is the last of the eight reals, Value(3.0). The type is checked by itself, so the
    // result does not depend on how == compares an integer 3 with a real.
    EXPECT_EQ(back.asValueMap().at("reals").asValueVector()[7].type(), Value::Type::Real)
        << "3.0 must stay a real";

    // Every byte of the document is text XML 1.0 can carry.
    for (unsigned char c : xml)
        ASSERT_TRUE(c >= 0x20 || c == '\n' || c == '\t') << "raw control byte " << int(c) << " in output";
}

TEST(Plist, WritesPlainAppleFormForOrdinaryText) {
    std::string xml = Plist::toXml(Value(ValueMap{{"name", Value("A<B & \"C\"")}, {"n", Value(5)}, {"on", Value(true)}}));
    EXPECT_NE(xml.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos) << xml;
    // In element text only the less-than sign and the ampersand have to be escaped here, so the
    // double quotes stay as they are.
    EXPECT_NE(xml.find("<string>A&lt;B &amp; \"C\"</string>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<integer>5</integer>"), std::string::npos) << xml;
    // The match includes the space before the slash, so a change in the writer's layout shows up
    // here.
    EXPECT_NE(xml.find("<true />"), std::string::npos) << xml;
    // None of these values needs an encoded form, so the word must not appear anywhere in the
    // output.
    EXPECT_EQ(xml.find("base64"), std::string::npos) << xml;
}

TEST(Plist, ReadsHandWrittenAppleFile) {
    // The sample mixes forms a reader has to accept from other tools: an XML comment, spaces
    // around an integer, a real without a decimal point, a CDATA section, and data broken over two
    // lines.
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment -->
<dict>
    <key>frames</key>
    <dict>
        <key>coins_0.png</key>
        <dict><key>frame</key><string>{{2,4},{30,30}}</string></dict>
    </dict>
    <key>count</key> <integer> 12 </integer>
    <key>ratio</key> <real>32</real>
    <key>cdata</key> <string><![CDATA[a < b]]></string>
    <key>blob</key> <data>aGVs
bG8=</data>
</dict>
</plist>)";
    Value root;
    std::string error;
    ASSERT_TRUE(Plist::parse(xml, &root, &error)) << error;
    const ValueMap& dict = root.asValueMap();
    Rect frame;
    // The second pair in {{2,4},{30,30}} is the size, so the check below expects 30 by 30.
    ASSERT_TRUE(parseRect(dict.at("frames").asValueMap().at("coins_0.png").asValueMap().at("frame").asString(), &frame));
    EXPECT_EQ(frame.size, Size(30.f, 30.f));
    EXPECT_EQ(dict.at("count"), Value(12));
    // The text is a bare 32, but it stands in a real element, so it is compared with the double
    // 32.0.
    EXPECT_EQ(dict.at("ratio"), Value(32.0));
    EXPECT_EQ(dict.at("cdata").asString(), "a < b");
    // The line break inside the data element must be ignored while decoding; the bytes then come
    // back as a string value.
    EXPECT_EQ(dict.at("blob").asString(), "hello");
}

TEST(Plist, MalformedInputIsRefusedWithAReason) {
    std::string deep;
    // The 300 levels are balanced, well-formed XML, so the refusal of this case cannot come from a
    // missing end tag.
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    const std::string cases[] = {
        "",
        "<plist><dict><key>a</key></dict></plist>",                    // key without value
        "<plist><dict><string>x</string></dict></plist>",              // value without key
        "<plist><dict><key>a</key><integer>1.5</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><real>fast</real></plist>",
        "<plist><widget/></plist>",
        "<plist><dict></plist>",
        "<plist><string encoding=\"base64\">!!</string></plist>",
        "<plist><true/><false/></plist>",
        "<plist/>",
        deep,
    };
    // The 20-digit integer lies above the int64 maximum of 9223372036854775807, and 1.5 is not
    // whole; both must be refused, not clamped or rounded. A fresh error string for each case
    // keeps an earlier message from satisfying the check.
    for (const std::string& xml : cases) {
        Value out;
        std::string error;
        // The messages show at most 80 characters because the nested case is 4500 characters long.
        EXPECT_FALSE(Plist::parse(xml, &out, &error)) << "accepted: " << xml.substr(0, 80);
        EXPECT_FALSE(error.empty()) << xml.substr(0, 80);
    }
}

TEST(Plist, ReferencesAreDecodedIntoTheWholeString) {
    // Expected texts with NUL bytes carry explicit lengths, 5 and 3, or they would be cut at the
    // first NUL. &#x1F680; becomes the four UTF-8 bytes F0 9F 9A 80, while &#xD800; names a
    // surrogate, which is no character, and so stays as text.
    const struct { const char* xml; std::string text; } cases[] = {
        {"ab&#0;cd", std::string("ab\0cd", 5)},  // a hand-edited NUL used to end the string there
        {"&#x0;&#X00;x", std::string("\0\0x", 3)},
        {"&#65;&#x42;&#x1F680;", "AB\xF0\x9F\x9A\x80"},
        {"&lt;&amp;&gt;&quot;&apos;", "<&>\"'"},
        {"&amp;lt;", "&lt;"},  // decoded once only
        {"&unknown; &#xD800; &#; &#12", "&unknown; &#xD800; &#; &#12"},  // not references: kept as text
        {"<![CDATA[&#0;]]>&#33;", "&#0;!"},  // CDATA is literal
    };
    for (const auto& c : cases) {
        Value out;
        std::string error;
        ASSERT_TRUE(Plist::parse(std::string("<plist><string>") + c.xml + "</string></plist>", &out, &error))
            << c.xml << ": " << error;
        EXPECT_EQ(out.asString(), c.text) << c.xml;
        ASSERT_TRUE(Plist::parse(std::string("<plist><dict><key>") + c.xml + "</key><true/></dict></plist>", &out,
                                 &error));
        // The lookup uses the full std::string, so a key cut at a NUL, such as ab instead of the
        // five bytes ab NUL cd, would not be found.
        EXPECT_EQ(out.asValueMap().count(c.text), 1u) << "as a key: " << c.xml;
    }
}

TEST(Plist, LenientReadLeavesOutOnlyTheBadEntries) {
    // There are two bad entries at different levels: an out-of-range integer as a dictionary value
    // and an unknown element inside an array. Good entries stand before and after each, which
    // shows that reading goes on past them.
    const std::string xml =
        "<plist><dict><key>a</key><integer>1</integer><key>big</key><integer>99999999999999999999</integer>"
        "<key>list</key><array><integer>2</integer><widget/><integer>3</integer></array>"
        "<key>b</key><string>x</string></dict></plist>";
    Value out;
    std::string error;
    EXPECT_FALSE(Plist::parse(xml, &out, &error)) << "strict by default";
    std::vector<std::string> skipped;
    // Passing the list for skipped entries is what selects the lenient read; the same text without
    // it fails above.
    ASSERT_TRUE(Plist::parse(xml, &out, &error, &skipped)) << error;
    const ValueMap& map = out.asValueMap();
    EXPECT_EQ(valueForKey(map, "a").asInt(), 1);
    EXPECT_EQ(valueForKey(map, "b").asString(), "x");
    EXPECT_EQ(map.count("big"), 0u);
    // The array closes up to its two good elements, 2 and 3, with no placeholder where the widget
    // stood.
    ASSERT_EQ(valueForKey(map, "list").asValueVector().size(), 2u);
    ASSERT_EQ(skipped.size(), 2u);
    // Skipped entries are reported in document order, and each message names its key or element so
    // the entry can be found in the file.
    EXPECT_NE(skipped[0].find("big"), std::string::npos) << skipped[0];
    EXPECT_NE(skipped[1].find("widget"), std::string::npos) << skipped[1];
    EXPECT_FALSE(Plist::parse("<plist><dict><key>a</key>", &out, &error, &skipped)) << "broken XML still fails";
}

TEST(Plist, ReadDictionaryFallsBackToEmptyWithOneLogLine) {
    tw_test::TempDir dir;
    // readDictionary and readArray look names up through the shared FileUtils, so it is pointed at
    // this folder; with no search paths, only the resource root is left.
    FileUtils::getInstance().setResourceRoot(dir.path());
    FileUtils::getInstance().setSearchPaths({});
    dir.write("good.plist", Plist::toXml(Value(ValueMap{{"k", Value("v")}})));
    dir.write("broken.plist", "<plist><dict><key>k</key>");
    dir.write("list.plist", Plist::toXml(Value(ValueVector{Value(1)})));

    EXPECT_EQ(stringForKey(Plist::readDictionary("good.plist"), "k"), "v");
    EXPECT_EQ(Plist::readArray("list.plist").size(), 1u);
    struct Case { const char* name; const char* logged; };
    // The file is absent, cut off, or well formed but holding an array. An empty map comes back
    // for all three, so only the log line tells them apart.
    for (Case c : {Case{"missing.plist", "PLIST: cannot find missing.plist"},
                   Case{"broken.plist", "PLIST: cannot parse"},
                   Case{"list.plist", "PLIST: list.plist does not hold a dictionary"}}) {
        Log::clearRecent();
        EXPECT_TRUE(Plist::readDictionary(c.name).empty()) << c.name;
        std::string lines = Log::recentLines();
        EXPECT_NE(lines.find(c.logged), std::string::npos) << lines;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    }
    // The instance is shared by the whole test process, so later tests would otherwise go on
    // looking in this test's folder.
    FileUtils::getInstance().setResourceRoot(".");
}

TEST(Plist, WriteDictionaryThenReadBack) {
    tw_test::TempDir dir;
    ValueMap dict{{"score", Value(1234)}, {"name", Value("Ada & <Bob>")}};
    ASSERT_TRUE(Plist::writeDictionary(dict, dir.file("out.plist")));
    // dir.file gives a path that is used as it stands, so this read does not depend on the search
    // paths or the resource root.
    EXPECT_EQ(Plist::readDictionary(dir.file("out.plist")), dict);
    Log::clearRecent();
    // The parent folders do not exist. writeDictionary does not create them, and must return false
    // and log the failure instead.
    EXPECT_FALSE(Plist::writeDictionary(dict, dir.file("no/such/folder/out.plist")));
    EXPECT_NE(Log::recentLines().find("PLIST: cannot write"), std::string::npos);
}

}  // namespace
}  // namespace tw

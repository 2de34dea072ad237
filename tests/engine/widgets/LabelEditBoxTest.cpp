// Label nodes (font cache, cheap text changes, missing glyphs and fonts, drawn pixels) and the
// edit box (keyboard focus, UTF-8 length limit and backspace, return key).
#include <gtest/gtest.h>

#include <functional>  // std::function
#include <memory>      // std::unique_ptr
#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/core/Log.h"                           // Log::recentLines
#include "engine/render/Label.h"                       // Label
#include "engine/render/SpriteFrame.h"                 // SpriteFrame
#include "engine/render/Texture.h"                     // Texture::liveCount
#include "engine/render/TextureCache.h"                // TextureCache
#include "engine/ui/EditBox.h"                         // EditBox
#include "engine/ui/Menu.h"                            // Menu
#include "engine/ui/MenuItem.h"                        // MenuItem
#include "engine/ui/Scale9Sprite.h"                    // Scale9Sprite
#include "engine/render/Utf8.h"                        // utf8::length
#include "engine/input/TextInput.h"                       // TextInput
#include "tests/engine/io/TempDir.h"                   // tw_test::TempDir
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

// Finds overlapping matches too, since the search resumes one character after each hit: "aa"
// occurs twice in "aaa". An empty needle would match at every position and give the haystack's
// length plus one.
int countOf(const std::string& haystack, const std::string& needle) {
    int count = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
    return count;
}

using LabelTest = StageTest;

// In the fixture font each character of these texts advances 10 points and a line is 20 high, so
// "abc" measures 30 x 20. "ab cd ef" needs 80 points; at a width of 50 it breaks into "ab cd" and
// "ef", which gives 50 x 40.
TEST_F(LabelTest, SharesTheFontAndChangesTextWithoutTextureWork) {
    Label* a = Label::createWithBMFont(widgetFixture("fixture.fnt"), "abc");
    ASSERT_NE(a->getFont(), nullptr);
    // The baseline is read after the first label exists, because loading the font is what creates
    // its page texture. From here on neither a second label nor a new text may change the count.
    const int textures = Texture::liveCount();
    Label* b = Label::createWithBMFont(widgetFixture("fixture.fnt"), "ab cd ef", TextAlignment::Left, 50.f);
    EXPECT_EQ(b->getFont(), a->getFont());
    EXPECT_EQ(Texture::liveCount(), textures);
    EXPECT_EQ(a->getContentSize(), Size(30, 20));
    EXPECT_EQ(b->getLineCount(), 2);
    EXPECT_EQ(b->getContentSize(), Size(50, 40));
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));

    a->setString("score: 10");  // ':' and the digits are not in the fixture font
    EXPECT_EQ(Texture::liveCount(), textures);
    EXPECT_EQ(a->getString(), "score: 10");
    // Only s, c, o, r and e count: the space draws nothing, and characters the font lacks are left
    // out of the glyphs although getString still returns them.
    EXPECT_EQ(a->getGlyphCount(), 5u);
    // A width of zero turns wrapping off, so the two lines join into one again.
    b->setLineWidth(0.f);
    EXPECT_EQ(b->getLineCount(), 1);
}

TEST_F(LabelTest, KeepsItsFontWhenTheCachesAreEmptied) {
    Label* label = Label::createWithBMFont(widgetFixture("fixture.fnt"), "abc");
    ASSERT_NE(label->getFont(), nullptr);
    scene->addChild(label);
    frames(1);  // the scene and the caches are the only owners now
    const int textures = Texture::liveCount();
    // Both caches have to be emptied. If either stayed full it could keep the page texture alive
    // by itself, and an unchanged count would say nothing about what the label holds.
    BitmapFont::purgeCache();
    TextureCache::getInstance().removeAllTextures();
    EXPECT_EQ(Texture::liveCount(), textures) << "the font and its page were freed under a live label";
}

TEST_F(LabelTest, LineWidthIsTheShownWidthWhateverTheScale) {
    // "ab cd ef" is 80 points wide unscaled; lines of 50 shown points.
    Label* label = Label::createWithBMFont(widgetFixture("fixture.fnt"), "ab cd ef", TextAlignment::Left, 50.f);
    EXPECT_EQ(label->getLineCount(), 2);
    label->setScale(0.5f);  // 100 own points fit on a line of 50 shown points
    EXPECT_EQ(label->getLineCount(), 1);
    // The content size stays in the label's own points, before scaling: 80 wide here, although it
    // shows as 40.
    EXPECT_EQ(label->getContentSize(), Size(80, 20));
    label->setScale(2.f);  // 25 own points: every word alone
    EXPECT_EQ(label->getLineCount(), 3);
    EXPECT_EQ(label->getContentSize(), Size(20, 60));
}

TEST_F(LabelTest, MissingGlyphsLogOncePerText) {
    // The recent lines are shared by the whole process, so what earlier labels logged has to go
    // before lines are counted.
    Log::clearRecent();
    Label* label = Label::createWithBMFont(widgetFixture("fixture.fnt"), "a#b#c");
    EXPECT_EQ(label->getGlyphCount(), 3u);
    // The text holds '#' twice, yet one line reports it. U+0023 is the code point of '#'.
    EXPECT_EQ(countOf(Log::recentLines(), "LABEL: "), 1) << Log::recentLines();
    EXPECT_NE(Log::recentLines().find("U+0023"), std::string::npos) << Log::recentLines();
    label->setString("a#b#c");  // the same text again: nothing new
    label->setString("abc");
    EXPECT_EQ(countOf(Log::recentLines(), "LABEL: "), 1);
}

// Each case breaks at a later step of loading: no file, a common line that does not parse, a page
// picture that is not there, and a page name that leads out of the font's folder, which is refused
// for its name and not reported as missing. In every case the caller still gets a label that is
// not null, with no font and zero size.
TEST_F(LabelTest, MissingOrMalformedFontsGiveAnEmptyLabelAndOneLine) {
    tw_test::TempDir dir;
    const std::string broken = dir.write("broken.fnt", "info size=12\ncommon lineHeight=abc\n");
    const std::string noPage = dir.write("nopage.fnt",
        "common lineHeight=10 base=8\npage id=0 file=\"missing.png\"\nchar id=65 width=2 height=2\n");
    const std::string escaping = dir.write("escape.fnt",
        "common lineHeight=10 base=8\npage id=0 file=\"../../etc/passwd\"\nchar id=65 width=2 height=2\n");
    struct Case { std::string file; const char* reason; };
    const Case cases[] = {{dir.file("absent.fnt"), "file not found"},
                          {broken, "bad common line"},
                          {noPage, "missing.png missing"},
                          {escaping, "unsafe page file name"}};
    for (const Case& c : cases) {
        // Cleared for each case, so that the single line counted below belongs to this file. Two
        // labels ask for the same broken font, which shows that the second request does not log
        // the failure again.
        Log::clearRecent();
        Label* first = Label::createWithBMFont(c.file, "hello");
        Label* second = Label::createWithBMFont(c.file, "again");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getFont(), nullptr);
        EXPECT_EQ(first->getContentSize(), Size());
        EXPECT_EQ(second->getString(), "again");
        const std::string log = Log::recentLines();
        EXPECT_EQ(countOf(log, "FONT: cannot load"), 1) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}

// Labels drawn onto a 480 x 320 offscreen surface whose design is its size.
class LabelDrawTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        surface = OffscreenSurface::create(480, 320);
        ASSERT_TRUE(surface);
        surface->renderer().setDesignSize(Size(480, 320));
    }
    void render() {
        surface->renderer().beginFrame(Color4B(0, 0, 0, 255));
        Director::getInstance()->drawScene(surface->renderer());
        surface->renderer().endFrame();
    }
    std::unique_ptr<OffscreenSurface> surface;
};

TEST_F(LabelDrawTest, DrawsGlyphsWithColourAndOpacity) {
    Label* label = Label::createWithBMFont(widgetFixture("fixture.fnt"), "a");
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(100, 100));
    label->setScale(2.f);
    label->setColor(Color3B(255, 0, 0));
    scene->addChild(label);
    render();
    // Glyph 'a': local x 1..9, y 4..16, doubled and moved to (100, 100): design (110, 120) is
    // inside it, i.e. pixel (110, 200).
    Color4B inside = surface->readPixel(110, 200);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(surface->readPixel(101, 200).r, 0) << "left of the glyph's offset";
    label->setOpacity(128);
    render();
    inside = surface->readPixel(110, 200);
    EXPECT_NEAR(inside.r, 128, 2);
}

// A label keeps its glyphs as a picture: steady frames and moves copy it, while every change of
// what the glyphs look like on the output draws them again, once, when it has held for a frame,
// as does a label standing still at a new fraction of a pixel.
TEST_F(LabelDrawTest, RedrawsItsPictureOnlyWhenItsLookChanges) {
    Label* label = Label::createWithBMFont(widgetFixture("fixture.fnt"), "abc");
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(100, 100));
    scene->addChild(label);
    render();
    EXPECT_EQ(label->pictureRedraws(), 0) << "the first frame draws the glyphs";
    render();
    ASSERT_EQ(label->pictureRedraws(), 1) << "the second frame, looking the same, draws the picture";
    struct Case { const char* change; std::function<void()> apply; int redraws; };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"a whole-pixel move", [&] { label->setPosition(Vec2(140, 60)); }, 0},
        {"the text", [&] { label->setString("abd"); }, 1},
        {"the colour", [&] { label->setColor(Color3B(0, 255, 0)); }, 1},
        {"the opacity", [&] { label->setOpacity(100); }, 1},
        {"the scale", [&] { label->setScale(1.5f); }, 1},
        {"a move by a fraction of a pixel", [&] { label->setPosition(Vec2(140.5f, 60)); }, 1},
        {"a move by a fraction every frame", [&] {
             label->setPosition(Vec2(141.25f, 60));
             render();
             label->setPosition(Vec2(141.75f, 60));
         }, 1},
    };
    for (const Case& c : cases) {
        const int before = label->pictureRedraws();
        c.apply();
        render();
        render();
        EXPECT_EQ(label->pictureRedraws() - before, c.redraws) << "after changing " << c.change;
    }
    // Scrolling by fractions: the picture is copied at whole pixels while the label moves, and
    // drawn again at its own fraction once it stands still.
    const int beforeScrolling = label->pictureRedraws();
    for (int step = 1; step <= 6; ++step) {
        label->setPosition(Vec2(140.f + 0.37f * step, 60.f - 0.29f * step));
        render();
    }
    EXPECT_EQ(label->pictureRedraws() - beforeScrolling, 0) << "while moving";
    render();
    EXPECT_EQ(label->pictureRedraws() - beforeScrolling, 1) << "once standing still";
    // The picture shows the glyphs where they were drawn directly: 'a' spans local x 1..9.
    label->setScale(1.f);
    label->setOpacity(255);
    label->setPosition(Vec2(100, 100));
    render();
    EXPECT_EQ(surface->readPixel(105, 210).g, 255) << "inside the first glyph";
    EXPECT_EQ(surface->readPixel(100, 210).g, 0) << "left of the first glyph";
}

// The 8 px caps contain the whole 6 px border, so it keeps its width when the box grows to 120 x
// 60. A plain stretch would widen it five times across, to 30 px, and the sample at x 7.5 would
// then be white.
TEST_F(LabelTest, NineSliceBackgroundKeepsItsBorderWidth) {
    // box.png: 24 px, a 6 px white border around blue; caps of 8 px on every side.
    Texture* texture = TextureCache::getInstance().addImage(widgetFixture("box.png"));
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture));
    ASSERT_NE(box, nullptr);
    box->setPreferredSize(Size(120, 60));
    box->setAnchorPoint(Vec2(0, 0));
    box->setPosition(Vec2(100, 100));
    scene->addChild(box);
    auto surface = OffscreenSurface::create(480, 320);
    ASSERT_TRUE(surface);
    surface->renderer().setDesignSize(Size(480, 320));
    surface->renderer().beginFrame(Color4B(0, 0, 0, 255));
    Director::getInstance()->drawScene(surface->renderer());
    surface->renderer().endFrame();
    // Takes a point in the box's own space, y up from its lower left corner, and reads the
    // surface, whose rows run downwards: (3, 3) becomes pixel (103, 217).
    auto at = [&](float x, float y) { return surface->readPixel(int(100 + x), int(320 - (100 + y))); };
    struct Case { float x, y; bool white; const char* where; };
    // The right border covers x 114 to 120 and the top one y 54 to 60, so x 113 is just inside the
    // blue and y 57 is in the middle of the white.
    const Case cases[] = {{3, 3, true, "corner"}, {3, 30, true, "left border"}, {60, 57, true, "top border"},
                          {60, 30, false, "centre"}, {7.5f, 30, false, "inside the border (a plain stretch would be white)"},
                          {113, 30, false, "inside the right border"}};
    for (const Case& c : cases) {
        const Color4B p = at(c.x, c.y);
        // Red and green decide, because blue is present in the white border as well as in the blue
        // centre.
        EXPECT_EQ(p.r == 255 && p.g == 255, c.white) << c.where << ": got " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
    EXPECT_EQ(at(130, 30).r, 0) << "nothing beyond the preferred size";
}

// ---- Edit box -------------------------------------------------------------------------------

class EditBoxTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The hooks are global and stand in for the system keyboard; the counters show how often
        // it would have been opened and closed.
        TextInput::setPlatformHooks([this] { ++opened; }, [this] { ++closed; });
        box = EditBox::create(Size(168, 48), nullptr);
        box->setFont(widgetFixture("fixture.fnt"), 30.f);
        box->setMaxLength(10);
        box->setReturnType(KeyboardReturnType::Done);
        box->setPosition(Vec2(240, 246));
        scene->addChild(box);
    }
    void TearDown() override {
        // The hooks capture this fixture and would outlive it, so they are removed before it is
        // destroyed; otherwise a focus change in a later test would call into a dead object.
        TextInput::setPlatformHooks(nullptr, nullptr);
        StageTest::TearDown();
    }
    EditBox* box = nullptr;
    int opened = 0, closed = 0;
};

// Keeps the text as it is at the moment of return, so later edits to the box do not alter what was
// recorded.
struct RecordingDelegate : EditBoxDelegate {
    void editBoxReturn(EditBox* box) override { returned.push_back(box->getText()); }
    void editBoxTextChanged(EditBox*, const std::string&) override { ++changes; }
    std::vector<std::string> returned;
    int changes = 0;
};

TEST_F(EditBoxTest, TapOpensTheKeyboardAndTypedTextIsLimitedInCharacters) {
    tap(Vec2(240, 246));
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(TextInput::focused(), box);

    TextInput::deliverText("p\xC3\xA4");     // p ä
    TextInput::deliverText("\x01" "x");      // a control character is dropped
    for (int i = 0; i < 5; ++i) TextInput::deliverText("\xF0\x9F\x98\x80");  // 😀 × 5
    // The box holds p, ä, x and five emoji, 8 characters, so "ab" fits and the rest is dropped.
    // The limit counts characters, not bytes: the full text is 26 bytes long.
    TextInput::deliverText("abcdef");        // only 2 more fit
    EXPECT_EQ(utf8::length(box->getText()), 10u);
    // The closing "ab" is a separate literal because a and b are hex digits and would otherwise be
    // read as part of the \x80 escape.
    EXPECT_EQ(box->getText(), "p\xC3\xA4x\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                              "\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "ab");
    TextInput::deliverBackspace();
    TextInput::deliverBackspace();
    TextInput::deliverBackspace();  // removes a whole 4-byte character
    EXPECT_EQ(box->getText(), "p\xC3\xA4x\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    // Seven characters are left, so 13 of these calls reach an empty box and must do nothing.
    for (int i = 0; i < 20; ++i) TextInput::deliverBackspace();
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, ReturnClosesTheKeyboardAndTellsTheDelegate) {
    RecordingDelegate delegate;
    box->setDelegate(&delegate);
    box->setText("player");
    box->openKeyboard();
    TextInput::deliverText("1");
    TextInput::deliverReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(TextInput::focused(), nullptr);
    EXPECT_EQ(delegate.returned, std::vector<std::string>{"player1"});
    TextInput::deliverText("ignored");  // nobody has the focus
    EXPECT_EQ(box->getText(), "player1");
    // A newline inside typed text acts as return.
    box->openKeyboard();
    // The x is added, the newline then closes the keyboard and reports to the delegate, and the y
    // arrives with no focus and is lost.
    TextInput::deliverText("x\ny");
    EXPECT_EQ(box->getText(), "player1x");
    EXPECT_EQ(delegate.returned.size(), 2u);
    EXPECT_GE(delegate.changes, 3);
}

TEST_F(EditBoxTest, AMenuInsideTheBoxGetsItsTaps) {
    std::vector<int> tags;
    MenuItem* change = MenuItem::create([&](Node* sender) { tags.push_back(sender->getTag()); });
    change->setContentSize(Size(40, 20));
    change->setTag(4);
    Menu* menu = Menu::create({change});
    menu->setPosition(Vec2(130, 24));  // inside the box, in the box's space
    // As the game builds it: the menu goes into the box before the box goes on the stage.
    RefPtr<EditBox> hold(box);
    // Removing the box drops the scene's reference; the local one keeps it alive until it is added
    // again.
    box->removeFromParent();
    box->addChild(menu, 2);
    scene->addChild(box);
    tap(box->convertToWorldSpace(Vec2(130, 24)));
    EXPECT_EQ(tags, std::vector<int>{4});
    EXPECT_FALSE(box->isEditing()) << "the button, not the box, took the tap";
    // The button is 40 wide around x 130, so x 20 is clear of it and the tap falls through to the
    // box.
    tap(box->convertToWorldSpace(Vec2(20, 24)));
    EXPECT_TRUE(box->isEditing());
}

TEST_F(EditBoxTest, OnlyOneBoxHasTheKeyboard) {
    EditBox* other = EditBox::create(Size(100, 40), nullptr);
    scene->addChild(other);
    box->openKeyboard();
    other->openKeyboard();
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(other->isEditing());
    // The open hook runs when the focus goes from nobody to a box, not when it passes from one box
    // to another.
    EXPECT_EQ(opened, 1) << "the keyboard stays open while the focus moves";
    TextInput::deliverText("z");
    EXPECT_EQ(other->getText(), "z");
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, TextIsCutToTheLimitAndFocusEndsWithTheBox) {
    box->setText("abcdefghijklmnop");
    EXPECT_EQ(box->getText(), "abcdefghij");
    box->setText("\xFF\xFE");  // malformed bytes are not kept raw
    // Each malformed byte becomes one U+FFFD, EF BF BD in UTF-8, so two bytes give two replacement
    // characters.
    EXPECT_EQ(box->getText(), "\xEF\xBF\xBD\xEF\xBF\xBD");
    box->openKeyboard();
    // The scene may have been the last owner, so from here the test looks only at TextInput and
    // the counter, not at the box.
    box->removeFromParent();  // leaving the stage gives the focus back
    EXPECT_EQ(TextInput::focused(), nullptr);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tw

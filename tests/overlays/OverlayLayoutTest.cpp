// Texts of the continue offer, the game-over screen and the pause screen that sit side by side
// stay apart on the small class (the fixture's 480 x 320), where the one bitmap font is
// relatively largest; the countdown's glow and the name box hold on both classes.
#include "tests/overlays/OverlayFixture.h"

#include <algorithm>  // std::min
#include <sstream>  // std::ostringstream
#include <string>   // std::string

#include "engine/render/BitmapFont.h"  // tw::BitmapFont: a label's font size
#include "engine/render/Label.h"     // tw::Label
#include "engine/render/Sprite.h"    // tw::Sprite
#include "engine/render/SpriteFrame.h"  // tw::SpriteFrame::getName
#include "engine/ui/EditBox.h"       // tw::EditBox
#include "overlays/ContinueLayer.h"  // ContinueLayer
#include "overlays/GameOverLayer.h"  // GameOverLayer
#include "overlays/PauseLayer.h"     // PauseLayer
#include "run/loop/GameLayer.h"           // GameLayer
#include "profile/Utility.h"          // Utility::getTotalCoins

namespace {

/// The first label under `root` showing `text`, or null.
tw::Label* labelWithText(tw::Node* root, const std::string& text) {
    if (auto* label = dynamic_cast<tw::Label*>(root); label && label->getString() == text) return label;
    for (tw::Node* child : root->getChildren())
        if (tw::Label* found = labelWithText(child, text)) return found;
    return nullptr;
}

/// The first sprite under `root` showing the sprite frame `frame`, or null.
const tw::Sprite* spriteWithFrame(tw::Node* root, const std::string& frame) {
    if (auto* sprite = dynamic_cast<tw::Sprite*>(root); sprite && sprite->getSpriteFrame() &&
                                                   sprite->getSpriteFrame()->getName() == frame)
        return sprite;
    for (tw::Node* child : root->getChildren())
        if (const tw::Sprite* found = spriteWithFrame(child, frame)) return found;
    return nullptr;
}

/// The node's content rectangle in window points.
tw::Rect worldBox(const tw::Node* node) {
    const tw::Size size = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect(tw::Rect(0, 0, size.width, size.height));
}

std::string describe(const tw::Rect& r) {
    std::ostringstream out;
    out << "[" << r.minX() << ".." << r.maxX() << "] x [" << r.minY() << ".." << r.maxY() << "]";
    return out.str();
}

/// The first node under `root` tagged `tag`, or null.
const tw::Node* nodeWithTag(const tw::Node* root, int tag) {
    if (root->getTag() == tag) return root;
    for (const tw::Node* child : root->getChildren())
        if (const tw::Node* found = nodeWithTag(child, tag)) return found;
    return nullptr;
}

}  // namespace

TEST_F(OverlayTest, SideBySideTextsOfTheOfferAndTheGameOverDoNotOverlap) {
    launch();
    ContinueLayer* offer = stepUntilShown<ContinueLayer>(3000);
    ASSERT_NE(nullptr, offer);
    const tw::Label* stars = labelWithText(offer, "your stars");
    const tw::Label* title = labelWithText(offer, "continue?");
    ASSERT_TRUE(stars && title);
    // Side by side on one line: a gap of 2 % of the width keeps them two words apart.
    const float gap = 0.02f * tw::Director::getInstance()->getWinSize().width;
    EXPECT_LE(worldBox(stars).maxX() + gap, worldBox(title).minX())
        << "\"your stars\" " << describe(worldBox(stars)) << ", \"continue?\" " << describe(worldBox(title));

    press(offer, ContinueLayer::kClose);
    GameOverLayer* gameOver = find<GameOverLayer>();
    ASSERT_NE(nullptr, gameOver);
    ASSERT_NE(nullptr, gameOver->nameBox()) << "an empty table takes the run's score";
    const tw::Label* change = labelWithText(gameOver, "[change]");
    ASSERT_NE(nullptr, change);
    const tw::Rect box = worldBox(gameOver->nameBox());
    EXPECT_FALSE(worldBox(change).intersects(box))
        << "\"[change]\" " << describe(worldBox(change)) << ", name box " << describe(box);
    EXPECT_LE(worldBox(change).maxX(), tw::Director::getInstance()->getWinSize().width) << "on screen";

    // The coins owned: the count sits beside the coin pile, not over it.
    const tw::Sprite* pile = spriteWithFrame(gameOver, "coins_0.png");
    const tw::Label* count = labelWithText(gameOver, std::to_string(Utility::getTotalCoins()));
    ASSERT_TRUE(pile && count);
    EXPECT_LE(worldBox(pile).maxX(), worldBox(count).minX())
        << "coin pile " << describe(worldBox(pile)) << ", its count " << describe(worldBox(count));
}

TEST_F(OverlayTest, EachPauseTitleClearsTheButtonThatSwitchesPanels) {
    launch();
    step(60);
    PauseLayer* pause = PauseLayer::openOver(run(), run()->getParent(), 20);
    ASSERT_NE(nullptr, pause);
    const float gap = 0.01f * tw::Director::getInstance()->getWinSize().width;
    const struct {
        const char* title;
        int button;    ///< the button shown with that panel
        int pressNext; ///< the button that opens the next case's panel
    } panels[] = {{"objectives", PauseLayer::kStats, PauseLayer::kStats},
                  {"stats", PauseLayer::kObjectives, 0}};
    for (const auto& panel : panels) {
        const tw::Label* title = labelWithText(pause, panel.title);
        const tw::Node* button = nodeWithTag(pause, panel.button);
        ASSERT_TRUE(title && button) << panel.title;
        EXPECT_LE(worldBox(button).maxX() + gap, worldBox(title).minX())
            << "\"" << panel.title << "\" " << describe(worldBox(title)) << ", its button " << describe(worldBox(button));
        if (panel.pressNext) {
            ASSERT_TRUE(press(pause, panel.pressNext));
        }
    }
}

TEST_F(OverlayTest, TheCountdownKeepsItsTealOnAPaleGlowThatFollowsItsDigitsOnBothClasses) {
    for (const tw::Size window : {tw::Size(480, 320), tw::Size(1024, 768)}) {
        const std::string on = std::to_string(int(window.width)) + " x " + std::to_string(int(window.height));
        launch(nullptr, Screen::Game, window);
        ContinueLayer* offer = stepUntilShown<ContinueLayer>(3000);
        ASSERT_NE(nullptr, offer) << on;
        const tw::Label* digits = offer->countdownLabel();
        const tw::Sprite* glow = offer->countdownGlow();
        ASSERT_TRUE(digits && glow) << on;
        const tw::Color3B teal = digits->getColor();
        EXPECT_TRUE(teal.r == 20 && teal.g == 119 && teal.b == 119)
            << on << ": the digits are (" << int(teal.r) << ", " << int(teal.g) << ", " << int(teal.b) << ")";
        EXPECT_EQ(digits, glow->getParent()) << on;
        EXPECT_LT(glow->getZOrder(), 0) << on << ": drawn under the digits";
        const tw::Color3B pale = glow->getColor();
        EXPECT_GE(std::min({pale.r, pale.g, pale.b}), 200) << on << ": a pale glow";
        EXPECT_GE(int(glow->getOpacity()), 200) << on;
        // Over "10" and, a second later, over the narrower "9": wider than the digits, as tall.
        for (const char* text : {"10", "9"}) {
            ASSERT_EQ(text, digits->getString()) << on;
            const tw::Rect box = worldBox(digits), under = worldBox(glow);
            EXPECT_NEAR(box.minX() + box.maxX(), under.minX() + under.maxX(), 1.f) << on << " \"" << text << "\"";
            EXPECT_NEAR(box.minY() + box.maxY(), under.minY() + under.maxY(), 1.f) << on << " \"" << text << "\"";
            EXPECT_GE(under.size.width, 1.5f * box.size.width)
                << on << " \"" << text << "\": glow " << describe(under) << ", digits " << describe(box);
            EXPECT_GE(under.size.height, box.size.height)
                << on << " \"" << text << "\": glow " << describe(under) << ", digits " << describe(box);
            step(60);
        }
    }
}

/// The visible text label of the name box (the name, or the placeholder while it is empty).
const tw::Label* shownName(const tw::EditBox* box) {
    for (const tw::Node* child : box->getChildren())
        if (auto* label = dynamic_cast<const tw::Label*>(child);
            label && label->isVisible() && label->getString() != "|")
            return label;
    return nullptr;
}

/// Font size in points that a label of the name box is drawn at.
float fontSizeOf(const tw::Label* label) {
    const tw::BitmapFont* font = label->getFont();
    return font ? label->getScale() * font->data().size / font->pixelsPerPoint() : 0.f;
}

TEST_F(OverlayTest, TheNameBoxAndChangeSitAtTheirPlacesAndNoNameRunsUnderChangeOrToTheEdge) {
    for (const tw::Size window : {tw::Size(480, 320), tw::Size(1024, 768)}) {
        const bool hd = window.width >= 768;
        const std::string on = std::to_string(int(window.width)) + " x " + std::to_string(int(window.height));
        launch(nullptr, Screen::Game, window);
        ContinueLayer* offer = stepUntilShown<ContinueLayer>(3000);
        ASSERT_NE(nullptr, offer) << on;
        press(offer, ContinueLayer::kClose);
        GameOverLayer* gameOver = find<GameOverLayer>();
        ASSERT_TRUE(gameOver && gameOver->nameBox()) << on;
        tw::EditBox* box = gameOver->nameBox();
        const float w = window.width, h = window.height;
        const tw::Rect frame = worldBox(box);
        EXPECT_NEAR(0.35f * w, frame.size.width, 0.01f) << on;
        EXPECT_NEAR(0.15f * h, frame.size.height, 0.01f) << on;
        EXPECT_NEAR(0.5f * w, frame.minX() + 0.5f * frame.size.width, 0.01f) << on;
        EXPECT_NEAR(0.77f * h, frame.minY() + 0.5f * frame.size.height, 0.01f) << on;
        EXPECT_EQ(200, box->getZOrder()) << on;

        const tw::Label* change = labelWithText(gameOver, "[change]");
        ASSERT_NE(nullptr, change) << on;
        const tw::Rect changeBox = worldBox(change);
        EXPECT_FLOAT_EQ(hd ? 1.f : 0.8f, change->getScale()) << on;
        // The item is placed; its scaled label starts at the item's lower-left corner.
        const tw::Rect item = worldBox(change->getParent());
        EXPECT_NEAR(frame.minY() + 0.5f * frame.size.height, item.minY() + 0.5f * item.size.height, 0.5f)
            << on << ": at half the box's height";
        if (hd) {
            EXPECT_NEAR(frame.minX() + 0.6f * frame.size.width, item.minX() + 0.5f * item.size.width, 0.5f)
                << on << ": centred at 0.6 of the box's width, " << describe(item);
        } else {
            EXPECT_GT(changeBox.minX(), frame.maxX()) << on << ": beside the box, " << describe(changeBox);
            EXPECT_LE(changeBox.maxX(), w) << on << ": on screen";
        }

        // The offered name at 30 points; long names shrink to their room, clear of "[change]"
        // on the HD class and of the box's right padding on the small one.
        const float roomEnd = hd ? changeBox.minX() : frame.maxX() - tw::EditBox::kTextPadding;
        const struct { const char* name; bool fullSize; } names[] = {
            {"player", true}, {"Alexandria", false}, {"WWWWWWWWWW", false}};
        for (const auto& n : names) {
            box->setText(n.name);
            box->openKeyboard();  // the caret shows after the text
            const tw::Label* text = shownName(box);
            ASSERT_NE(nullptr, text) << on << " " << n.name;
            ASSERT_EQ(n.name, text->getString()) << on;
            const tw::Rect drawn = worldBox(text);
            if (n.fullSize) EXPECT_NEAR(30.f, fontSizeOf(text), 0.01f) << on << " " << n.name;
            else EXPECT_LE(fontSizeOf(text), 30.f) << on << " " << n.name;
            EXPECT_GE(drawn.minX(), frame.minX() + tw::EditBox::kTextPadding - 0.01f) << on << " " << n.name;
            const tw::Label* caret = labelWithText(box, "|");
            ASSERT_TRUE(caret && caret->isVisible()) << on;
            EXPECT_LE(worldBox(caret).maxX(), roomEnd) << on << " " << n.name << ": text " << describe(drawn)
                                                     << ", caret " << describe(worldBox(caret));
            EXPECT_LE(drawn.size.height, frame.size.height) << on << " " << n.name;
            box->closeKeyboard();
        }
    }
}

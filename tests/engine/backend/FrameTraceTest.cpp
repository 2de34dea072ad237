// The frame trace that end-to-end tests read: the scene's name, the overlays shown bottom to
// top, the touchable items with their pictures and rectangles in window fractions, the nodes'
// own fields, and a line for every frame written to the file.
#include <gtest/gtest.h>

#include <cstdio>   // std::remove
#include <fstream>  // std::ifstream
#include <string>   // std::string

#include "engine/backend/FrameTrace.h"  // FrameTrace
#include "engine/core/Scene.h"          // Scene::setSceneName
#include "engine/render/Sprite.h"       // Sprite
#include "engine/render/SpriteFrame.h"  // SpriteFrame
#include "engine/render/Texture.h"      // Texture::createWithRGBA
#include "engine/ui/Menu.h"             // Menu
#include "engine/ui/MenuItem.h"         // MenuItemSprite
#include "engine/ui/ScrollView.h"       // ScrollView
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

class TracedNode : public Node {
public:
    static TracedNode* create() { return createAndInit<TracedNode>(); }
    void appendTraceFields(std::string& json) const override { json += ",\"probe\":7"; }
};

class FrameTraceTest : public StageTest {
protected:
    /// A 48 x 32 item showing the frame `name`, centred at `centre` (design points).
    MenuItemSprite* button(const std::string& name, Vec2 centre) {
        const std::vector<uint8_t> pixels(48 * 32 * 4, 255);
        Texture* texture = Texture::createWithRGBA(48, 32, pixels.data(), name);
        Sprite* picture = Sprite::createWithSpriteFrame(
            SpriteFrame::create(texture, Rect(0, 0, 48, 32), name));
        MenuItemSprite* item = MenuItemSprite::create(picture, nullptr);
        Menu* menu = Menu::create({item});
        menu->setPosition(centre);
        scene->addChild(menu);
        return item;
    }
};

TEST_F(FrameTraceTest, SceneOverlaysTouchablesAndFields) {
    scene->setSceneName("mainMenu");
    button("btnPlay.png", Vec2(240, 160));
    MenuItemSprite* off = button("btnOff.png", Vec2(100, 100));
    off->setEnabled(false);
    Node* pause = Node::create();
    pause->setOverlayName("pause");
    Node* panel = Node::create();
    panel->setOverlayName("objectivePanel");
    Node* hidden = Node::create();
    hidden->setOverlayName("gameOver");
    hidden->setVisible(false);
    scene->addChild(panel, 5);
    scene->addChild(pause, 1);
    scene->addChild(hidden, 9);
    scene->addChild(TracedNode::create());

    const std::string line = FrameTrace::line(12, true);
    EXPECT_EQ(0u, line.find("{\"frame\":12,\"scene\":\"mainMenu\",\"overlays\":[\"pause\",\"objectivePanel\"]"))
        << line;
    // 48 x 32 centred at (240, 160) of 480 x 320: lower-left (216, 144).
    EXPECT_NE(std::string::npos,
              line.find("\"touchables\":[{\"name\":\"btnPlay.png\",\"rect\":[0.4500,0.4500,0.1000,0.1000]}]"))
        << "only the enabled item, in window fractions, origin lower left: " << line;
    EXPECT_NE(std::string::npos, line.find(",\"probe\":7}")) << line;
    EXPECT_EQ(std::string::npos, FrameTrace::line(13, false).find("touchables"));
}

TEST_F(FrameTraceTest, AModalNodeLimitsTheTouchablesToItself) {
    button("btnPause.png", Vec2(400, 40));
    Node* overlay = Node::create();
    overlay->setModal(true);
    scene->addChild(overlay, 10);
    EXPECT_EQ("[]", FrameTrace::touchables());
    overlay->setModal(false);
    EXPECT_NE(std::string::npos, FrameTrace::touchables().find("btnPause.png"));
}

TEST_F(FrameTraceTest, ItemsOfAScrollViewAreListedOnlyWithTheirPartInTheView) {
    ScrollView* view = ScrollView::create(Size(240, 64));  // design (0, 96) .. (240, 160)
    view->setPosition(Vec2(0, 96));
    view->setContentSize(Size(240, 320));
    scene->addChild(view);
    MenuItemSprite* half = button("btnHalf.png", Vec2(100, 96));
    MenuItemSprite* gone = button("btnGone.png", Vec2(100, 250));
    for (MenuItemSprite* item : {half, gone}) {
        Node* menu = item->getParent();
        RefPtr<Node> keep(menu);
        menu->removeFromParent(false);
        view->getContainer()->addChild(menu);
    }
    // World y = 96 + offset + content y; the items are 48 x 32, so "half" spans content y
    // 80..112 and "gone" 234..266.
    EXPECT_EQ("[]", FrameTrace::touchables()) << "both are above the view at offset 0";
    view->setContentOffset(Vec2(0, -218));  // gone: y 112..144, all in the view
    EXPECT_EQ("[{\"name\":\"btnGone.png\",\"rect\":[0.1583,0.3500,0.1000,0.1000]}]", FrameTrace::touchables());
    view->setContentOffset(Vec2(0, -96));  // half: y 80..112, of which 96..112 is in the view
    EXPECT_EQ("[{\"name\":\"btnHalf.png\",\"rect\":[0.1583,0.3000,0.1000,0.0500]}]", FrameTrace::touchables())
        << "only the part in the view";
}

TEST_F(FrameTraceTest, TheFileGetsALinePerFrameAndTouchablesOnlyWhenTheyChange) {
    const std::string path = ::testing::TempDir() + "tw-frame-trace.jsonl";
    ASSERT_TRUE(FrameTrace::start(path));
    frames(2);
    button("btnPlay.png", Vec2(240, 160));
    frames(2);
    FrameTrace::stop();
    std::ifstream in(path);
    std::string lines[5];
    int count = 0;
    while (count < 5 && std::getline(in, lines[count])) ++count;
    ASSERT_EQ(4, count);
    EXPECT_NE(std::string::npos, lines[0].find("\"touchables\":[]")) << "first frame: " << lines[0];
    EXPECT_EQ(std::string::npos, lines[1].find("touchables")) << lines[1];
    EXPECT_NE(std::string::npos, lines[2].find("btnPlay.png")) << "the set changed: " << lines[2];
    EXPECT_EQ(std::string::npos, lines[3].find("touchables")) << lines[3];
    std::remove(path.c_str());
}

TEST_F(FrameTraceTest, AnUnwritableFileIsRefused) {
    EXPECT_FALSE(FrameTrace::start("/nonexistent-folder/trace.jsonl"));
    EXPECT_FALSE(FrameTrace::isOn());
}

}  // namespace
}  // namespace tw

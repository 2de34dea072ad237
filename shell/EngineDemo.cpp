// EngineDemo: sheet painted into memory, then one scene built from engine parts.
//
// Index
//   1. The demo sheet (pictures painted pixel by pixel, registered as sprite frames)
//   2. The touch layer (jump and tint on touch, back key quits)
//   3. Application handlers
#include "shell/EngineDemo.h"

#include <cmath>   // std::sqrt
#include <vector>  // std::vector

#include "engine/actions/Actions.h"           // MoveBy, RotateBy, FadeTo, ScaleTo, Sequence, ...
#include "engine/actions/Animate.h"           // Animate
#include "engine/actions/Animation.h"         // Animation::createWithNumberedFrames
#include "engine/core/Director.h"             // Director
#include "engine/core/Layer.h"                // Layer
#include "engine/core/Log.h"                  // logLine
#include "engine/core/Scene.h"                // Scene
#include "engine/render/LayerColor.h"         // LayerColor
#include "engine/render/Sprite.h"             // Sprite
#include "engine/render/SpriteBatchNode.h"    // SpriteBatchNode
#include "engine/render/SpriteFrame.h"        // SpriteFrame
#include "engine/render/SpriteFrameCache.h"   // SpriteFrameCache::addSpriteFrame
#include "engine/render/Texture.h"            // Texture::createWithRGBA
#include "engine/render/TextureCache.h"       // TextureCache::addTexture

namespace tw {
namespace {

// ---- 1. The demo sheet ---------------------------------------------------------------------------

constexpr int kSheetW = 256, kSheetH = 128;

// The sheet as RGBA bytes in memory, fully transparent at first. Every shape ends in put(), which
// replaces a pixel without blending, so the order of painting decides what covers what.
class Canvas {
public:
    Canvas() : pixels_(kSheetW * kSheetH * 4, 0) {}
    void disc(float cx, float cy, float r, Color4B c) {
        // The scanned square is a pixel wider than the disc on each side, since int() drops
        // fractions; the distance test below decides which pixels really belong.
        for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
            for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
                // Measures from the pixel's centre, hence the half. For the coin's disc at x 208
                // with radius 15, pixel 222 in row 16 is 14.5 away and is painted, while pixel 223
                // is 15.5 away and is not.
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r) put(x, y, c);
            }
    }
    void box(int x0, int y0, int w, int h, Color4B c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) put(x, y, c);
    }
    // Triangle pointing right inside (x0, y0, w, h).
    void arrow(int x0, int y0, int w, int h, Color4B c) {
        for (int y = 0; y < h; ++y) {
            // Runs from nearly 0 at the middle rows to nearly 1 at the top and bottom, so rows
            // shorten away from the middle. With w 48 and h 32, row 15 gives 0.03125 and 46
            // pixels, and row 0 gives 0.96875 and 1 pixel.
            const float half = std::abs(y + 0.5f - h / 2.f) / (h / 2.f);
            for (int x = 0; x < int(w * (1.f - half)); ++x) put(x0 + x, y0 + y, c);
        }
    }
    const uint8_t* data() const { return pixels_.data(); }

private:
    void put(int x, int y, Color4B c) {
        // Clips to the sheet, so shapes may reach past its edges without writing outside the
        // buffer. It does not clip to a single frame: a shape too large for its cell would spill
        // into its neighbour.
        if (x < 0 || y < 0 || x >= kSheetW || y >= kSheetH) return;
        uint8_t* p = &pixels_[(y * kSheetW + x) * 4];
        p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
    std::vector<uint8_t> pixels_;
};

struct FrameSpec { const char* name; int x, y, w, h; };
// Cells of the sheet as x, y, width and height. They must agree with the coordinates
// buildDemoSheet() paints at; moving a picture means changing both places.
const FrameSpec kFrames[] = {
    {"demo_hero_0.png", 0, 0, 48, 56},   {"demo_hero_1.png", 48, 0, 48, 56},
    {"demo_hero_2.png", 96, 0, 48, 56},  {"demo_hero_3.png", 144, 0, 48, 56},
    {"demo_coin.png", 192, 0, 32, 32},   {"demo_block.png", 0, 64, 48, 48},
    {"demo_arrow.png", 48, 64, 48, 32},
};

// A round flyer with a jet pack whose flame flickers over four frames.
void paintHero(Canvas& c, int x0, int frame) {
    // Flame length in pixels for each frame, so `frame` must be 0 to 3. The flame starts at y 34,
    // and the longest, 18, ends at 52, inside the 56-pixel cell.
    const int flame[] = {10, 16, 12, 18};
    c.box(x0 + 6, 14, 10, 20, Color4B(120, 130, 140, 255));                           // pack
    // Painted before the orange box, which covers its middle; the 8-pixel-wide disc shows one
    // pixel on either side of the 6-pixel box.
    c.disc(x0 + 11, 36 + flame[frame] / 2.f, 4.f, Color4B(255, 200, 40, 255));         // flame
    c.box(x0 + 8, 34, 6, flame[frame], Color4B(255, 120, 20, 255));
    c.disc(x0 + 28, 24, 16.f, Color4B(240, 110, 40, 255));                            // body
    c.disc(x0 + 34, 19, 6.f, Color4B(255, 255, 255, 255));                            // eye
    c.disc(x0 + 36, 19, 3.f, Color4B(20, 20, 30, 255));
}

void buildDemoSheet() {
    Canvas c;
    // The step of 48 is the width of a hero cell, so picture i lands in the cell named
    // demo_hero_i.png.
    for (int i = 0; i < 4; ++i) paintHero(c, i * 48, i);
    // The darker disc goes first, and the smaller bright one over it leaves a rim 4 pixels wide.
    // The block below gets its border the same way.
    c.disc(208, 16, 15.f, Color4B(180, 130, 10, 255));
    c.disc(208, 16, 11.f, Color4B(255, 215, 40, 255));
    c.box(0, 64, 48, 48, Color4B(90, 70, 60, 255));
    c.box(4, 68, 40, 40, Color4B(140, 110, 90, 255));
    c.arrow(48, 64, 48, 32, Color4B(90, 200, 255, 255));
    Texture* sheet = Texture::createWithRGBA(kSheetW, kSheetH, c.data(), "demo-sheet");
    // Without a texture no frames are registered. The layer checks each sprite it asks for, so it
    // can still be built without its pictures.
    if (!sheet) return;
    // The coin batch in DemoLayer::init() asks for the texture by this same name.
    TextureCache::getInstance().addTexture("demo-sheet", sheet);
    for (const FrameSpec& f : kFrames) {
        SpriteFrame* frame = SpriteFrame::create(sheet, Rect(float(f.x), float(f.y), float(f.w), float(f.h)), f.name);
        if (frame) SpriteFrameCache::getInstance().addSpriteFrame(frame, f.name);
    }
    logLine("DEMO: painted the demo sheet (%zu frames)", sizeof kFrames / sizeof kFrames[0]);
}

// ---- 2. The touch layer ------------------------------------------------------------------------

class DemoLayer : public Layer {
public:
    static DemoLayer* create() { return createAndInit<DemoLayer>(); }

    bool init() override {
        if (!Layer::init()) return false;
        const Size win = Director::getInstance()->getWinSize();
        const float s = win.width >= 768.f ? 1.5f : 0.75f;  // art scale for the two design sizes
        // The negative orders keep the backdrop behind the floor and ceiling strips, and both
        // behind the sprites, which are added at 1 and above.
        addChild(LayerColor::create(Color4B(18, 22, 44, 255)), -10);
        addChild(LayerColor::create(Color4B(70, 50, 40, 255), win.width, win.height * 0.12f), -5);
        LayerColor* ceiling = LayerColor::create(Color4B(70, 50, 40, 255), win.width, win.height * 0.12f);
        ceiling->setPosition(0, win.height * 0.88f);
        addChild(ceiling, -5);

        // A row of coins drawn as one batch, each bobbing a little out of step.
        if (SpriteBatchNode* coins = SpriteBatchNode::create("demo-sheet", 8)) {
            addChild(coins, 1);
            for (int i = 0; i < 8; ++i) {
                Sprite* coin = Sprite::createWithSpriteFrameName("demo_coin.png");
                if (!coin) break;
                coin->setScale(s);
                coin->setPosition(win.width * (0.45f + 0.06f * i), win.height * 0.55f);
                coins->addChild(coin);
                // The two delays add up to 0.8 s for every coin, so each loop lasts 1.8 s and the
                // stagger never drifts: coin 0 waits 0 s before and 0.8 s after its bob, coin 7
                // waits 0.7 s and 0.1 s.
                coin->runAction(RepeatForever::create(Sequence::create(
                    {DelayTime::create(0.1f * i), MoveBy::create(0.5f, Vec2(0, win.height * 0.04f)),
                     MoveBy::create(0.5f, Vec2(0, -win.height * 0.04f)), DelayTime::create(0.8f - 0.1f * i)})));
            }
        }

        // The flyer: a looping frame animation; touches make it jump and change colour.
        hero_ = Sprite::createWithSpriteFrameName("demo_hero_0.png");
        if (hero_) {
            hero_->setScale(s * 1.4f);
            hero_->setPosition(win.width * 0.22f, win.height * 0.5f);
            addChild(hero_, 2);
            // The prefix and the count of 4 must match the demo_hero_ names in kFrames. At 0.08 s
            // a frame, the flicker repeats every 0.32 s.
            if (Animation* flicker = Animation::createWithNumberedFrames("demo_hero_", 4, 0.08f))
                hero_->runAction(RepeatForever::create(Animate::create(flicker)));
        }

        // A block running a sequence of moves, turns, fades and scales.
        if (Sprite* block = Sprite::createWithSpriteFrameName("demo_block.png")) {
            block->setScale(s);
            block->setPosition(win.width * 0.5f, win.height * 0.3f);
            addChild(block, 1);
            // The moves, fades and scales each return to where they began, so the block does not
            // wander over many loops. Only the turn is left standing: each 3.9 s loop adds 90
            // degrees, and the block is upright again after four.
            block->runAction(RepeatForever::create(Sequence::create(
                {MoveBy::create(1.0f, Vec2(win.width * 0.3f, 0)), RotateBy::create(0.5f, 90.f),
                 FadeTo::create(0.4f, 70), FadeTo::create(0.4f, 255), MoveBy::create(1.0f, Vec2(-win.width * 0.3f, 0)),
                 ScaleTo::create(0.3f, s * 1.4f), ScaleTo::create(0.3f, s)})));
        }

        // Two arrows, the second mirrored and half transparent.
        for (int i = 0; i < 2; ++i) {
            Sprite* arrow = Sprite::createWithSpriteFrameName("demo_arrow.png");
            if (!arrow) break;
            arrow->setScale(s);
            arrow->setPosition(win.width * (0.1f + 0.12f * i), win.height * 0.8f);
            arrow->setFlippedX(i == 1);
            arrow->setOpacity(i == 1 ? 128 : 255);
            addChild(arrow, 1);
        }

        setTouchEnabled(true);
        setBackKeyEnabled(true);
        return true;
    }

    bool onTouchBegan(const Touch& touch) override {
        static const Color3B kTints[] = {{255, 255, 255}, {120, 255, 120}, {120, 180, 255}, {255, 120, 200}};
        if (!hero_) return false;
        // Steps before use, so the first touch already shows the second tint, green; the fourth
        // touch wraps round to white.
        tint_ = (tint_ + 1) % 4;
        hero_->setColor(kTints[tint_]);
        const Size win = Director::getInstance()->getWinSize();
        // The moves are relative, so a second jump begun in mid-air would stack on the first and
        // lift the flyer higher. The tag tells the jump from the flicker animation on the same
        // sprite. A touch during a jump still changes the colour.
        if (!hero_->getActionByTag(kJumpTag)) {
            Action* jump = Sequence::create({MoveBy::create(0.25f, Vec2(0, win.height * 0.15f)),
                                             MoveBy::create(0.25f, Vec2(0, -win.height * 0.15f))});
            jump->setTag(kJumpTag);
            hero_->runAction(jump);
        }
        // A coin pops up where the touch landed and fades away.
        if (Sprite* pop = Sprite::createWithSpriteFrameName("demo_coin.png")) {
            pop->setPosition(touch.getLocation());
            addChild(pop, 3);
            // Fading and growing run together for half a second, then the sprite removes itself;
            // without that last step every touch would leave an invisible child on the layer.
            pop->runAction(Sequence::create({Spawn::create({FadeOut::create(0.5f), ScaleTo::create(0.5f, 2.f)}),
                                             RemoveSelf::create()}));
        }
        logLine("DEMO: touch at (%.0f, %.0f)", touch.getLocation().x, touch.getLocation().y);
        return true;
    }

    void onBackKey() override {
        logLine("DEMO: back key, quitting");
        Director::getInstance()->end();
    }

private:
    static constexpr int kJumpTag = 7;
    Sprite* hero_ = nullptr;  // child of this layer
    int tint_ = 0;
};

}  // namespace

// ---- 3. Application handlers -----------------------------------------------------------------------

bool EngineDemo::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    const Size frame = director->getFrameSize();
    // Set before the layer is created, because its init() places everything by the window size. A
    // frame 768 wide already gets the large design, whose width of 1024 then selects the 1.5 art
    // scale; the small one, 480 wide, selects 0.75.
    director->setDesignResolutionSize(frame.width >= 768.f ? Size(1024, 768) : Size(480, 320));
    director->setAnimationInterval(1.0 / 60.0);
    // Must run before DemoLayer::create(), which looks the frames up by name.
    buildDemoSheet();
    Scene* scene = Scene::create();
    DemoLayer* layer = DemoLayer::create();
    if (!scene || !layer) return false;
    scene->addChild(layer);
    director->runWithScene(scene);
    logLine("DEMO: running in a %gx%g frame, design %gx%g", frame.width, frame.height, director->getWinSize().width,
            director->getWinSize().height);
    return true;
}

void EngineDemo::applicationDidEnterBackground() {
    logLine("DEMO: background");
    Director::getInstance()->stopAnimation();
    Director::getInstance()->pause();
}

// Undoes the background handler step by step, and resumes the director without asking whether it
// was paused before.
void EngineDemo::applicationWillEnterForeground() {
    logLine("DEMO: foreground");
    Director::getInstance()->startAnimation();
    Director::getInstance()->resume();
}

}  // namespace tw

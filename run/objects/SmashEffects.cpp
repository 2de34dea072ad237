// SmashEffects: the pools of a wall smash's chips, crumbles, blinks and blast icons, and how a
// member is restarted.
#include "run/objects/SmashEffects.h"

#include <algorithm>  // std::max
#include <cstdio>     // std::snprintf
#include <cstdlib>    // std::abs
#include <utility>    // std::move

#include "engine/actions/Actions.h"        // MoveTo, DelayTime, FadeOut, CallFunc, CallFuncN, Sequence
#include "engine/actions/Animate.h"        // tw::Animate
#include "engine/actions/Animation.h"      // tw::Animation
#include "engine/core/Director.h"          // tw::Director::getScheduler
#include "engine/core/Log.h"               // tw::logLine
#include "engine/core/Scheduler.h"         // tw::Scheduler::reserve
#include "engine/io/FileUtils.h"           // tw::FileUtils::isFileExist
#include "engine/render/Label.h"           // tw::Label
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem
#include "engine/render/Renderer.h"        // tw::Renderer::viewport
#include "engine/render/Sprite.h"          // tw::Sprite
#include "engine/render/SpriteFrame.h"     // tw::SpriteFrame::getRectInPixels
#include "engine/render/SpriteFrameCache.h"  // tw::SpriteFrameCache (the walls' frames)
#include "engine/render/Texture.h"         // tw::Texture::reserveParts, sdlTexture
#include "profile/Utility.h"               // Utility::isIPad
#include "run/objects/CMAnimation.h"       // CMAnimation::animationWithFrame
#include "run/objects/Character.h"         // Character eyes
#include "run/objects/Obstacle.h"          // Obstacle::removeWeakWallAnimation
#include "run/objects/RunSprites.h"        // run::spriteWithFrame

namespace run {

namespace {
constexpr const char* kChipsFile = "nawBrokenWallParticles.plist";
constexpr int kChips = 10;
constexpr int kChipsDepth = 1, kBlastDepth = 2;
/// Frames in a row a stretched copy is asked for before its pre-scaled part is made.
constexpr unsigned kPreparedFrames = 2;
/// The opacity the icon is drawn at to make its faded part (any below full).
constexpr uint8_t kPreparedFade = 128;
/// Part textures reserved per picture where copies are stretched: one for the first frame's
/// unstretched copy and four for the sizes the stretched copy rounds to (a pixel more or less
/// each way, by its place); the fading icon has four more. Copied 1:1, one (two for the icon).
constexpr int kPartsStretched = 5;

/// The first member of `pool` that `idle` finds free, else a new one from `make`, kept in the
/// pool (that smash allocates).
template <class Pool, class Idle, class Make>
auto idleMember(Pool& pool, Idle idle, Make make) -> decltype(pool.back().get()) {
    for (auto& member : pool)
        if (idle(*member)) return member.get();
    pool.push_back(make());
    return pool.back().get();
}

/// Draws through a function: the node that makes a smash's pictures ready.
class DrawHook : public tw::Node {
public:
    using Draw = std::function<void(tw::Renderer&, const tw::AffineTransform&)>;
    static DrawHook* create(Draw draw) { return tw::createAndInit<DrawHook>(std::move(draw)); }
    bool init(Draw draw) {
        draw_ = std::move(draw);
        return tw::Node::init();
    }
    void draw(tw::Renderer& renderer, const tw::AffineTransform& toWorld, uint8_t) override { draw_(renderer, toWorld); }

private:
    Draw draw_;
};
}  // namespace

/// A crumble and the wall it crumbles (held until its end, or until the member's next use
/// when the wall was taken away meanwhile).
struct SmashEffects::Crumble {
    tw::RefPtr<tw::Action> action;
    tw::RefPtr<Obstacle> wall;
};

/// A blast icon with its label and their actions.
struct SmashEffects::Blast {
    tw::RefPtr<tw::Sprite> icon;
    tw::Label* label = nullptr;  ///< the icon's child
    tw::MoveTo* rise = nullptr;  ///< held by `iconAction`
    tw::RefPtr<tw::Action> iconAction, labelAction;
};

SmashEffects::SmashEffects(tw::Node* stage, tw::Size winSize, const RunCast& cast,
                           std::function<void(tw::Node* icon)> blastEnded)
    : stage_(stage), winSize_(winSize), cast_(cast), blastEnded_(std::move(blastEnded)) {
    static const bool chipsFound = [] {
        const bool found = tw::FileUtils::getInstance().isFileExist(kChipsFile);
        if (!found) tw::logLine("RUN: %s is missing; smashes show no chips", kChipsFile);
        return found;
    }();
    chipsAvailable_ = chipsFound;
    crumbleFrames_ = CMAnimation::animationWithFrame("brokenWall_", 5, 0.05f);
    if (crumbleFrames_) crumbleSample_ = tw::Sprite::createWithSpriteFrame(crumbleFrames_->getFrames()[0].get());
    for (int i = 0; i < kPoolSize; ++i) {
        if (chipsAvailable_) chips_.emplace_back(makeChips());
        crumbles_.push_back(makeCrumble());
        blinks_.emplace_back(makeBlink());
        blasts_.push_back(makeBlast());
    }
    stage_->addChild(DrawHook::create([this](tw::Renderer& renderer, const tw::AffineTransform& toWorld) {
        prepare(renderer, toWorld);
    }),
                     kPreparationDepth);
}

SmashEffects::~SmashEffects() {
    // Their call-backs point here.
    auto stop = [](tw::Action* action) {
        if (action && action->isRunning()) action->getTarget()->stopAction(action);
    };
    for (auto& crumble : crumbles_) stop(crumble->action.get());
    for (auto& blink : blinks_) stop(blink.get());
    for (auto& blast : blasts_) stop(blast->iconAction.get());
}

// ---- Making the pictures ready -------------------------------------------------------------

void SmashEffects::prepare(tw::Renderer& renderer, const tw::AffineTransform& toWorld) {
    // Counted in the renderer's frames: a frame may visit the scene more than once (the first
    // visit lists what it would draw, to find what changed).
    if (!preparing_) {
        preparing_ = true;
        firstPreparedFrame_ = renderer.frame();
        if (!chips_.empty() && chips_[0]->getTexture()) chips_[0]->getTexture()->sdlTexture(renderer);
        // The chips' updates register again at every smash (here, once the run's own are in).
        tw::Director::getInstance()->getScheduler()->reserve(chips_.size());
    }
    const unsigned frame = renderer.frame() - firstPreparedFrame_;
    if (frame >= kPreparedFrames) return;
    // In the middle of the window, where the cave's background covers them.
    const tw::Vec2 middle(0.5f * winSize_.width, 0.5f * winSize_.height);
    for (auto& blast : blasts_) {
        blast->icon->setPosition(middle);
        blast->icon->visit(renderer, toWorld, 255);
    }
    tw::Sprite* icon = blasts_[0]->icon.get();
    icon->draw(renderer, toWorld.concat(icon->nodeToParentTransform()), kPreparedFade);
    if (crumbleSample_) {
        crumbleSample_->setPosition(middle);
        for (const auto& frame : crumbleFrames_->getFrames()) {
            crumbleSample_->setSpriteFrame(frame.get());
            crumbleSample_->visit(renderer, toWorld, 255);
        }
    }
    if (frame + 1 == kPreparedFrames && !partsReserved_) {
        partsReserved_ = true;
        reservePartsFor(renderer);
    }
}

void SmashEffects::reservePartsFor(tw::Renderer& renderer) {
    const tw::Viewport& view = renderer.viewport();
    auto reserve = [&](tw::SpriteFrame* frame, bool fades) {
        tw::Texture* texture = frame ? frame->getTexture() : nullptr;
        if (!texture || !texture->sdlTexture(renderer)) return;
        // A part is the rectangle as uploaded (a first stretched copy) or as shown on the
        // output (pixels), a pixel more or less by where it stands.
        const tw::Rect pixels = frame->getRectInPixels();
        const int k = texture->uploadScale();
        const int uploadW = k * int(pixels.size.width + 0.5f), uploadH = k * int(pixels.size.height + 0.5f);
        const tw::Size points = frame->getOriginalSize();
        const int outputW = int(points.width * view.scaleX + 0.5f), outputH = int(points.height * view.scaleY + 0.5f);
        const bool stretched = std::abs(outputW - uploadW) > 1 || std::abs(outputH - uploadH) > 1;
        const int count = stretched ? kPartsStretched + (fades ? kPartsStretched - 1 : 0) : (fades ? 2 : 1);
        texture->reserveParts(renderer, pixels, count, std::max(uploadW, outputW) + 1, std::max(uploadH, outputH) + 1);
    };
    reserve(blasts_[0]->icon->getSpriteFrame(), true);
    if (crumbleFrames_)
        for (const auto& frame : crumbleFrames_->getFrames()) reserve(frame.get(), false);
    // The walls themselves, whose copies round to those sizes too as they scroll in.
    tw::SpriteFrameCache& cache = tw::SpriteFrameCache::getInstance();
    for (const char* wall : {"obstacle_20.png", "obstacle_21.png"})
        if (cache.hasSpriteFrame(wall)) reserve(cache.getSpriteFrameByName(wall), false);
}

// ---- Chips -----------------------------------------------------------------------------------

tw::ParticleSystem* SmashEffects::makeChips() {
    tw::ParticleSystem* chips = tw::ParticleSystem::createForRestarts(kChipsFile);
    chips->setTotalParticles(kChips);
    chips->setAutoRemoveOnFinish(true);
    return chips;
}

tw::ParticleSystem* SmashEffects::idleChips() {
    return idleMember(chips_, [](const tw::ParticleSystem& chips) { return !chips.getParent(); },
                      [this] { return tw::RefPtr<tw::ParticleSystem>(makeChips()); });
}

void SmashEffects::showChips(tw::Vec2 at) {
    if (!chipsAvailable_) return;
    tw::ParticleSystem* chips = idleChips();
    chips->restartSystem();
    chips->setPosition(at);
    stage_->addChild(chips, kChipsDepth);
}

// ---- Crumble ---------------------------------------------------------------------------------

std::unique_ptr<SmashEffects::Crumble> SmashEffects::makeCrumble() {
    auto crumble = std::make_unique<Crumble>();
    Crumble* member = crumble.get();
    tw::Action* frames = crumbleFrames_ ? static_cast<tw::Action*>(tw::Animate::create(crumbleFrames_.get()))
                                        : tw::DelayTime::create(0.25f);  // no crumble frames: the wall still goes
    crumble->action = tw::Sequence::create({
        frames,
        tw::CallFunc::create([member] {
            tw::RefPtr<Obstacle> wall = std::move(member->wall);
            if (wall) wall->removeWeakWallAnimation();
        }),
    });
    return crumble;
}

SmashEffects::Crumble* SmashEffects::idleCrumble() {
    return idleMember(crumbles_, [](const Crumble& crumble) { return !crumble.action->isRunning(); },
                      [this] { return makeCrumble(); });
}

void SmashEffects::crumble(Obstacle* wall) {
    tw::Sprite* sprite = wall ? wall->getSprite() : nullptr;
    if (!sprite) return;
    Crumble* member = idleCrumble();
    member->wall = wall;
    sprite->runAction(member->action.get());
}

// ---- Blink -----------------------------------------------------------------------------------

tw::Action* SmashEffects::makeBlink() {
    const RunCast cast = cast_;
    return tw::Sequence::create({
        tw::CallFunc::create([cast] {
            if (Character* character = cast.currentCharacter()) character->addEyesAnimation();
        }),
        tw::DelayTime::create(0.15f),
        tw::CallFunc::create([cast] {
            if (Character* character = cast.currentCharacter()) character->removeEyesAnimation();
        }),
    });
}

tw::Action* SmashEffects::idleBlink() {
    return idleMember(blinks_, [](const tw::Action& blink) { return !blink.isRunning(); },
                      [this] { return tw::RefPtr<tw::Action>(makeBlink()); });
}

void SmashEffects::blink() { stage_->runAction(idleBlink()); }

// ---- Blast icon ------------------------------------------------------------------------------

std::unique_ptr<SmashEffects::Blast> SmashEffects::makeBlast() {
    auto blast = std::make_unique<Blast>();
    blast->icon = spriteWithFrame("iconBlast.png");
    // Room for the widest points a smash gives, so a new text fits the label's picture.
    blast->label = tw::Label::createWithBMFont("fontChubby.fnt", "+00000");
    const tw::Size iconSize = blast->icon->getContentSize();
    blast->label->setPosition(tw::Vec2(1.5f * iconSize.width, 0.5f * iconSize.height));
    blast->label->setScale(Utility::isIPad() ? 1.f : 0.6f);
    blast->icon->addChild(blast->label, kBlastDepth);
    blast->rise = tw::MoveTo::create(0.3f, tw::Vec2());
    const std::function<void(tw::Node*)> ended = blastEnded_;
    blast->iconAction = tw::Sequence::create({
        blast->rise,
        tw::DelayTime::create(0.3f),
        tw::FadeOut::create(0.5f),
        tw::CallFuncN::create([ended](tw::Node* icon) { ended(icon); }),
    });
    blast->labelAction = tw::Sequence::create({tw::DelayTime::create(0.6f), tw::FadeOut::create(0.5f)});
    return blast;
}

SmashEffects::Blast* SmashEffects::idleBlast() {
    return idleMember(blasts_, [](const Blast& blast) { return !blast.icon->getParent(); },
                      [this] { return makeBlast(); });
}

tw::Sprite* SmashEffects::showBlast(tw::Vec2 at, int points, tw::Label** label) {
    Blast* blast = idleBlast();
    tw::Sprite* icon = blast->icon.get();
    icon->setPosition(at);
    icon->setOpacity(255);
    stage_->addChild(icon, kBlastDepth);
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    blast->label->setString(text);
    blast->label->setOpacity(255);
    blast->rise->setEndPosition(tw::Vec2(at.x, 0.85f * winSize_.height));
    icon->runAction(blast->iconAction.get());
    blast->label->runAction(blast->labelAction.get());
    if (label) *label = blast->label;
    return icon;
}

}  // namespace run

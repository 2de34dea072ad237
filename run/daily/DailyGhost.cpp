// The daily ghost: its picture, its place each frame, its trace field.
#include "run/daily/DailyGhost.h"

#include <cstdio>   // std::snprintf
#include <utility>  // std::move

#include "engine/actions/Actions.h"         // tw::RepeatForever
#include "engine/actions/Animate.h"         // tw::Animate
#include "engine/actions/Animation.h"       // tw::Animation
#include "engine/render/Sprite.h"           // tw::Sprite
#include "engine/render/SpriteFrameCache.h" // tw::SpriteFrameCache
#include "run/objects/RunSprites.h"         // run::spriteWithFrame
#include "run/state/RunState.h"             // RunState::loopFrames, scrolled

namespace {

/// The frames of each character's flying loop (as the run's character has them).
constexpr int kLoopFrames[] = {20, 20, 4, 9};
/// The ghost loops over at most this many of them, evenly spread and shown as long as the run's
/// character shows its whole loop: each faded picture is a texture of its own on the software
/// renderer (Texture::uploadPart), and a texture keeps only a few.
constexpr int kMostFrames = 7;
constexpr float kFrameDelay = 0.05f;

/// The looping flight of `character`, or null when its frames are missing.
tw::Action* flyingLoop(int character) {
    const int count = kLoopFrames[character];
    const int stride = (count + kMostFrames - 1) / kMostFrames;
    tw::Animation* animation = tw::Animation::create(kFrameDelay * static_cast<float>(stride));
    const std::string prefix = "char" + std::to_string(character) + "_";
    const tw::SpriteFrameCache& frames = tw::SpriteFrameCache::getInstance();
    for (int i = 0; i < count; i += stride) {
        const std::string name = prefix + std::to_string(i) + ".png";
        if (frames.hasSpriteFrame(name)) animation->addSpriteFrame(frames.getSpriteFrameByName(name));
    }
    if (animation->getFrames().empty()) return nullptr;
    return tw::RepeatForever::create(tw::Animate::create(animation));
}

}  // namespace

DailyGhost* DailyGhost::create(std::shared_ptr<const run::GhostRun> ghost, const RunState& run, float winWidth) {
    return tw::createAndInit<DailyGhost>(std::move(ghost), run, winWidth);
}

bool DailyGhost::init(std::shared_ptr<const run::GhostRun> ghost, const RunState& run, float winWidth) {
    if (!ghost || ghost->character < 0 || ghost->character > 3) return false;
    ghost_ = std::move(ghost);
    path_ = std::make_unique<run::GhostPath>(ghost_->track);
    run_ = &run;
    winWidth_ = winWidth;
    sprite_ = run::spriteWithFrame("char" + std::to_string(ghost_->character) + "_0.png");
    if (tw::Action* loop = flyingLoop(ghost_->character)) sprite_->runAction(loop);
    addChild(sprite_);
    setVisible(false);  // until its first frame places it
    return true;
}

void DailyGhost::onEnter() {
    tw::Node::onEnter();
    scheduleUpdate();  // after the run's own call-backs, scheduled when its layer entered
}

void DailyGhost::update(float /*dt*/) {
    const run::GhostLook look = path_->at(run_->loopFrames);
    const float x = look.x - static_cast<float>(run_->scrolled);
    const float halfWidth = 0.5f * sprite_->getContentSize().width;
    const bool inWindow = x + halfWidth > 0.f && x - halfWidth < winWidth_;
    setVisible(look.shown && inWindow);
    if (!isVisible()) return;
    sprite_->setPosition(tw::Vec2(x, look.y));
    sprite_->setOpacity(static_cast<uint8_t>(static_cast<float>(kOpacity) * look.opacity + 0.5f));
}

void DailyGhost::appendTraceFields(std::string& json) const {
    char field[96];
    std::snprintf(field, sizeof field, ",\"ghost\":{\"x\":%.2f,\"y\":%.2f,\"opacity\":%d}", sprite_->getPositionX(),
                  sprite_->getPositionY(), static_cast<int>(sprite_->getOpacity()));
    json += field;
}

// WallPool: which walls may be taken again, and how one is put back into a new wall's state.
#include "run/objects/WallPool.h"

#include "engine/core/Action.h"              // tw::Action::isRunning
#include "engine/render/Sprite.h"            // tw::Sprite
#include "engine/render/SpriteFrameCache.h"  // tw::SpriteFrameCache::hasSpriteFrame
#include "run/objects/Obstacle.h"            // Obstacle
#include "run/objects/ObstaclePattern.h"     // ObstaclePattern::bob
#include "run/objects/UserData.h"            // UserData

namespace run {

WallPool::WallPool(const std::string& frameName, tw::Size winSize) : winSize_(winSize) {
    if (!tw::SpriteFrameCache::getInstance().hasSpriteFrame(frameName)) return;
    entries_.reserve(2 * kPrepared);
    for (int i = 0; i < kPrepared; ++i) entries_.push_back(make(frameName));
}

WallPool::Entry WallPool::make(const std::string& frameName) const {
    Entry entry;
    entry.wall = Obstacle::create();
    entry.wall->userData = UserData::create();
    entry.sprite = tw::Sprite::createWithSpriteFrameName(frameName);
    entry.bob = ObstaclePattern::bob(winSize_);
    return entry;
}

bool WallPool::idle(const Entry& entry) {
    // Held by the pool alone: the wall is out of the run's list and no crumble keeps it, its
    // body is destroyed (the body held the record) and the run's removal has taken its sprite
    // off the stage and out of the record.
    const UserData* record = entry.wall->userData.get();
    return entry.wall->referenceCount() == 1 && record && record->referenceCount() == 1 && !record->getSprite() &&
           entry.sprite->referenceCount() == 1 && !entry.bob->isRunning();
}

WallPool::Wall WallPool::take(const std::string& frameName) {
    if (!tw::SpriteFrameCache::getInstance().hasSpriteFrame(frameName)) return Wall{};
    Entry* entry = nullptr;
    for (Entry& e : entries_) {
        if (idle(e)) {
            entry = &e;
            break;
        }
    }
    if (!entry) {
        entries_.push_back(make(frameName));
        entry = &entries_.back();
    }
    Obstacle* wall = entry->wall.get();
    UserData* record = wall->userData.get();
    // A new wall's state (Obstacle's and UserData's defaults, the sprite's frame).
    wall->moving = false;
    wall->bobLowY = wall->bobLastY = 0.f;
    wall->bobRising = true;
    wall->pattern = 0;
    wall->moved = false;
    wall->body = nullptr;
    entry->sprite->setSpriteFrame(frameName);
    record->reset(entry->sprite.get());
    return Wall{wall, record, entry->bob.get()};
}

}  // namespace run

// Coins of a run: requesting patterns, scrolling, the magnet's start and removal; and the
// per-frame walk of the pick-ups, which scroll the same way.
#include "run/loop/GameLayer.h"

#include <iterator>  // std::prev

#include "engine/actions/Actions.h"  // Sequence, DelayTime, CallFunc
#include "engine/render/Sprite.h"    // tw::Sprite
#include "run/objects/Coins.h"               // Coins
#include "run/objects/CoinsPattern.h"        // CoinsPattern
#include "run/objects/PowerUps.h"            // PowerUps
#include "run/objects/UserData.h"            // UserData

void GameLayer::addCoins() {
    tw::RefPtr<CoinsPattern> pattern(CoinsPattern::create());
    pattern->createWithCoins(context_, cast_);
}

void GameLayer::requestCoins() {
    runAction(tw::Sequence::create({
        tw::DelayTime::create(0.1f),
        tw::CallFunc::create([this] { addCoins(); }),
    }));
}

void GameLayer::removeCoin(Coins* coin) {
    if (!coin || !coin->userData) return;
    tw::RefPtr<Coins> keep(coin);  // the dictionary may hold the last reference
    coin->userData->setReadyForDeletion(true);
    coins.erase(coin->key());
}

void GameLayer::moveCoinsAndPickUps() {
    const float speed = getGameSpeed();
    const float magnetReach = 0.5f * winSize.width;
    // Last to first; erasing a coin leaves the iterators of the others valid.
    for (auto after = coins.end(); after != coins.begin();) {
        const auto current = std::prev(after);
        Coins* coin = current->second.get();
        UserData* record = coin->userData.get();
        tw::Sprite* sprite = coin->getSprite();
        if (!record || record->getReadyForDeletion() || !sprite) {
            after = current;
            continue;
        }
        const float x = sprite->getPositionX();
        if (state.magnetActive && !record->magnetApplied && x > 0.f && x <= magnetReach) {
            record->magnetApplied = true;
            coin->ApplyMagnetPower();
        }
        const float moved = sprite->getPositionX() - speed;
        if (moved < -sprite->getContentSize().width) {
            removeCoin(coin);  // `after` stays valid
            continue;
        }
        if (!record->magnetApplied) sprite->setPositionX(moved);
        after = current;
    }

    for (size_t i = powerUps.size(); i-- > 0;) {
        PowerUps* pickUp = powerUps[i].get();
        tw::Sprite* sprite = pickUp->getSprite();
        if (!sprite) continue;
        const float x = sprite->getPositionX() - speed;
        if (x < -50.f) {
            removePowerUp(pickUp);
        } else {
            sprite->setPositionX(x);
        }
    }
}

// MainMenuLayer's character carousel: the display of the current character (animated picture,
// flame, bob, label), the tap that shows the next one, and the idle cycle that now spins the
// character, now sprinkles stars over it.
#include <cstddef>  // size_t

#include "engine/actions/Actions.h"     // tw::Sequence, tw::RepeatForever, tw::DelayTime, ...
#include "engine/actions/Animate.h"     // tw::Animate
#include "engine/render/Label.h"        // tw::Label
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem
#include "engine/render/Sprite.h"       // tw::Sprite
#include "engine/ui/Menu.h"             // tw::Menu
#include "engine/ui/MenuItem.h"         // tw::MenuItemSprite
#include "menus/MainMenuLayer.h"
#include "screens/ScreenKit.h"            // frameSprite, textLabel, byClass
#include "profile/Utility.h"            // Utility
#include "run/objects/CMAnimation.h"            // CMAnimation::animationWithFrame

namespace {

/// One row of the carousel: the character, its name, its frames and where its flame sits in
/// its picture (fractions of the picture's size).
struct CarouselRow {
    CharacterType type;
    const char* name;
    const char* prefix;
    int frames;
    const char* flameFrame;
    const char* flamePrefix;
    float flameX, flameY;
};

constexpr CarouselRow kCarousel[kCharacterTypeCount] = {
    {kCharacterTypeNormanBlue, "Jackson", "char0_", 20, "flameChar0_0.png", "flameChar0_", 0.f, 0.32f},
    {kCharacterTypeJohnyOrange, "Sistah", "char1_", 20, "flameChar1_0.png", "flameChar1_", 0.16f, 0.7f},
    {kCharacterTypeBellaRed, "Lance", "char2_", 4, "flameChar2_0.png", "flameChar2_", -0.1f, 0.1f},
    {kCharacterTypeVinnyGreen, "Penelope", "char3_", 9, "flameChar3_0.png", "flameChar3_", -0.04f, 0.28f},
};

const CarouselRow& currentRow() { return kCarousel[static_cast<int>(Utility::getCharactorType())]; }

constexpr float kFrameDelay = 0.05f;  // seconds per frame of the character and flame animations
const char* const kStarsParticle = "newStarsParticle.plist";

/// `animation` forever, or null when none of its frames exists (already logged).
tw::Action* forever(tw::Animation* animation) {
    tw::Animate* animate = animation ? tw::Animate::create(animation) : nullptr;
    return animate ? tw::RepeatForever::create(animate) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The display

void MainMenuLayer::addCharMenu(const std::string& prefix, int frames, const std::string& name) {
    if (idleCycle_) stopAction(idleCycle_.get());
    // A spin under way belongs to the old picture: its end must not move the new one.
    if (spin_) stopAction(spin_.get());
    prefix_ = prefix;
    frames_ = frames;
    const std::string still = prefix + "0.png";
    charPicture_ = screens::frameSprite(still);
    charItem_ = tw::MenuItemSprite::create(charPicture_, screens::frameSprite(still),
                                           [this](tw::Node* sender) { charMenuCallBack(sender); });
    charMenu_ = screens::menuAt(charItem_, tw::Vec2(0.25f * win_.width, 0.5f * win_.height));
    addChild(charMenu_.get(), 2);
    makeStars();

    const tw::Size picture = charItem_->getContentSize();
    const tw::Vec2 labelAt(0.5f * picture.width, -0.75f * picture.height);
    if (firstDisplay_) {
        idleSecondWait_ = 3.f;
        startIdleCycle();
        charLabel_ = screens::textLabel(screens::kMarkerFont, "Tap To Change", screens::byClass(1.0f, 0.5f));
        charLabel_->setPosition(labelAt);
        charItem_->addChild(charLabel_, 2);
        startBob();
        firstDisplay_ = false;
    } else {
        charLabel_ = screens::textLabel(screens::kMarkerFont, name, screens::byClass(1.0f, 0.6f));
        charLabel_->setPosition(labelAt);
        charItem_->addChild(charLabel_, 10);
        startBob();
        idleSecondWait_ = 2.f;
        startIdleCycle();
    }
    runCharAnimation(prefix, frames);
    addCharacterFlameAnimation();
}

int MainMenuLayer::pickedRow() const {
    if (!picked_) return -1;
    return (carouselIndex_ + kCharacterTypeCount - 1) % kCharacterTypeCount;
}

void MainMenuLayer::showPickedRow(int row) {
    if (row < 0 || row >= kCharacterTypeCount) return;
    carouselIndex_ = row;
    charMenuCallBack(nullptr);
}

void MainMenuLayer::charMenuCallBack(tw::Node*) {
    picked_ = true;
    if (charMenu_) charMenu_->removeFromParent(true);
    charMenu_ = nullptr;
    stars_ = nullptr;  // went with the item
    const CarouselRow& row = kCarousel[carouselIndex_];
    Utility::setCharactorType(row.type);
    storedName_ = row.name;
    carouselIndex_ = (carouselIndex_ + 1) % kCharacterTypeCount;
    addCharMenu(row.prefix, row.frames, row.name);
}

void MainMenuLayer::startIdleCycle() {
    idleCycle_ = tw::RepeatForever::create(tw::Sequence::create({
        tw::DelayTime::create(2.0f),
        tw::CallFunc::create([this] { runCharacterAction(); }),
        tw::DelayTime::create(idleSecondWait_),
        tw::CallFunc::create([this] { resetActions(); }),
    }));
    runAction(idleCycle_.get());
}

void MainMenuLayer::startBob() {
    const float lift = 0.05f * win_.height;
    bob_ = tw::RepeatForever::create(tw::Sequence::create({
        tw::MoveTo::create(0.6f, tw::Vec2(0.f, lift)),
        tw::MoveTo::create(0.6f, tw::Vec2(0.f, -lift)),
    }));
    charItem_->runAction(bob_.get());
}

void MainMenuLayer::runCharAnimation(const std::string& prefix, int frames) {
    if (tw::Action* animation = forever(CMAnimation::animationWithFrame(prefix, frames, kFrameDelay)))
        charPicture_->runAction(animation);
}

void MainMenuLayer::addCharacterFlameAnimation() {
    const CarouselRow& row = currentRow();
    const tw::Size picture = charPicture_->getContentSize();
    runFlameAnimations(row.flameFrame, row.flamePrefix, 4,
                       tw::Vec2(row.flameX * picture.width, row.flameY * picture.height));
}

void MainMenuLayer::runFlameAnimations(const std::string& frame, const std::string& prefix, int frames,
                                       tw::Vec2 position) {
    tw::Sprite* flame = screens::frameSprite(frame);
    flame->setPosition(position);
    charPicture_->addChild(flame, 2);
    flame_ = flame;
    flamePrefix_ = prefix;
    flameFrames_ = frames;
    runFlameAnimation();
}

void MainMenuLayer::runFlameAnimation() {
    if (tw::Action* animation = forever(CMAnimation::animationWithFrame(flamePrefix_, flameFrames_, kFrameDelay)))
        flame_->runAction(animation);
}

// ---------------------------------------------------------------------------------------------
// The idle cycle: a spin with stars, or stars alone, then the stars go

// The spin, the turn and the stars are made once and restarted at every cycle: a steady menu
// allocates nothing.

void MainMenuLayer::runCharacterAction() {
    if (Utility::randomIntBetween(0, 2) == 0) {
        if (!spin_) {
            spin_ = tw::Sequence::create({
                tw::CallFunc::create([this] { runRotateAction(); }),
                tw::DelayTime::create(1.2f),
                tw::CallFunc::create([this] { resetRotateAction(); }),
            });
        }
        stopAction(spin_.get());
        runAction(spin_.get());
    } else {
        addStarsParticle();
    }
}

void MainMenuLayer::runRotateAction() {
    // Turn about the picture's centre without moving it: the anchor goes to the centre and the
    // position follows by half the picture.
    const tw::Size size = charPicture_->getContentSize();
    charPicture_->setPosition(charPicture_->getPosition() + tw::Vec2(0.5f * size.width, 0.5f * size.height));
    charPicture_->setAnchorPoint(tw::Vec2(0.5f, 0.5f));
    addStarsParticle();
    if (!turn_) turn_ = tw::Sequence::create({tw::RotateBy::create(0.6f, 380.f), tw::RotateBy::create(0.6f, -20.f)});
    charPicture_->stopAction(turn_.get());
    charPicture_->runAction(turn_.get());
}

void MainMenuLayer::resetRotateAction() {
    const tw::Size size = charPicture_->getContentSize();
    charPicture_->setAnchorPoint(tw::Vec2(0.f, 0.f));
    charPicture_->setPosition(charPicture_->getPosition() - tw::Vec2(0.5f * size.width, 0.5f * size.height));
}

void MainMenuLayer::makeStars() {
    stars_ = tw::ParticleSystem::create(kStarsParticle);
    if (!stars_) return;
    const tw::Size item = charItem_->getContentSize();
    stars_->setPosition(tw::Vec2(0.2f * item.width, 0.5f * item.height));
    stars_->stopSystem();  // quiet until the idle cycle sprinkles them
    charItem_->addChild(stars_.get(), -1, kStarsParticleTag);
}

void MainMenuLayer::addStarsParticle() {
    if (stars_) stars_->resetSystem();
}

void MainMenuLayer::resetActions() {
    // Every star goes at once.
    if (!stars_) return;
    stars_->resetSystem();
    stars_->stopSystem();
}

// ---------------------------------------------------------------------------------------------
// Around the platform's pages

void MainMenuLayer::removeCharacter() {
    if (charItem_) charItem_->removeChildByTag(kStarsParticleTag, true);
    stars_ = nullptr;
    if (bob_) charItem_->stopAction(bob_.get());
    if (idleCycle_) stopAction(idleCycle_.get());
    // Everything of the menu stands still (the badge too; it is not restarted).
    cleanup();
}

void MainMenuLayer::stopAnimations() {
    platformPageOpen_ = true;  // no demo over a platform page
    if (!idleCycle_) return;
    removeCharacter();
}

void MainMenuLayer::restartCharacterAnimations() {
    scheduleOnce([this](float) { startAnimations(); }, "startAnimations", 0.5f);
}

void MainMenuLayer::startAnimations() {
    platformPageOpen_ = false;
    if (!idleCycle_) return;
    removeCharacter();
    startIdleCount();
    makeStars();
    charItem_->setPosition(tw::Vec2(0.f, 0.f));
    charMenu_->setPosition(tw::Vec2(0.25f * win_.width, 0.5f * win_.height));
    // A spin cut short leaves the picture turned about its centre; it goes back to its corner.
    charPicture_->setRotation(0.f);
    charPicture_->setAnchorPoint(tw::Vec2(0.f, 0.f));
    charPicture_->setPosition(tw::Vec2(0.f, 0.f));
    startIdleCycle();
    startBob();
    runCharAnimation(prefix_, frames_);
    runFlameAnimation();
}

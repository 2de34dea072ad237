// ContinueLayer: the continue offer, its countdown and its two buttons.
#include "overlays/ContinueLayer.h"

#include "engine/actions/Actions.h"  // Sequence, DelayTime, CallFunc, Repeat
#include "engine/core/Director.h"    // tw::Director::getWinSize
#include "engine/render/Label.h"     // tw::Label
#include "engine/render/LayerColor.h"  // tw::LayerColor
#include "engine/render/Sprite.h"    // tw::Sprite
#include "objectives/ObjectiveTracker.h"  // ObjectiveTracker: 39 at the offer, 34 at closing
#include "overlays/OverlayParts.h"   // labels, buttons, backdrop
#include "profile/Utility.h"         // Utility
#include "run/GameLayer.h"           // GameLayer

namespace {
constexpr int kOfferZ = 2;
}  // namespace

ContinueLayer* ContinueLayer::create(GameLayer* run) { return tw::createAndInit<ContinueLayer>(run); }

bool ContinueLayer::init(GameLayer* run) {
    Options options;
    options.overlayName = "continue";
    options.modal = true;
    if (!run || !tw::Layer::init() || !initScreen(options)) return false;
    run_ = run;
    win_ = tw::Director::getInstance()->getWinSize();
    countdown_ = kCountdownSeconds;
    ++run_->state.continueCount;
    ObjectiveTracker::instance().continueOffered(*run_, run_->state.continueCount);

    tw::LayerColor* backdrop = overlays::addBackdrop(this, tw::Color4B(50, 50, 50, 120), kOfferZ);
    if (tw::Sprite* panel = tw::Sprite::create("middleRectangle.png")) {
        panel->setPosition(tw::Vec2(0.5f * win_.width, 0.5f * win_.height));
        backdrop->addChild(panel);
        const tw::Size size = panel->getContentSize();
        if (tw::Sprite* star = tw::Sprite::createWithSpriteFrameName("coinsStars_4.png")) {
            star->setAnchorPoint(tw::Vec2(0.f, 1.f));
            star->setPosition(tw::Vec2(size.width * 0.01f, size.height));
            panel->addChild(star, 22);
        }
        // On the small class the one font is relatively larger: at 0.6 "your stars" ran into
        // "continue?"; 0.45 keeps a gap between them.
        overlays::addLabel(panel, "your stars", tw::Vec2(0.01f * win_.width, size.height * 0.83f), tw::Vec2(0.f, 1.f),
                           overlays::hdScale(0.45f), 10);
        starsLabel_ = overlays::addLabel(panel, std::to_string(Utility::getTotalStars()),
                                         tw::Vec2(0.15f * win_.width, size.height * 0.9f), tw::Vec2(0.f, 0.5f), 1.f,
                                         kOfferZ);
    }

    tw::Node* offer = tw::Node::create();
    const float u = Utility::isIPad() ? 1.5f : 0.9f;
    overlays::addLabel(offer, "continue?", tw::Vec2(0.5f * win_.width, 0.75f * win_.height), tw::Vec2(0.5f, 0.5f), u,
                       kOfferZ, overlays::kMarkerFont);
    countdownLabel_ = overlays::addLabel(offer, std::to_string(countdown_),
                                         tw::Vec2(0.5f * win_.width, 0.5f * win_.height), tw::Vec2(0.5f, 0.5f), u,
                                         kOfferZ, overlays::kMarkerFont);
    countdownLabel_->setColor(tw::Color3B(20, 119, 119));
    addChild(offer, kOfferZ);

    auto press = [this](tw::Node* sender) { menuCallBack(sender); };
    const tw::Vec2 buttonAt(0.5f * win_.width, 0.25f * win_.height);
    overlays::addButton(offer, "btnStar.png", kContinue, buttonAt, kOfferZ, press);
    overlays::addLabel(offer, std::to_string(price()), tw::Vec2(buttonAt.x * 1.05f, buttonAt.y * 1.04f),
                       tw::Vec2(0.5f, 0.5f), overlays::hdScale(0.7f), kOfferZ);
    overlays::addButton(this, "btnClose.png", kClose, tw::Vec2(0.9f * win_.width, 0.75f * win_.height), kOfferZ,
                        press);
    return true;
}

void ContinueLayer::appendTraceFields(std::string& json) const {
    json += ",\"countdown\":" + std::to_string(countdown_);
}

int ContinueLayer::price() const { return run_->state.continueCount; }

void ContinueLayer::runTimer() {
    countdown_ = kCountdownSeconds;
    runAction(tw::Repeat::create(tw::Sequence::create({
                                     tw::DelayTime::create(1.f),
                                     tw::CallFunc::create([this] { updateTimer(); }),
                                 }),
                                 kTimerSteps));
}

void ContinueLayer::updateTimer() {
    if (decided_) return;
    if (countdown_ == 0) {
        // 0 has been shown for a second: the offer is declined (and leaves the stage now).
        countdown_ = kCountdownSeconds;
        showGameOver(false);
        return;
    }
    Utility::playSound("counter.caf");
    --countdown_;
    countdownLabel_->setString(std::to_string(countdown_));
}

void ContinueLayer::menuCallBack(tw::Node* sender) {
    overlays::playClick();
    if (decided_) return;
    if (sender->getTag() == kContinue) continueRun();
    else if (sender->getTag() == kClose) closeOffer();
}

void ContinueLayer::onBackKey() {
    if (!decided_) closeOffer();
}

void ContinueLayer::continueRun() {
    const int stars = Utility::getTotalStars();
    if (stars < price()) return;  // the offer and its countdown go on
    decided_ = true;
    Utility::playSound("continue.mp3");
    Utility::setTotalStars(stars - price());
    Utility::flushProfile();  // spent stars stay spent if the game is killed now
    run_->announce(RunEventKind::StarsChanged);
    run_->state.controlsLocked = false;
    // The player is here and chose to go on: a trip to the background during the offer does
    // not stop the run again with its pause screen.
    Utility::isPauseScene = false;
    GameLayer* run = run_;
    stopAllActions();
    close();
    run->resumeAllTargets();
}

void ContinueLayer::closeOffer() {
    Utility::setTotalRovArovs(Utility::getTotalRovArovs() + run_->state.tapCount);
    ObjectiveTracker::instance().continueClosed(*run_);
    showGameOver(true);
}

void ContinueLayer::showGameOver(bool closedByPlayer) {
    if (decided_) return;
    decided_ = true;
    stopAllActions();
    tw::RefPtr<ContinueLayer> keep(this);
    run_->announce(RunEventKind::ContinueDeclined, run_->state.continueCount, closedByPlayer ? 1 : 0);
    close();
}

// ContinueLayer: the continue offer, its countdown and its two buttons.
#include "overlays/ContinueLayer.h"

#include <algorithm>  // std::max

#include "engine/actions/Actions.h"  // Sequence, DelayTime, CallFunc, Repeat
#include "engine/core/Director.h"    // tw::Director::getWinSize
#include "engine/render/Label.h"     // tw::Label
#include "engine/render/LayerColor.h"  // tw::LayerColor
#include "engine/render/Sprite.h"    // tw::Sprite
#include "engine/ui/Menu.h"          // tw::Menu::setFocusFirst
#include "objectives/ObjectiveTracker.h"  // ObjectiveTracker: 39 at the offer, 34 at closing
#include "screens/ScreenKit.h"       // labels, buttons, backdrop
#include "profile/Utility.h"         // Utility
#include "run/loop/RunControl.h"          // RunControl: the offer, the resumption, the decline

namespace {
constexpr int kOfferZ = 2;
const tw::Color3B kCountdownColor(20, 119, 119);
// The countdown's teal and the font's dark outline vanish on the dark panel: a soft pale glow
// under the digits gives that outline a light ground. It reaches past the text's box by a
// share of its size, so it grows with the digits on either class.
constexpr const char* kGlowPicture = "ptcSoftDot.png";
const tw::Color3B kGlowColor(225, 255, 245);
constexpr uint8_t kGlowOpacity = 230;
// The text's box is a whole line tall, about twice the digits' ink: the glow is as tall as
// the box and wider than the digits, at least as wide as tall.
constexpr float kGlowWidth = 1.8f;   ///< of the text's width
constexpr float kGlowHeight = 1.0f;  ///< of the text's height
}  // namespace

ContinueLayer* ContinueLayer::create(RunControl run) { return tw::createAndInit<ContinueLayer>(run); }

bool ContinueLayer::init(RunControl run) {
    Options options;
    options.overlayName = "continue";
    options.modal = true;
    if (!run || !tw::Layer::init() || !initScreen(options)) return false;
    run_ = run;
    win_ = tw::Director::getInstance()->getWinSize();
    countdown_ = kCountdownSeconds;
    const int offers = run_.offerContinue();
    ObjectiveTracker::instance().continueOffered(run_, offers);

    tw::LayerColor* backdrop = screens::addBackdrop(this, tw::Color4B(50, 50, 50, 120), kOfferZ);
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
        screens::addLabel(panel, "your stars", tw::Vec2(0.01f * win_.width, size.height * 0.83f), tw::Vec2(0.f, 1.f),
                          screens::byClass(1.f, 0.45f), 10);
        starsLabel_ = screens::addLabel(panel, std::to_string(Utility::getTotalStars()),
                                        tw::Vec2(0.15f * win_.width, size.height * 0.9f), tw::Vec2(0.f, 0.5f), 1.f,
                                        kOfferZ);
    }

    tw::Node* offer = tw::Node::create();
    const float u = Utility::isIPad() ? 1.5f : 0.9f;
    screens::addLabel(offer, "continue?", tw::Vec2(0.5f * win_.width, 0.75f * win_.height), tw::Vec2(0.5f, 0.5f), u,
                      kOfferZ, screens::kMarkerFont);
    countdownLabel_ = screens::addLabel(offer, std::to_string(countdown_),
                                        tw::Vec2(0.5f * win_.width, 0.5f * win_.height), tw::Vec2(0.5f, 0.5f), u,
                                        kOfferZ, screens::kMarkerFont);
    countdownLabel_->setColor(kCountdownColor);
    countdownGlow_ = tw::Sprite::create(kGlowPicture);
    if (countdownGlow_) {
        countdownGlow_->setColor(kGlowColor);
        countdownGlow_->setOpacity(kGlowOpacity);
        countdownLabel_->addChild(countdownGlow_, -1);
    }
    showCountdown(countdown_);
    addChild(offer, kOfferZ);

    auto press = [this](tw::Node* sender) { menuCallBack(sender); };
    const tw::Vec2 buttonAt(0.5f * win_.width, 0.25f * win_.height);
    tw::Menu* buy = screens::addButton(offer, "btnStar.png", kContinue, buttonAt, kOfferZ, press);
    // The keyboard's and the controller's first press continues: the button a player means.
    if (buy) buy->setFocusFirst();
    screens::addLabel(offer, std::to_string(price()), tw::Vec2(buttonAt.x * 1.05f, buttonAt.y * 1.04f),
                      tw::Vec2(0.5f, 0.5f), screens::byClass(1.f, 0.7f), kOfferZ);
    screens::addButton(this, "btnClose.png", kClose, tw::Vec2(0.9f * win_.width, 0.75f * win_.height), kOfferZ,
                       press);
    return true;
}

void ContinueLayer::appendTraceFields(std::string& json) const {
    json += ",\"countdown\":" + std::to_string(countdown_);
}

int ContinueLayer::price() const { return run_.state().continueCount; }

void ContinueLayer::showCountdown(int value) {
    countdownLabel_->setString(std::to_string(value));
    if (!countdownGlow_) return;
    // In the label's own points: centred on the text and stretched over it.
    const tw::Size text = countdownLabel_->getContentSize();
    const tw::Size dot = countdownGlow_->getContentSize();
    if (dot.width <= 0.f || dot.height <= 0.f) return;
    countdownGlow_->setPosition(tw::Vec2(0.5f * text.width, 0.5f * text.height));
    countdownGlow_->setScaleX(std::max(kGlowWidth * text.width, kGlowHeight * text.height) / dot.width);
    countdownGlow_->setScaleY(kGlowHeight * text.height / dot.height);
}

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
    showCountdown(countdown_);
}

void ContinueLayer::menuCallBack(tw::Node* sender) {
    screens::playClick();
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
    const RunControl run = run_;  // closing may release this offer
    stopAllActions();
    close();
    run.resumeAfterContinue();
}

void ContinueLayer::closeOffer() {
    run_.addTapsToProfile();
    ObjectiveTracker::instance().continueClosed(run_);
    showGameOver(true);
}

void ContinueLayer::showGameOver(bool closedByPlayer) {
    if (decided_) return;
    decided_ = true;
    stopAllActions();
    tw::RefPtr<ContinueLayer> keep(this);
    run_.declineContinue(closedByPlayer);
    close();
}

// GameOverLayer: results, leaderboards, the name for the high-score table, fireworks, the ways
// out.
#include "overlays/GameOverLayer.h"

#include <algorithm>  // std::max

#include "engine/actions/Actions.h"       // RepeatForever, Sequence, CallFunc, DelayTime
#include "engine/core/Director.h"         // tw::Director::getWinSize
#include "engine/core/Ref.h"              // tw::RefPtr
#include "engine/render/BitmapFont.h"     // tw::BitmapFont: the name's width per point
#include "engine/render/Label.h"          // tw::Label
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem
#include "engine/render/Sprite.h"         // tw::Sprite
#include "engine/ui/EditBox.h"            // tw::EditBox
#include "engine/ui/Menu.h"               // tw::Menu
#include "engine/ui/Scale9Sprite.h"       // tw::Scale9Sprite
#include "game/GameBridge.h"              // GameBridge
#include "game/Leaderboards.h"            // the boards the scores screen re-posts to as well
#include "game/SceneFlow.h"               // SceneFlow, Screen
#include "objectives/ObjectiveTracker.h"  // ObjectiveTracker::gameOverOpened
#include "screens/ScreenKit.h"            // labels, buttons, backdrop
#include "profile/Utility.h"              // Utility
#include "run/loop/RunControl.h"               // RunControl::state

namespace {

constexpr int kLabelZ = 10;
constexpr int kButtonZ = 2;
constexpr int kNameBoxZ = 200;
constexpr int kFireworksZ = 1;
constexpr int kLastPlace = Utility::kHighScorePlaces - 1;
constexpr float kNameGap = 0.01f;  ///< of the width, between the name and "[change]"

}  // namespace

GameOverLayer* GameOverLayer::create(RunControl run) { return tw::createAndInit<GameOverLayer>(run); }

bool GameOverLayer::init(RunControl run) {
    Options options;
    options.overlayName = "gameOver";
    options.modal = true;
    if (!tw::Layer::init() || !initScreen(options)) return false;
    // 1. Scales, size, flags.
    win_ = tw::Director::getInstance()->getWinSize();
    run_ = run;
    busy_ = saved_ = false;
    score_ = Utility::getTotalScore();

    // 2-3. The platform hears of the game's end and of the results.
    GameBridge::sendFlurryReport("GAME END");
    postOnLeaderBoard(Leaderboards::highScoreId(Utility::isAndroid), score_);
    postOnLeaderBoard(Leaderboards::distanceId(Utility::isAndroid), Utility::getTotalDistance());
    GameBridge::setDefaultPlayer();

    // 4. Backdrop, coins owned, the five results.
    screens::addBackdrop(this, tw::Color4B(50, 50, 50, 100), 0);
    // The coin pile ends at 0.1 w; its count starts 0.02 w right of it, so the number sits
    // beside the coins and never over them.
    const tw::Vec2 coinAt(0.1f * win_.width, 0.9f * win_.height);
    if (tw::Sprite* coin = tw::Sprite::createWithSpriteFrameName("coins_0.png")) {
        coin->setAnchorPoint(tw::Vec2(1.f, 0.5f));
        coin->setPosition(coinAt);
        addChild(coin);
    }
    screens::addLabel(this, std::to_string(Utility::getTotalCoins()), tw::Vec2(coinAt.x + 0.02f * win_.width, coinAt.y),
                      tw::Vec2(0.f, 0.5f), screens::byClass(1.f, 0.6f), kLabelZ);
    const int minutes = run_ ? run_.state().minutes : 0;
    const int seconds = run_ ? run_.state().seconds : 0;
    addResultRow("score:", std::to_string(score_), 0.7f);
    addResultRow("distance:", std::to_string(Utility::getTotalDistance()) + " meters", 0.6f);
    addResultRow("walls smashed:", std::to_string(Utility::getTotalWallSmashed()), 0.5f);
    addResultRow("tight squeezes:", std::to_string(Utility::getTotalTightSqueezes()), 0.4f);
    addResultRow("game time:", screens::gameTimeText(minutes, seconds), 0.3f);

    // 5. The name box.
    checkForMinScore();

    // 6. Fireworks for a top-three score (an empty place counts as 0).
    for (int place = 0; place < 3; ++place) {
        if (score_ <= Utility::getPlayerScore(place)) continue;
        fireworks_ = true;
        runAction(tw::RepeatForever::create(tw::Sequence::create({
            tw::CallFunc::create([this] { addStarsEffect(); }),
            tw::DelayTime::create(1.f),
        })));
        Utility::playSound("fireworks.mp3");
        break;
    }

    // 7. Title and the four ways out.
    screens::addLabel(this, "game over", tw::Vec2(0.5f * win_.width, 0.95f * win_.height), tw::Vec2(0.5f, 0.5f),
                      2.f * screens::byClass(1.f, 0.7f), kLabelZ);
    auto press = [this](tw::Node* sender) { menuCallBack(sender); };
    screens::addButton(this, "btnMenu.png", kMenu, tw::Vec2(0.1f * win_.width, 0.1f * win_.height), kButtonZ, press);
    screens::addButton(this, "btnUpgrades.png", kUpgrades, tw::Vec2(0.7f * win_.width, 0.1f * win_.height), kButtonZ,
                       press);
    screens::addButton(this, "btnNewGame.png", kNewGame, tw::Vec2(0.9f * win_.width, 0.1f * win_.height), kButtonZ,
                       press);
    screens::addButton(this, "btnScore.png", kScores, tw::Vec2(0.5f * win_.width, 0.1f * win_.height), kButtonZ,
                       press);

    // 8. Objective 23 looks at the table before this run's score enters it.
    achievement23();
    return true;
}

void GameOverLayer::addResultRow(const std::string& title, const std::string& value, float y) {
    const float t = screens::byClass(1.f, 0.6f);
    const tw::Vec2 titleAt(0.485f * win_.width, y * win_.height);
    screens::addLabel(this, title, titleAt, tw::Vec2(1.f, 0.5f), t, kLabelZ);
    screens::addLabel(this, value, tw::Vec2(titleAt.x + 0.02f * win_.width, titleAt.y), tw::Vec2(0.f, 0.5f), t,
                      kLabelZ);
}

void GameOverLayer::postOnLeaderBoard(const std::string& leaderboardId, int value) {
    GameBridge::submitScore(leaderboardId, value);
}

void GameOverLayer::checkForMinScore() {
    if (Utility::getPlayerScore(kLastPlace) >= score_) return;
    // The box reaches down over the score row's top; its picture keeps clear of that row (see
    // the art), so only the name itself is seen.
    const tw::Size box(0.35f * win_.width, 0.15f * win_.height);
    const tw::Vec2 boxAt(0.5f * win_.width, 0.77f * win_.height);
    tw::Scale9Sprite* background = tw::Scale9Sprite::createWithSpriteFrameName("boxTransparent.png");
    nameBox_ = tw::EditBox::create(box, background);
    nameBox_->setPosition(boxAt);
    nameFontSize_ = kNameFontSize;
    nameBox_->setFont(screens::kChubbyFont, nameFontSize_);
    nameBox_->setFontColor(tw::Color3B::white());
    nameBox_->setMaxLength(kNameLength);
    nameBox_->setReturnType(tw::KeyboardReturnType::Done);
    // The platform's default name where it gives one (the desktop: the name typed last time,
    // stored in answer to "setDefaultPlayer"); an Android device never stores one.
    std::string name = kDefaultName;
    const std::string stored = Utility::getDefaultPlayerName();
    if (!stored.empty() && stored != "(null)") name = stored;
    nameBox_->setPlaceHolder(name);
    nameBox_->setText(name);  // cut to the box's length at a character boundary
    nameBox_->setPlaceholderFontColor(tw::Color3B::white());
    addChild(nameBox_, kNameBoxZ);

    // "[change]": on the HD class inside the box, centred at 0.6 of its width; on the small
    // class beside it, centred at 1.3 box widths from its left edge, or further right when the
    // label is too wide for that to clear the box's right edge (the one font is relatively
    // larger there). It is the layer's child, above the box, so the box's clip never cuts it.
    tw::Label* change = tw::Label::createWithBMFont(screens::kChubbyFont, "[change]");
    change->setScale(screens::byClass(1.f, 0.8f));
    tw::MenuItemLabel* item = tw::MenuItemLabel::create(change, [this](tw::Node* sender) { menuCallBack(sender); });
    item->setTag(kChangeName);
    tw::Menu* menu = tw::Menu::create({item});
    const float boxLeft = boxAt.x - 0.5f * box.width;
    // The item is as wide as the unscaled label and the scaled label starts at its left edge.
    const float halfItem = 0.5f * item->getContentSize().width;
    float changeX = boxLeft + box.width * 0.6f;
    if (!Utility::isIPad()) {
        const float clearOfBox = boxLeft + box.width + 0.01f * win_.width + halfItem;
        changeX = std::max(boxLeft + box.width * 1.3f, clearOfBox);
    }
    menu->setPosition(tw::Vec2(changeX, boxAt.y));
    addChild(menu, kNameBoxZ + 1);

    const float textLeft = boxLeft + tw::EditBox::kTextPadding;
    // The name has the room from the box's text padding up to "[change]" where that is inside
    // the box, else up to the same padding before the box's right edge.
    const float roomEnd = Utility::isIPad() ? changeX - halfItem - kNameGap * win_.width
                                            : boxLeft + box.width - tw::EditBox::kTextPadding;
    nameRoom_ = roomEnd - textLeft;
    nameBox_->setDelegate(this);
    fitName();
}

void GameOverLayer::fitName() {
    if (!nameBox_) return;
    const std::string& shown = nameBox_->getText().empty() ? nameBox_->getPlaceHolder() : nameBox_->getText();
    // The caret follows the text while the keyboard is open: it needs the room too.
    tw::RefPtr<tw::Label> probe(tw::Label::createWithBMFont(screens::kChubbyFont, shown + "|"));
    const tw::BitmapFont* font = probe->getFont();
    if (!font || font->data().size <= 0.f) return;
    const float widthAtOnePoint = probe->getContentSize().width * font->pixelsPerPoint() / font->data().size;
    float size = kNameFontSize;
    if (widthAtOnePoint * size > nameRoom_ && widthAtOnePoint > 0.f) size = nameRoom_ / widthAtOnePoint;
    if (size == nameFontSize_) return;
    nameFontSize_ = size;
    nameBox_->setFont(screens::kChubbyFont, size);
}

void GameOverLayer::achievement23() {
    if (run_) ObjectiveTracker::instance().gameOverOpened(run_);
}

void GameOverLayer::addStarsEffect() {
    if (particles_) particles_->removeFromParent(true);
    particles_ = nullptr;
    const float x = Utility::randomFloatBetween(0.3f * win_.width, 0.7f * win_.width);
    const float y = Utility::randomFloatBetween(0.3f * win_.height, 0.7f * win_.height);
    tw::ParticleSystem* burst = tw::ParticleSystem::create("finishStars.plist");
    if (!burst) return;
    burst->setPosition(tw::Vec2(x, y));
    addChild(burst, kFireworksZ);
    particles_ = burst;
}

void GameOverLayer::menuCallBack(tw::Node* sender) {
    screens::playClick();
    if (busy_) return;
    const int tag = sender->getTag();
    if (tag == kChangeName) {
        if (nameBox_) nameBox_->openKeyboard();
        return;
    }
    leaveTo(tag);
}

void GameOverLayer::onBackKey() {
    if (!busy_) leaveTo(kMenu);
}

void GameOverLayer::leaveTo(int tag) {
    switch (tag) {
        case kMenu: busy_ = true; SceneFlow::current().show(Screen::MainMenu); break;
        case kUpgrades: busy_ = true; SceneFlow::current().show(Screen::Upgrade); break;
        case kNewGame: busy_ = true; SceneFlow::current().show(Screen::Game); break;
        case kScores:
            busy_ = true;
            saveName();  // the scores screen shows the new entry
            SceneFlow::current().show(Screen::Scores);
            break;
        default: break;
    }
}

void GameOverLayer::saveName() {
    if (!nameBox_ || saved_) return;
    saved_ = true;
    Utility::updateScores(score_, nameBox_->getText().c_str());
}

void GameOverLayer::onExit() {
    saveName();  // whichever way the screen is left, the result enters the table once
    tw::ScreenLayer::onExit();
}

// ScoresLayer: the two pages, the buttons and the reset-all confirmation.
//
// Positions are fractions of the window (w x h); every text is "fontChubby.fnt" at scale 1.0 on
// the HD class and 0.6 otherwise.
#include "menus/ScoresLayer.h"

#include <algorithm>  // std::max
#include <cstdio>     // std::snprintf

#include "engine/actions/Actions.h"      // tw::FadeOut
#include "engine/backend/FrameTrace.h"   // tw::FrameTrace::appendJsonString
#include "engine/bridge/NativeBridge.h"  // tw::NativeBridge
#include "engine/core/Director.h"        // tw::Director::getWinSize
#include "engine/render/Label.h"         // tw::Label
#include "engine/render/LayerColor.h"    // tw::LayerColor
#include "engine/render/Sprite.h"        // tw::Sprite
#include "engine/render/Utf8.h"          // tw::utf8::truncate
#include "engine/ui/Menu.h"              // tw::Menu
#include "engine/ui/MenuItem.h"          // tw::MenuItemLabel, tw::MenuItemSprite
#include "game/GameBridge.h"             // GameBridge
#include "game/Leaderboards.h"           // Leaderboards::highScoreId
#include "game/SceneFlow.h"              // SceneFlow, Screen
#include "screens/ScreenKit.h"             // frameButton, menuAt, textLabel, byClass
#include "engine/io/FileUtils.h"         // tw::FileUtils::getWritablePath
#include "profile/Utility.h"             // Utility
#include "run/daily/DailyBest.h"               // run::DailyBest::bestOf
#include "run/daily/DailyCave.h"               // run::DailyCave::today

namespace {

constexpr int kTextZ = 10;
constexpr int kUnderPageZ = 0;
constexpr int kPageZ = 1;
constexpr int kOverPageZ = 2;
const tw::Color4B kPageColor(50, 50, 50, 100);
/// Names longer than the name box allows (only an edited profile has them) are cut to fit the row.
constexpr size_t kShownNameLength = 10;
/// Widths of the score and name slots of a table row, in window widths.
constexpr float kScoreSlot = 0.165f;
constexpr float kNameSlot = 0.17f;

/// Shrinks `node` (never grows it) so that its drawn width is at most `width`.
void fitWidth(tw::Node* node, float width) {
    const float drawn = node->getContentSize().width * node->getScaleX();
    if (drawn > width && drawn > 0.f) node->setScale(node->getScaleX() * width / drawn);
}

std::string decimal(int value) { return std::to_string(value); }

std::string minutesAndSeconds(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

ScoresLayer* ScoresLayer::create(bool statsPage) { return tw::createAndInit<ScoresLayer>(statsPage); }

bool ScoresLayer::init(bool statsPage) {
    if (!tw::ScreenLayer::init()) return false;
    initScreen(Options());
    win_ = tw::Director::getInstance()->getWinSize();
    textScale_ = screens::byClass(1.0f, 0.6f);
    // A table with holes, wrong types or negative scores is shown packed and written back so.
    Utility::repairHighScoreTable();
    addPermanentElements();
    addScoresPage();
    addStatsPage();
    showPage(!statsPage);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Construction

tw::Node* ScoresLayer::addText(tw::Node* parent, const std::string& text, tw::Vec2 position) {
    tw::Label* label = screens::textLabel(screens::kChubbyFont, text, textScale_);
    label->setPosition(position);
    parent->addChild(label, kTextZ);
    return label;
}

void ScoresLayer::addPermanentElements() {
    auto onTap = [this](tw::Node* sender) { menuCallBack(sender); };
    // The items carry the text scale (an item takes its label's unscaled size).
    tw::MenuItemLabel* scores =
        tw::MenuItemLabel::create(screens::textLabel(screens::kChubbyFont, "score", 1.f), onTap);
    tw::MenuItemLabel* stats = tw::MenuItemLabel::create(screens::textLabel(screens::kChubbyFont, "stat", 1.f), onTap);
    scores->setTag(kTagScorePage);
    stats->setTag(kTagStatPage);
    scores->setScale(textScale_);
    stats->setScale(textScale_);
    const float scoresWidth = scores->getContentSize().width * textScale_;
    const float statsWidth = stats->getContentSize().width * textScale_;
    tw::Menu* pages = tw::Menu::create({scores, stats});
    const float gap = 0.02f * win_.width;
    pages->alignItemsHorizontally(gap);
    // Centred at 0.15 w, but never closer to the left edge than the gap.
    const float half = 0.5f * (scoresWidth + statsWidth + gap);
    const float x = std::max(0.15f * win_.width, half + gap);
    pages->setPosition(tw::Vec2(x, 0.9f * win_.height));
    addChild(pages, kTextZ);
    // The separator sits in the middle of the gap between the two words.
    const float gapMiddle = scores->getPositionX() + 0.5f * scoresWidth + 0.5f * gap;
    addText(this, "/", tw::Vec2(x + gapMiddle, 0.9f * win_.height));

    // Only the refresh button is drawn over the pages' veil; the other three lie under it.
    addChild(screens::menuAt(screens::frameButton("btnBack.png", kTagBack, onTap),
                             tw::Vec2(0.1f * win_.width, 0.1f * win_.height)),
             kUnderPageZ);
    tw::MenuItemSprite* refresh = screens::frameButton("btnRefresh.png", kTagRefresh, onTap);
    refresh_ = refresh;
    addChild(screens::menuAt(refresh, tw::Vec2(0.5f * win_.width, 0.1f * win_.height)), kOverPageZ);
    addChild(screens::menuAt(screens::frameButton("btnGameCenterAchievemnts.png", kTagAchievements, onTap),
                             tw::Vec2(0.7f * win_.width, 0.1f * win_.height)),
             kUnderPageZ);
    addChild(screens::menuAt(screens::frameButton("btnGameCenterLeaderboards.png", kTagLeaderboards, onTap),
                             tw::Vec2(0.9f * win_.width, 0.1f * win_.height)),
             kUnderPageZ);
}

tw::Node* ScoresLayer::addPage() {
    // The veil is a child of its own: a colour layer's opacity would fade the texts on it too.
    tw::Node* page = tw::Node::create();
    page->setContentSize(win_);
    page->addChild(tw::LayerColor::create(kPageColor, win_.width, win_.height), 0);
    addChild(page, kPageZ);
    return page;
}

void ScoresLayer::addScoresPage() {
    scoresPage_ = addPage();
    addText(scoresPage_, "local scores", tw::Vec2(0.5f * win_.width, 0.9f * win_.height));
    for (int place = 0; place < Utility::kHighScorePlaces; ++place) {
        const float column = (place < 10 ? 0.15f : 0.6f) * win_.width;
        const float y = 0.8f * win_.height - static_cast<float>(place % 10) * 0.06f * win_.height;
        const int score = Utility::getPlayerScore(place);
        std::string name = Utility::getPlayerName(place);
        tw::utf8::truncate(&name, kShownNameLength);
        // Rank, score and name side by side from the column's x: the rank ends there, the score
        // and the name start at fixed places and shrink to their slots, so that no score or
        // name, however long, runs into its neighbour.
        addText(scoresPage_, decimal(place + 1) + ".", tw::Vec2(column + 0.02f * win_.width, y))
            ->setAnchorPoint(tw::Vec2(1.f, 0.5f));
        tw::Node* scoreText = addText(scoresPage_, score > 0 ? decimal(score) : "--",
                                      tw::Vec2(column + 0.03f * win_.width, y));
        scoreText->setAnchorPoint(tw::Vec2(0.f, 0.5f));
        fitWidth(scoreText, kScoreSlot * win_.width);
        tw::Node* nameText = addText(scoresPage_, score > 0 ? name : "--", tw::Vec2(column + 0.205f * win_.width, y));
        nameText->setAnchorPoint(tw::Vec2(0.f, 0.5f));
        fitWidth(nameText, kNameSlot * win_.width);
        if (score > 0) shownTable_.emplace_back(score, name);
        if (place < 3) {
            tw::Sprite* ribbon = screens::frameSprite("iconRibbon_" + decimal(place) + ".png");
            ribbon->setPosition(tw::Vec2(column * 0.7f, y * 0.99f));
            scoresPage_->addChild(ribbon);
        }
    }
    // Between the back and refresh buttons, where the bottom row has room.
    addWatchButton(scoresPage_, KeptRun::CharacterBest, kTagWatchBest, tw::Vec2(0.3f * win_.width, 0.1f * win_.height));
}

void ScoresLayer::addWatchButton(tw::Node* page, KeptRun which, int tag, tw::Vec2 at) {
    if (!SceneFlow::current().canWatch(which)) return;
    page->addChild(screens::menuAt(screens::frameButton("btnWatch.png", tag,
                                                        [this](tw::Node* sender) { menuCallBack(sender); }),
                                   at),
                   kTextZ);
}

void ScoresLayer::addStatsPage() {
    statsPage_ = addPage();
    statsPage_->addChild(screens::menuAt(screens::frameButton("btnResetAll.png", kTagResetAll,
                                                              [this](tw::Node* sender) { menuCallBack(sender); }),
                                         tw::Vec2(0.9f * win_.width, 0.9f * win_.height)));
    addText(statsPage_, "local stats", tw::Vec2(0.5f * win_.width, 0.9f * win_.height));
    addStatsRow("in one game:", 0.3f, 0.8f, "");
    addStatsRow("longest distance:", 0.55f, 0.74f, decimal(Utility::getLongestDistance()));
    addStatsRow("most walls smashed:", 0.55f, 0.68f, decimal(Utility::getMostWallSmashed()));
    addStatsRow("most tight squeezes:", 0.55f, 0.62f, decimal(Utility::getMostTightSqueezes()));
    addStatsRow("longest game:", 0.55f, 0.56f, minutesAndSeconds(Utility::getLongestGame()));
    addStatsRow("in lifetime:", 0.3f, 0.48f, "");
    addStatsRow("total games played:", 0.55f, 0.42f, decimal(Utility::getTotalGamesPlayed()));
    addStatsRow("total walls smashed:", 0.55f, 0.36f, decimal(Utility::getTotalWallSmashedLifeTime()));
    addStatsRow("total tight squeezes:", 0.55f, 0.3f, decimal(Utility::getTotalTightSqueezesLifeTime()));
    dailyBest_ = run::DailyBest::bestOf(tw::FileUtils::getInstance().getWritablePath(), run::DailyCave::today());
    addStatsRow("today's daily best:", 0.55f, 0.22f, dailyBest_ < 0 ? "-" : decimal(dailyBest_));
    if (dailyBest_ >= 0)
        addWatchButton(statsPage_, KeptRun::DailyBest, kTagWatchDaily, tw::Vec2(0.85f * win_.width, 0.22f * win_.height));
}

void ScoresLayer::addStatsRow(const std::string& title, float x, float y, const std::string& value) {
    const tw::Vec2 at(x * win_.width, y * win_.height);
    addText(statsPage_, title, at)->setAnchorPoint(tw::Vec2(1.f, 0.5f));
    if (value.empty()) return;
    addText(statsPage_, value, tw::Vec2(at.x + 0.025f * win_.width, at.y))->setAnchorPoint(tw::Vec2(0.f, 0.5f));
}

void ScoresLayer::showPage(bool scores) {
    scoresPage_->setVisible(scores);
    statsPage_->setVisible(!scores);
}

// ---------------------------------------------------------------------------------------------
// Buttons and the platform

void ScoresLayer::menuCallBack(tw::Node* sender) {
    screens::playClick();
    switch (sender->getTag()) {
        case kTagScorePage: showPage(true); break;
        case kTagStatPage: showPage(false); break;
        case kTagBack: SceneFlow::current().show(Screen::MainMenu); break;
        case kTagRefresh:
            postOnLeaderBoard(Leaderboards::highScoreId(Utility::isAndroid), Utility::getPlayerScore(0));
            refresh_->runAction(tw::FadeOut::create(1.0f));
            break;
        case kTagAchievements: GameBridge::showAchievements(); break;
        case kTagLeaderboards: GameBridge::showLeaderboards(); break;
        case kTagResetAll: resetAllStats(); break;
        case kTagWatchBest: SceneFlow::current().watch(KeptRun::CharacterBest); break;
        case kTagWatchDaily: SceneFlow::current().watch(KeptRun::DailyBest); break;
        default: break;
    }
}

void ScoresLayer::postOnLeaderBoard(const std::string& leaderboardId, int value) {
    GameBridge::submitScore(leaderboardId, value);
}

void ScoresLayer::resetAllStats() {
    GameBridge::showNotEnoughCoinsDialogue("Reset Thrustwick?",
                                           "Reset your scores and progress in Thrustwick? This cannot be undone.",
                                           "Yes, Reset", "", "Cancel", "scoreScreen");
}

void ScoresLayer::replaceWithMainMenuScreen() {
    Utility::resetAllUserDefault();
    SceneFlow::current().show(Screen::MainMenu);
}

void ScoresLayer::onEnter() {
    tw::ScreenLayer::onEnter();
    tw::NativeBridge::getInstance().addCallback(
        GameBridge::kReplaceWithMainMenuScreen, GameBridge::kScoreScreenSelector, this,
        [this](tw::Ref*, const tw::BridgeParams&) { replaceWithMainMenuScreen(); });
}

void ScoresLayer::onExit() {
    tw::NativeBridge::getInstance().removeGroup(GameBridge::kScoreScreenSelector);
    removeAllChildren(true);
    scoresPage_ = nullptr;
    statsPage_ = nullptr;
    refresh_ = nullptr;
    tw::ScreenLayer::onExit();
}

void ScoresLayer::onBackKey() { SceneFlow::current().show(Screen::MainMenu); }

void ScoresLayer::appendTraceFields(std::string& json) const {
    json += std::string(",\"scoresPage\":\"") + (statsPage_ && statsPage_->isVisible() ? "stat" : "score") + "\"";
    json += ",\"scoresTable\":[";
    for (size_t i = 0; i < shownTable_.size(); ++i) {
        if (i > 0) json += ',';
        json += "{\"score\":" + decimal(shownTable_[i].first) + ",\"name\":";
        tw::FrameTrace::appendJsonString(json, shownTable_[i].second);
        json += '}';
    }
    json += "],\"dailyBest\":" + std::to_string(dailyBest_);
}

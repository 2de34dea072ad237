// GameOverLayer: the results of a finished run. It posts the score and the distance to the
// platform leaderboards, offers a name box when the score enters the 20-place high-score table
// (the name is written to the table exactly once, on the way out, whichever button is used),
// celebrates a top-three score with fireworks, and leads to the main menu, the upgrade shop, a
// new run or the scores. The first button pressed wins; later presses only click.
#pragma once

#include <string>  // std::string

#include "engine/core/Types.h"     // tw::Size
#include "engine/ui/EditBox.h"      // tw::EditBoxDelegate
#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer
#include "run/loop/RunControl.h"    // RunControl

namespace tw {
class Node;
}  // namespace tw

class GameOverLayer : public tw::ScreenLayer, private tw::EditBoxDelegate {
public:
    enum Tag { kMenu = 1, kUpgrades = 2, kNewGame = 3, kChangeName = 4, kScores = 6 };
    /// Characters the name box takes (longer text is cut at a character boundary).
    static constexpr int kNameLength = 10;
    /// Points of the name's font; a name too wide for its room in the box is shown smaller.
    static constexpr float kNameFontSize = 30.f;
    /// The name offered when the platform gives none.
    static constexpr const char* kDefaultName = "player";

    /// The screen for the run that just ended (`run` not retained; the results are read from
    /// the profile and the last-run values, the game time from the run).
    static GameOverLayer* create(RunControl run);
    bool init(RunControl run);

    /// "submitScore" with the identifier and the value.
    void postOnLeaderBoard(const std::string& leaderboardId, int value);
    /// Builds the name box when the run's score beats place 19 of the table.
    void checkForMinScore();
    /// Objective 23, tested against the table as it was before this run's score enters it.
    void achievement23();
    /// One fireworks burst at a random place in the middle of the screen.
    void addStarsEffect();
    void menuCallBack(tw::Node* sender);
    /// The back key leads to the main menu, as the menu button does.
    void onBackKey() override;
    void onExit() override;

    /// The name box, or null when the score does not enter the table.
    tw::EditBox* nameBox() const { return nameBox_; }
    /// Points the name and the caret may take from the box's text padding on: up to "[change]"
    /// where that sits inside the box, else up to the padding before the box's right edge.
    float nameRoom() const { return nameRoom_; }
    bool hasFireworks() const { return fireworks_; }
    bool isBusy() const { return busy_; }

    GameOverLayer() = default;

private:
    void addResultRow(const std::string& title, const std::string& value, float y);
    void saveName();
    void leaveTo(int tag);
    /// Shows the name (or the placeholder) at the name's font size, or smaller when it needs
    /// more than nameRoom(), so that it never runs under "[change]" or to the box's edge.
    void fitName();
    void editBoxTextChanged(tw::EditBox*, const std::string&) override { fitName(); }

    tw::Size win_;
    RunControl run_;
    tw::EditBox* nameBox_ = nullptr;  ///< child of this layer; this layer is its delegate
    float nameRoom_ = 0.f;
    float nameFontSize_ = 0.f;        ///< the size the box shows now
    tw::Node* particles_ = nullptr;   ///< the current burst, child of this layer
    int score_ = 0;
    bool fireworks_ = false;
    bool busy_ = false;   ///< a button started leaving the screen
    bool saved_ = false;  ///< the name is in the table
};

// HUDLayer: the heads-up display of a run, above the run's layer (drawing order 10): the score,
// the run's coins, the stars owned, the pause button and, in a normal run while the player owns
// the selected extra, the button that launches it with the radial timer that fills while the
// extra lasts. It follows the run through its events (score ticks, coins, stars, death and
// resumption, help pages, extras) and lists its texts in the frame trace as
// ,"hud":{"score":"score: 12","coins":"3","stars":"0"}, followed by ,"extrasTimer":<percent>
// while the extras timer is on the HUD.
//
// The extras button uses one of the selected extra from the profile and starts it in the run
// (RunControl::useExtra); it goes at once, so an extra is used once per run. While the extra
// lasts the timer shows its icon filling clockwise from 0 % to 100 %; button and timer leave
// when it ends.
//
// Positions are fractions of the window (w, h); label scale s = 1.0 on the HD class, 0.7 else:
//   score label   "score: %d"          (0.01 w, 0.95 h)  anchor (0, 0.5), s
//   coin icon     "coins_0.png"        (-0.05 w, 0.88 h) anchor (0, 0.5), only its right part shows
//   coin label    "%d" (run's coins)   (0.07 w, 0.88 h)  anchor (0, 0.5), s; hidden in a help run
//   star icon     "coinsStars_4.png"   (0.06 w, 0.79 h)  anchor (1, 0.5), scale 0.5
//   stars label   "%d" (stars owned)   (0.07 w, 0.8 h)   anchor (0, 0.5), s
//   pause button  "btnPause.png", tag 5              (0.95 w, 0.07 h), drawing order 2
//   extras button the extra's icon, tag = ExtrasType  (0.05 w, 0.08 h), drawing order 2, node tag 8888
//   extras timer  radial timer on the same icon       (0.05 w, 0.08 h), drawing order 2
#pragma once

#include <string>  // std::string

#include "engine/core/Layer.h"  // tw::Layer
#include "engine/core/Ref.h"    // tw::RefPtr
#include "engine/core/Types.h"  // tw::Size
#include "game/GameTypes.h"     // ExtrasType
#include "run/loop/RunControl.h"     // RunControl
#include "run/state/RunEvents.h"      // RunListener

namespace tw {
class Label;
class Menu;
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace tw

class HUDLayer : public tw::Layer, public RunListener {
public:
    static constexpr int kPauseTag = 5;
    static constexpr int kExtrasMenuTag = 8888;
    static constexpr int kDrawOrder = 10;  ///< in the game scene, above the run's layer at 0

    /// The HUD of `run` (its layer is held for the HUD's life), listening to the run from now
    /// on; null when set-up fails. Autoreleased.
    static HUDLayer* create(RunControl run);
    bool init(RunControl run);

    /// "score: <score>" (the score ticker; between ticks the HUD follows the run's score itself).
    void updateScore(int score);
    /// "<coins>" (the run's coins).
    void updateCoinScore(int coins);
    /// The stars owned, as stored (a star pick-up and a continue rewrite it).
    void updateStars();
    /// Opens the pause screen (director paused) unless one is open, hiding the score, the coins
    /// and the pause button until it closes.
    void pauseScreen();
    /// Enables or disables the pause button (off while the character dies, during the continue
    /// offer and while a help page is up).
    void setPauseEnabled(bool enabled);
    bool isPauseEnabled() const;

    /// The extra's icon frame ("iconMysteryBox.png", ... for 500-504); empty for other values.
    static std::string getExtrasSpriteName(int type);

    void onRunEvent(RunSource& run, const RunEvent& event) override;
    /// Leaving the stage stops listening and removes every element.
    void onExit() override;
    void appendTraceFields(std::string& json) const override;

    tw::Label* getScoreLabel() const { return scoreLabel_; }
    tw::Label* getCoinLabel() const { return coinLabel_; }
    tw::Label* getStarsLabel() const { return starsLabel_; }
    tw::Menu* getPauseMenu() const { return pauseMenu_; }
    /// The extras menu (node tag 8888) while it is shown, else null.
    tw::Menu* getExtrasMenu() const { return extrasMenu_; }
    /// The extras timer while it is on the HUD, else null.
    tw::ProgressTimer* getExtrasTimer() const { return extrasTimer_; }

    HUDLayer() = default;  ///< use create()
    ~HUDLayer() override;

private:
    void addLabels(bool helpRun);
    void addPauseMenu(bool helpRun);
    /// The extras button (only while the selected extra is owned) and its timer.
    void addExtras();
    void extraPressed(int type);
    void extraStarted(int type, int seconds);
    void removeExtrasMenu();
    void removeExtrasTimer();
    void menuCallBack(tw::Node* sender);
    void setElementsVisible(bool visible);
    /// Per frame, after the run's own call-backs.
    void keepLabelsInStep(float dt);

    tw::Size winSize_;
    RunControl run_;
    tw::RefPtr<tw::Node> runLayer_;  ///< keeps the run alive while the HUD may still call it
    tw::Label* scoreLabel_ = nullptr;  ///< children of the layer
    tw::Label* coinLabel_ = nullptr;
    tw::Label* starsLabel_ = nullptr;
    tw::Sprite* coinIcon_ = nullptr;
    tw::Menu* pauseMenu_ = nullptr;
    tw::Menu* extrasMenu_ = nullptr;          ///< child while shown
    tw::ProgressTimer* extrasTimer_ = nullptr;  ///< child while shown
    std::string extrasSpriteName_;            ///< icon of the selected extra
    bool listening_ = false;
    bool tickerStarted_ = false;  ///< labels follow the counters only once the ticker ran
    int shownScore_ = 0;
    int shownCoins_ = 0;
};

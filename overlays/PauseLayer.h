// PauseLayer: the overlay of a paused run. While it is shown the director is paused, so the run
// stands still (same frame, same positions) while the overlay's own menus answer. It shows the
// stars owned, the sound switch and one of two panels: the three active objectives, or the
// statistics (this run's figures or the records). Resume (its button or the back key) takes it
// away and the run goes on where it stood; new run and main menu leave the run without its
// run-end bookkeeping. There is never more than one pause screen on the stage.
#pragma once

#include <string>  // std::string

#include "engine/core/Types.h"     // tw::Size
#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer
#include "run/loop/RunControl.h"    // RunControl

namespace tw {
class Label;
class Menu;
class MenuItemToggle;
class Node;
}  // namespace tw

class PauseLayer : public tw::ScreenLayer {
public:
    /// Button tags (the statistics panel's label items use 7 and 8).
    enum Tag {
        kNewGame = 1, kMenu = 2, kResume = 3, kStats = 5, kObjectives = 6, kThisGame = 7, kRecords = 8, kSettings = 9
    };
    /// Drawing order of the settings opened over this screen (above all of its own).
    static constexpr int kSettingsZ = 100;

    /// A pause screen for `run` (not retained: the scene owns both). Null when set-up fails.
    static PauseLayer* create(RunControl run);
    /// Opens the pause screen over `run` in `parent` at drawing order `z` and pauses the
    /// director. When a pause screen is already on the stage it is returned as it is: a second
    /// request (the pause key, a return from the background) never stacks another one.
    static PauseLayer* openOver(RunControl run, tw::Node* parent, int z);
    /// The pause screen on the stage now, or null.
    static PauseLayer* shown();

    bool init(RunControl run);

    /// The resume button: the director resumes and the overlay leaves (its on-close call-back,
    /// set by whoever opened it, shows what it hid).
    void resumeRun();
    /// The back key and the pause key resume, as the resume button does.
    void onBackKey() override;
    bool onPauseRequest() override;

    void addObjectiveLayer();
    void addStatsLayer();
    void soundsButtonTapped(tw::Node* sender);
    void menuCallBack(tw::Node* sender);

    /// True while the statistics show this run's figures (false: the records).
    bool showsThisRun() const { return thisRun_; }
    tw::Node* objectivesPanel() const { return objectivesPanel_; }
    tw::Node* statsPanel() const { return statsPanel_; }

    void onEnter() override;
    void onExit() override;

    PauseLayer() = default;

private:
    void addStatsRow(tw::Node* panel, const char* title, const std::string& value, float y);
    void addRunFigures(tw::Node* panel);
    void addRecords(tw::Node* panel);
    /// Shows the button that switches to the other panel; `title` is the shown panel's title.
    void setPanelButton(int tag, tw::Label* title);
    void keepClearOfPanelButton(tw::Label* title);
    void leaveRun();

    RunControl run_;  ///< empty: a pause screen without a run (no figures of this run)
    tw::Size win_;
    tw::Node* objectivesPanel_ = nullptr;  ///< children of this layer; at most one is shown
    tw::Node* statsPanel_ = nullptr;
    tw::Menu* panelButton_ = nullptr;      ///< "btnStats.png" or "btnObj.png"
    tw::MenuItemToggle* soundSwitch_ = nullptr;
    bool thisRun_ = true;
};

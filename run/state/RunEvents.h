// What happened in a run, as the run announces it. The HUD, the objectives tracker, the flow
// after the run and the trace listen instead of the run calling each of them. Events are sent
// synchronously at the moment the run's own work for them is done (the counters in RunState
// already hold the new values), to the listeners in the order they were added; where two
// reactions must happen in a given order, add their listeners in that order.
#pragma once

#include <cstddef>  // size_t
#include <vector>   // std::vector

/// The run that announces an event, as its listeners receive it. Opaque on this floor: only the
/// run's layer is one (the run's loop), and a listener turns it into the view it may use
/// (RunControl). Not owned; it lives as long as the run.
class RunSource {
protected:
    RunSource() = default;
    ~RunSource() = default;
};

enum class RunEventKind {
    CoinTaken,    ///< a coin was collected: value = its points, detail = coin kind (201-204)
    WallSmashed,  ///< a weak wall was smashed: value = its points, detail = the wall's tag
    PickUpTaken,  ///< a power-up or star was taken: detail = its body kind (400-404)
    StarsChanged, ///< the stars owned changed (a star was taken, stars were spent)
    Squeeze,      ///< a tight squeeze was scored: value = squeezes so far
    ScoreTick,    ///< the score ticker added to the score: value = the score
    ClockTick,    ///< the game clock advanced by one second
    Death,        ///< the character's death began (the run's timers are paused)
    RunEnded,     ///< a death's run-end bookkeeping is done; the flow decides what follows
    Resumed,      ///< the run goes on after a continue (a fresh character)
    HelpPageShown,   ///< a help page came up: the HUD's pause menu is off while it shows
    HelpPageClosed,  ///< the player closed a help page and flies again
    Distance,     ///< the scenery step's distance check (every frame while running): value = distance
    OverUnder,    ///< the character passed under the wall right after the one it flew over: detail = its tag
    FloorDrop,    ///< the floor grass was touched after the ceiling grass: value = floorDropCount
    Tap,          ///< a touch began and was counted: value = tapCount
    PowerCounted, ///< a speed burst, super rocket or bubble shield was counted: value = that
                  ///< kind's count in the run (1 for the shield), detail = its body kind (400-402)
    MovingWallSmashed,  ///< the smashed wall was a moving one: value = movingWallsSmashed
    ExtraCounted, ///< an extra's counter moved: detail = ExtrasType (500 mystery box: value = the
                  ///< boxes opened in all; 503 broken-wall special: value = those started in the
                  ///< run; 504 wide lane: value = the wide-lane seconds in all)
    ExtraStarted, ///< a timed extra started (also one a mystery box drew): detail = its ExtrasType
                  ///< (501-504), value = its seconds
    ExtraEnded,   ///< that extra ended and cleared its flags: detail = its ExtrasType
    PauseRequested,  ///< back from the background during the run, or the pause key: open the pause screen
    ContinueDeclined, ///< the continue offer ends without a continue: detail = 1 closed by the player
                      ///< (the run's thrusts are already added to the lifetime total), 0 timed out
};

struct RunEvent {
    RunEventKind kind;
    int value = 0;
    int detail = 0;
};

class RunListener {
public:
    virtual ~RunListener() = default;
    /// Called on the main thread, never inside the physics step (the contact rules announce
    /// after it). `run` is the announcing run; a listener may read its state (the floors above
    /// the run through RunControl, which also holds what they may change) and may create bodies
    /// and destroy its own; the run's own objects go by marking their records.
    virtual void onRunEvent(RunSource& run, const RunEvent& event) = 0;
};

/// The listeners of one run, in the order they were added. Not owned: a listener removes itself
/// before it dies (overlays do so when they leave the stage).
class RunEventHub {
public:
    void add(RunListener* listener);
    void remove(RunListener* listener);
    /// Sends `event` to every listener, in order. A listener added during a send first hears the
    /// next event; one removed during a send is not called any more.
    void send(RunSource& run, const RunEvent& event);
    size_t size() const { return listeners_.size(); }

private:
    std::vector<RunListener*> listeners_;
    std::vector<RunListener*> sending_;  ///< snapshot for the send under way (no allocation after the first)
};

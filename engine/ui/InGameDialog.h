// InGameDialog: a question or a notice drawn by the game itself over the running scene, for
// where the system cannot show a message box (no desktop dialog service, some full-screen
// setups). A dimmed screen, a panel with a title, a message and one to three buttons; pointer,
// keyboard (arrows, Return) and controller (D-pad, A) work through the menu focus, which starts
// on the confirming button. The back key and the pause key answer with the cancelling button.
//
// It is modal (nothing under it takes touches or keys) and keeps the director paused while it is
// open (the run under a quit question does not go on, also after a trip to the background,
// whose return resumes the director), resuming it when answered unless it was paused already. Answering closes it and then calls the answer call-back once with the button's
// key. A scene replacement takes it away unanswered.
#pragma once

#include <functional>  // std::function
#include <string>      // std::string
#include <utility>     // std::pair
#include <vector>      // std::vector

#include "engine/ui/ScreenLayer.h"  // ScreenLayer

namespace tw {

class MenuItem;

class InGameDialog : public ScreenLayer {
public:
    using Buttons = std::vector<std::pair<int, std::string>>;  ///< key and text, left to right
    using Answer = std::function<void(int key)>;

    /// Opens a dialog over the running scene. Null (with a log line) when no scene is running
    /// or no button is given. `confirmKey` gets the focus, `cancelKey` answers the back key (-1:
    /// the back key does nothing).
    static InGameDialog* show(const std::string& title, const std::string& message, const Buttons& buttons,
                              int confirmKey, int cancelKey, Answer answer);
    /// The dialog on the running scene, or null.
    static InGameDialog* current();

    /// Bitmap font of the dialog's texts (the game sets its own; default none: the buttons are
    /// still drawn, without text).
    static void setFont(const std::string& fntFile);
    /// The game's look: `panel` a picture ("#frame" or an image file) stretched behind the title
    /// and the message, `button` one behind each button's text, `titleFont` for the title and
    /// the buttons (the message keeps setFont's). Without them (or when a picture is missing)
    /// plain colour panels are drawn.
    static void setArt(const std::string& panel, const std::string& button, const std::string& titleFont);

    /// Answers as if the button with `key` were pressed.
    void answer(int key);
    const std::string& getTitle() const { return title_; }
    /// The button items, in the order given.
    const std::vector<MenuItem*>& getButtons() const { return buttons_; }

    void onBackKey() override;
    bool onPauseRequest() override;
    void onEnter() override;
    void onExit() override;

    InGameDialog() = default;  ///< use show()
    bool init(const std::string& title, const std::string& message, const Buttons& buttons, int confirmKey,
              int cancelKey, Answer answer);

private:
    void build(const std::string& message, const Buttons& buttons, int confirmKey);
    MenuItem* makeButton(const std::string& text, float textScale, std::function<void(Node*)> onPress);
    void restoreDirector();

    std::string title_;
    int cancelKey_ = -1;
    Answer answer_;
    std::vector<MenuItem*> buttons_;  ///< children of the dialog's menu
    bool pausedDirector_ = false;
    int keepPausedHook_ = 0;  ///< frame hook id while on the stage
};

}  // namespace tw

// The keyboard as a text source. One receiver (an edit box) holds the focus at a time; the
// platform backend forwards typed text, backspace and return to it, and opens or closes the
// platform keyboard through hooks it installs (the SDL backend: SDL_StartTextInput and
// SDL_StopTextInput, which also bring up the on-screen keyboard where there is one).
// Main thread only.
#pragma once

#include <functional>  // std::function
#include <string>      // std::string

namespace tw {

class TextInputReceiver {
public:
    virtual ~TextInputReceiver() = default;
    /// UTF-8 text typed (one or more characters).
    virtual void insertText(const std::string& utf8) = 0;
    /// Backspace: remove one character before the caret.
    virtual void deleteBackward() = 0;
    /// The return ("done") key.
    virtual void returnPressed() = 0;
    /// The focus moved away (another receiver attached, or the keyboard was closed).
    virtual void focusLost() {}
};

namespace TextInput {

/// Installed by the platform backend. Without hooks, focus still works (headless tests feed
/// text directly).
void setPlatformHooks(std::function<void()> openKeyboard, std::function<void()> closeKeyboard);

/// Gives the keyboard focus to `receiver` (not owned; it must detach before it dies) and opens
/// the keyboard. The previous receiver, if any, is told focusLost().
void attach(TextInputReceiver* receiver);
/// Takes the focus from `receiver` if it has it and closes the keyboard.
void detach(TextInputReceiver* receiver);
TextInputReceiver* focused();
bool isOpen();

/// A text box's editing ended with `text` in it (the box calls this): the platform side hears
/// what the player entered last, through the listener it installs (one; null removes it).
void noteEntered(const std::string& text);
void setEnteredListener(std::function<void(const std::string& text)> listener);

/// Entry points for the backend (and tests). Ignored when nobody has the focus.
void deliverText(const std::string& utf8);
void deliverBackspace();
void deliverReturn();

}  // namespace TextInput
}  // namespace tw

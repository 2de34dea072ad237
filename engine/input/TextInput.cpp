// Keyboard focus and delivery of typed text to the focused receiver.
#include "engine/input/TextInput.h"

namespace tw {
namespace TextInput {
namespace {
// Routes typed text, backspace and return to the one focused receiver, held as a plain pointer in
// g_focused. attach and detach move that pointer and call the platform hooks, while the deliver
// functions only read it.
std::function<void()> g_open;
std::function<void()> g_close;
TextInputReceiver* g_focused = nullptr;
std::function<void(const std::string&)> g_entered;
}  // namespace

void setPlatformHooks(std::function<void()> openKeyboard, std::function<void()> closeKeyboard) {
    g_open = std::move(openKeyboard);
    g_close = std::move(closeKeyboard);
}

void attach(TextInputReceiver* receiver) {
    if (!receiver || receiver == g_focused) return;
    TextInputReceiver* previous = g_focused;
    g_focused = receiver;
    // The keyboard is opened only when nobody had the focus; a switch between receivers leaves it
    // open. As g_focused already names the new receiver, a previous one that calls detach on
    // itself in focusLost changes nothing.
    if (previous) previous->focusLost();
    else if (g_open) g_open();
}

void detach(TextInputReceiver* receiver) {
    if (!receiver || receiver != g_focused) return;
    // Cleared before the calls below, so a repeated detach from focusLost returns early.
    g_focused = nullptr;
    if (g_close) g_close();
    receiver->focusLost();
}

TextInputReceiver* focused() { return g_focused; }

void noteEntered(const std::string& text) {
    if (g_entered) g_entered(text);
}

void setEnteredListener(std::function<void(const std::string& text)> listener) { g_entered = std::move(listener); }
bool isOpen() { return g_focused != nullptr; }

void deliverText(const std::string& utf8) {
    if (g_focused && !utf8.empty()) g_focused->insertText(utf8);
}
void deliverBackspace() {
    if (g_focused) g_focused->deleteBackward();
}
void deliverReturn() {
    if (g_focused) g_focused->returnPressed();
}

}  // namespace TextInput
}  // namespace tw

// Controls: the fixed keys, the list shown to the player, the key capture.
#include "engine/input/Controls.h"

#include <utility>  // std::move

namespace tw {
namespace {

// Answers what a key name means from one fixed table, and holds the single key capture that may be
// waiting. canBeChosen relies on fixedUse, so a key added to the table is at once refused as a
// player's choice. The rows of lines() are written out by hand and do not read the table, so a
// changed binding has to be edited in both. The KeyCapture functions share one stored handler, and
// an empty handler means that no capture is waiting.
struct FixedKey {
    const char* key;
    const char* use;
};

// The keys that mean something whatever the player chose (SDL's key names).
constexpr FixedKey kFixedKeys[] = {
    {"W", "thrust"},         {"Up", "thrust / menu focus"}, {"Down", "menu focus"},
    {"Left", "menu focus"},  {"Right", "menu focus"},       {"Return", "press button"},
    {"Keypad Enter", "press button"}, {"Escape", "pause / back"}, {"Backspace", "back"},
    {"AC Back", "back"},     {"F10", "letterbox"},          {"F11", "fullscreen"},
};

std::function<void(const std::string&)>& captureHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

}  // namespace

const char* Controls::fixedUse(const std::string& keyName) {
    for (const FixedKey& fixed : kFixedKeys)
        if (keyName == fixed.key) return fixed.use;
    return nullptr;
}

bool Controls::canBeChosen(const std::string& keyName) {
    if (keyName.empty() || keyName.size() > 32) return false;
    // Bytes of a multi-byte UTF-8 name fail whichever way char is signed: they are negative, so
    // below 0x20, or else above 0x7e.
    for (char c : keyName)
        if (c < 0x20 || c > 0x7e) return false;
    return fixedUse(keyName) == nullptr;
}

std::vector<std::pair<std::string, std::string>> Controls::lines(const std::string& thrustKey,
                                                                 const std::string& pauseKey) {
    return {
        {"Mouse or finger", "hold to climb"},
        {thrustKey + ", W, Up", "thrust"},
        {pauseKey, "pause / resume"},
        {"Escape", "pause, or back"},
        {"Backspace", "back"},
        {"Arrows", "move the highlight"},
        {"Return", "press the highlighted"},
        {"Wheel", "scroll a list, slide"},
        {"F11, Alt+Return", "fullscreen"},
        {"F10", "letterbox"},
        {"Ctrl+Q", "quit"},
        {"Pad A", "press, else thrust"},
        {"Pad right trigger", "thrust"},
        {"Pad B / Start", "back / pause"},
        {"D-pad, stick", "move the highlight"},
    };
}

void KeyCapture::begin(std::function<void(const std::string& keyName)> onKey) { captureHandler() = std::move(onKey); }

void KeyCapture::cancel() { captureHandler() = nullptr; }

bool KeyCapture::isActive() { return static_cast<bool>(captureHandler()); }

bool KeyCapture::offer(const std::string& keyName) {
    if (!isActive()) return false;
    // The slot is emptied before the call, so the handler may call begin() for another key without
    // that new capture being wiped afterwards. The explicit null is needed because a moved-from
    // std::function has an unspecified state.
    std::function<void(const std::string&)> handler = std::move(captureHandler());
    captureHandler() = nullptr;
    handler(keyName);
    return true;
}

}  // namespace tw

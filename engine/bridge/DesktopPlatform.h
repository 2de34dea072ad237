// The desktop platform side behind the native bridge: native dialogs for quitting and alerts,
// a local record of leaderboard scores and achievements, a local analytics log, and web / mail
// addresses opened in the user's browser or mail program.
#pragma once

#include <cstdint>     // uint64_t
#include <functional>  // std::function
#include <string>      // std::string
#include <utility>     // std::pair, std::move
#include <vector>      // std::vector

#include "engine/bridge/NativeBridge.h"  // BridgeParams

namespace tw {

/// How dialogs are answered.
enum class DialogPolicy {
    Native,    ///< the in-game dialog, or where it cannot be shown a real message box (SDL); the player answers
    Confirm,   ///< headless: the confirming button ("Quit", "button0") is pressed at once
    Cancel,    ///< headless: the cancelling button is pressed (or the dialog dismissed)
    NoAnswer,  ///< headless: the dialog stays unanswered; nothing is called back
};

/// Percent-encodes everything except the unreserved characters A-Z a-z 0-9 - . _ ~ (UTF-8 bytes
/// are encoded one by one), so a parameter can never add a query, fragment or scheme.
std::string urlEncode(const std::string& text);
/// A mail address for a mailto: URL: the mailbox and the domain percent-encoded as urlEncode
/// does, the last '@' between them kept as it is.
std::string mailAddressForUrl(const std::string& address);

/// Process-wide desktop platform side. Main thread only.
///
/// Messages and what they do:
///  "quitGame"                   dialog "Quit Thrustwick?"; Quit -> call-back "resetListener"
///  "showNotEnoughCoinsDialogue" dialog of "title", "message" and the non-empty "button0..2";
///                               button0 with "callFromScreen" = "scoreScreen" -> call-back
///                               "replaceWithMainMenuScreen"
///  "submitScore"                "leaderBoardId", "score" kept (best 10 per board) in the record
///  "unlockAchievement"          "unlockId" kept in the record
///  "setDefaultPlayer"           the name typed last in a text box (kept in the record as
///                               "lastPlayerName") becomes the profile's "defaultPlayerName"
///  "leaderBoardController",
///  "achievementController"      show that record (a dialog, or a log line when headless)
///  "sendFlurryReport"           "FLURRY_EVENT" appended to the analytics log
///  "showMoreApps"               opens the build's more-games address
///  "sendFeedbackByMail"         opens mailto:<MailTo or the build's address>?subject=<Subject>
///  "initiateFacebookLogin"      opens the build's share address with ?score=<CurrentScore>
///  anything else                logged
/// Files (in the record folder, default the player's data folder): "platformRecord.plist"
/// (replaced atomically; an unreadable one is kept aside as "*.corrupt-<n>") and "analytics.log"
/// (one line per event: UTC time, a tab, the event with control characters written as \xHH).
class DesktopPlatform {
public:
    /// A dialog to show: buttons by key (0..2 for the alert, 0 for a single OK) and text.
    struct DialogRequest {
        std::string title;
        std::string message;
        std::vector<std::pair<int, std::string>> buttons;
        int confirmKey = -1;  ///< Return / the focused button
        int cancelKey = -1;   ///< Escape / the back key
    };
    /// Shows `request` natively; true with the key pressed in `pressed`, false when it cannot.
    using NativeBox = std::function<bool(const DialogRequest& request, int* pressed)>;
    /// Shows `request` inside the game and calls `answer` once with the key pressed; false when
    /// it cannot (no scene yet).
    using InGameBox = std::function<bool(const DialogRequest& request, std::function<void(int)> answer)>;

    static DesktopPlatform& getInstance();

    /// Makes this the bridge's platform side.
    void install();
    /// Handles one message (what the bridge calls).
    void handleMessage(const std::string& name, const BridgeParams& params);
    /// Tells the player something that needs no answer (a dialog with one "OK" button).
    void showNotice(const std::string& title, const std::string& message);

    void setDialogPolicy(DialogPolicy policy) { policy_ = policy; }
    DialogPolicy dialogPolicy() const { return policy_; }
    /// Headless mode: dialogs follow `policy`, addresses are logged and recorded, never opened.
    void configureForHeadless(DialogPolicy policy);
    /// Replaces the native message box (default: SDL_ShowMessageBox; tests make it fail).
    void setNativeBox(NativeBox box) { nativeBox_ = box ? std::move(box) : NativeBox(showNativeBox); }
    /// Dialogs are asked with this first (the start-up installs the engine's InGameDialog, drawn
    /// with the game's art); the native box is the way where it cannot show one (no scene yet).
    /// Without either, a dialog is answered with its cancel key.
    void setInGameBox(InGameBox box) { inGameDialog_ = std::move(box); }
    /// Readable names of leaderboard and achievement ids for the dialogs that list them (an
    /// empty name keeps the id).
    void setRecordNames(std::function<std::string(const std::string& id)> names) { recordNames_ = std::move(names); }
    /// Replaces how addresses are opened (default: SDL_OpenURL, which starts no shell).
    void setUrlOpener(std::function<bool(const std::string& url)> opener) { urlOpener_ = std::move(opener); }

    /// Folder of the record and the analytics log; empty = FileUtils::getWritablePath().
    void setRecordDirectory(const std::string& directory) { recordDirectory_ = directory; }
    std::string recordPath() const;
    std::string analyticsLogPath() const;

    /// What was shown and opened (most recent 64 each), for tests and the log.
    struct Dialog {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;  ///< non-empty button texts in order
        int answer = -1;                   ///< key of the button pressed; -1 none (yet)
        uint64_t serial = 0;               ///< order of showing
    };
    const std::vector<Dialog>& shownDialogs() const { return dialogs_; }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    void clearHistory() { dialogs_.clear(); urls_.clear(); }

private:
    DesktopPlatform();

    // A dialog with buttons given by key (0..2 for the alert, 0 for a single OK) and text;
    // returns the key pressed or -1.
    // A dialog with buttons given by key and text. `onAnswer` gets the key pressed or -1; it is
    // called at once for the headless policies and native boxes, and later for the in-game one.
    void showDialog(const std::string& title, const std::string& message,
                    const std::vector<std::pair<int, std::string>>& buttons, int confirmKey, int cancelKey,
                    std::function<void(int)> onAnswer);
    static bool showNativeBox(const DialogRequest& request, int* pressed);
    void openUrl(const std::string& url);
    void quitGame();
    void showAlert(const BridgeParams& params);
    void submitScore(const BridgeParams& params);
    void unlockAchievement(const BridgeParams& params);
    void rememberEnteredName(const std::string& text);
    void offerLastName();
    void showRecord(bool leaderboards);
    void appendAnalytics(const BridgeParams& params);
    std::string folder() const;

    DialogPolicy policy_ = DialogPolicy::Native;
    NativeBox nativeBox_;
    InGameBox inGameDialog_;
    std::function<std::string(const std::string&)> recordNames_;
    uint64_t nextDialogSerial_ = 1;
    bool headless_ = false;
    std::function<bool(const std::string&)> urlOpener_;
    std::string recordDirectory_;
    std::vector<Dialog> dialogs_;
    std::vector<std::string> urls_;
};

}  // namespace tw

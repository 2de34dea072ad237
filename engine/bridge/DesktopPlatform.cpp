// Desktop platform side of the native bridge.
//
// Index:
//   1. Build settings (addresses) and text helpers
//   2. Dialogs and addresses
//   3. Messages
//   4. The local record (scores, achievements) and the analytics log
#include "engine/bridge/DesktopPlatform.h"

#include <SDL.h>  // SDL_ShowMessageBox, SDL_OpenURL

#include <unistd.h>  // close

#include <algorithm>   // std::sort
#include <charconv>    // std::from_chars
#include <ctime>       // std::time, gmtime_r, strftime

#include "engine/core/Log.h"         // tw::logLine
#include "engine/core/OutputFile.h"  // openOutputFile, writeAllTo
#include "engine/input/TextInput.h"   // TextInput::setEnteredListener (the name typed)
#include "engine/io/AtomicFile.h"  // writeFileAtomically, keepFileAside
#include "engine/io/FileRead.h"    // readRegularFile
#include "engine/io/FileUtils.h"   // FileUtils::getWritablePath, isRegularFile
#include "engine/io/Plist.h"       // Plist::parse, toXml
#include "engine/io/SettingsStore.h"  // SettingsStore::isReadOnly (a second copy writes nothing)

// Addresses of the build; a release build passes its own with -D.
#ifndef TW_MORE_APPS_URL
#define TW_MORE_APPS_URL "https://thrustwick.example/more-games"
#endif
#ifndef TW_SHARE_URL
// The login message appends "?score=" to this, so a replacement must not carry a query of its own.
#define TW_SHARE_URL "https://thrustwick.example/share"
#endif
#ifndef TW_FEEDBACK_ADDRESS
// Used when a feedback message names no recipient. Write it unencoded, since mailAddressForUrl
// does the encoding.
#define TW_FEEDBACK_ADDRESS "feedback@thrustwick.example"
#endif

namespace tw {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Build settings and text helpers

const char kRecordFile[] = "platformRecord.plist";
const char kAnalyticsFile[] = "analytics.log";
const char kLastPlayerName[] = "lastPlayerName";          // in the record
const char kDefaultPlayerNameKey[] = "defaultPlayerName";  // the profile's default name
// Per leaderboard, not for the whole record.
constexpr size_t kBestScoresKept = 10;
// In bytes. Leaderboard and achievement ids become keys in the record file, so this bounds how
// long a key can get.
constexpr size_t kMaxIdLength = 128;
// Limits the in-memory lists of shown dialogs and opened addresses.
constexpr size_t kHistoryKept = 64;

// Control characters, DEL and backslash as \xHH, so one event stays one line.
std::string escapedForLine(const std::string& text) {
    // The backslash is escaped as well, so a literal "\x0A" in the text can be told from an
    // escaped newline. A newline (0x0A) gives the digits 0 and A from its high and low four bits.
    // The unsigned loop variable matters: as negative chars, UTF-8 bytes would count as below 0x20
    // and be escaped too.
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A missing key and an empty value look the same to callers, which treat both as not given.
std::string param(const BridgeParams& params, const char* key) {
    auto found = params.find(key);
    return found == params.end() ? std::string() : found->second;
}

bool isUsableId(const std::string& id) { return !id.empty() && id.size() <= kMaxIdLength; }

template <class T>
void keepRecent(std::vector<T>& list, T item) {
    // The oldest entry sits at the front. Removing it before adding keeps the list at kHistoryKept
    // at most, but it also moves the other entries, so don't hold pointers or indexes into such a
    // list.
    if (list.size() >= kHistoryKept) list.erase(list.begin());
    list.push_back(std::move(item));
}

}  // namespace

// Works byte by byte, so a UTF-8 letter becomes several escapes. A space (0x20) becomes %20, not
// '+', which mail programs would show as a plus sign in a subject.
std::string urlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string mailAddressForUrl(const std::string& address) {
    // The '@' between the mailbox and the domain is a delimiter of the address: encoded as %40
    // it would make the whole text a mailbox without a domain.
    const size_t at = address.rfind('@');
    // The last '@' is taken as the delimiter, so an earlier one belongs to the mailbox and becomes
    // %40: "a@b@c" turns into "a%40b@c". Without any '@' the whole text is encoded.
    if (at == std::string::npos) return urlEncode(address);
    return urlEncode(address.substr(0, at)) + "@" + urlEncode(address.substr(at + 1));
}

DesktopPlatform& DesktopPlatform::getInstance() {
    // Never deleted, so the `this` captured by the bridge handler and by pending dialog answers
    // stays valid even while static objects are being destroyed at exit.
    static DesktopPlatform* platform = new DesktopPlatform();
    return *platform;
}

DesktopPlatform::DesktopPlatform() {
#ifdef __EMSCRIPTEN__
    // A page has no message box of its own (SDL offers only alert(), which has one button and
    // stops the frame loop while it is open): the game asks in its own dialog.
    nativeBox_ = [](const DialogRequest&, int*) { return false; };
#else
    nativeBox_ = showNativeBox;
#endif
    urlOpener_ = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        logLine("BRIDGE: cannot open %s: %s", url.c_str(), SDL_GetError());
        return false;
    };
}

void DesktopPlatform::install() {
    NativeBridge::getInstance().setPlatform(
        [this](const std::string& name, const BridgeParams& params) { handleMessage(name, params); });
    // A name typed while the bridge holds its messages back (a replay watched in the game) is
    // the replay's, not the player's: it is not kept either.
    TextInput::setEnteredListener([this](const std::string& text) {
        if (!NativeBridge::getInstance().messagesHeld()) rememberEnteredName(text);
    });
}

void DesktopPlatform::configureForHeadless(DialogPolicy policy) {
    // Nobody can press a native box in a headless run, so Native turns into NoAnswer: dialogs are
    // recorded but stay unanswered.
    policy_ = policy == DialogPolicy::Native ? DialogPolicy::NoAnswer : policy;
    headless_ = true;
    // Reports success without opening anything. openUrl has recorded the address by then, so a
    // headless run can still be examined.
    urlOpener_ = [](const std::string& url) {
        logInfo("BRIDGE: headless: not opening %s", url.c_str());
        return true;
    };
}

std::string DesktopPlatform::folder() const {
    // Callers append a file name directly, so an override gets a closing slash if it lacks one:
    // "/tmp/run" becomes "/tmp/run/". The emptiness test must come first, because back() needs at
    // least one character.
    if (recordDirectory_.empty()) return FileUtils::getInstance().getWritablePath();
    return recordDirectory_.back() == '/' ? recordDirectory_ : recordDirectory_ + "/";
}

std::string DesktopPlatform::recordPath() const { return folder() + kRecordFile; }
std::string DesktopPlatform::analyticsLogPath() const { return folder() + kAnalyticsFile; }

// ---------------------------------------------------------------------------------------------
// 2. Dialogs and addresses

// SDL's message box; false when the system cannot show one (no dialog service, no display).
bool DesktopPlatform::showNativeBox(const DialogRequest& request, int* pressed) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (const auto& button : request.buttons) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = button.first;
        b.text = button.second.c_str();
        if (button.first == request.confirmKey) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (button.first == request.cancelKey) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(b);
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GetKeyboardFocus();  // modal over the game window when it has focus
    box.title = request.title.c_str();
    box.message = request.message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    if (SDL_ShowMessageBox(&box, pressed) == 0) return true;
    logLine("BRIDGE: no message box for \"%s\" (%s)", escapedForLine(request.title).c_str(), SDL_GetError());
    return false;
}

void DesktopPlatform::showDialog(const std::string& title, const std::string& message,
                                 const std::vector<std::pair<int, std::string>>& buttons, int confirmKey,
                                 int cancelKey, std::function<void(int)> onAnswer) {
    const DialogRequest request{title, message, buttons, confirmKey, cancelKey};
    Dialog shown{title, message, {}, -1};
    for (const auto& button : buttons) shown.buttons.push_back(button.second);
    const uint64_t serial = nextDialogSerial_++;
    shown.serial = serial;
    keepRecent(dialogs_, std::move(shown));
    // Every answer, now or later, goes through here: it is recorded, then acted on.
    auto answerWith = [this, serial, onAnswer](int key) {
        for (Dialog& d : dialogs_)
            if (d.serial == serial) d.answer = key;
        if (onAnswer) onAnswer(key);
    };
    switch (policy_) {
        case DialogPolicy::Confirm: return answerWith(confirmKey);
        case DialogPolicy::Cancel: return answerWith(cancelKey);
        case DialogPolicy::NoAnswer: return;
        case DialogPolicy::Native: break;
    }
    // The game asks in its own dialog, which looks like the game; the system's message box is
    // the way where there is no scene to show it on; never nothing.
    if (inGameDialog_ && inGameDialog_(request, answerWith)) return;
    int pressed = -1;
    if (nativeBox_(request, &pressed)) return answerWith(pressed);
    logLine("BRIDGE: the dialog \"%s\" could not be shown anywhere; answering with its cancel button",
            escapedForLine(title).c_str());
    answerWith(cancelKey);
}

void DesktopPlatform::showNotice(const std::string& title, const std::string& message) {
    // The text is logged as well, because no box will appear in a headless run.
    if (headless_) logLine("BRIDGE: %s: %s", escapedForLine(title).c_str(), escapedForLine(message).c_str());
    // The single button is both confirm and cancel, so Return and Escape both close the notice.
    showDialog(title, message, {{0, "OK"}}, 0, 0, nullptr);
}

void DesktopPlatform::openUrl(const std::string& url) {
    // Recorded before the attempt, so the list also holds addresses that failed to open. The
    // opener's result is not passed on.
    keepRecent(urls_, url);
    if (urlOpener_) urlOpener_(url);
}

// ---------------------------------------------------------------------------------------------
// 3. Messages

void DesktopPlatform::handleMessage(const std::string& name, const BridgeParams& params) {
    if (name == "quitGame") return quitGame();
    if (name == "showNotEnoughCoinsDialogue") return showAlert(params);
    if (name == "submitScore") return submitScore(params);
    if (name == "unlockAchievement") return unlockAchievement(params);
    if (name == "leaderBoardController") return showRecord(true);
    if (name == "achievementController") return showRecord(false);
    if (name == "sendFlurryReport") return appendAnalytics(params);
    if (name == "showMoreApps") return openUrl(TW_MORE_APPS_URL);
    if (name == "sendFeedbackByMail") {
        std::string to = param(params, "MailTo");
        if (to.empty()) to = TW_FEEDBACK_ADDRESS;
        return openUrl("mailto:" + mailAddressForUrl(to) + "?subject=" + urlEncode(param(params, "Subject")));
    }
    if (name == "setDefaultPlayer") return offerLastName();
    if (name == "initiateFacebookLogin")
        return openUrl(std::string(TW_SHARE_URL) + "?score=" + urlEncode(param(params, "CurrentScore")));
    logInfo("BRIDGE: message %s (%zu parameters) has nothing to do on the desktop",
            escapedForLine(name).c_str(), params.size());
}

void DesktopPlatform::quitGame() {
    // kStay is the cancel key, so if the question cannot be shown anywhere, the game keeps
    // running.
    enum { kQuit = 0, kStay = 1 };
    // While the in-game question is open it is modal: the back key answers it instead of
    // asking again.
    showDialog("Quit Thrustwick?", "Do you want to quit the game?", {{kQuit, "Quit"}, {kStay, "Cancel"}}, kQuit,
               kStay, [](int answer) {
                   if (answer == kQuit) NativeBridge::getInstance().post("resetListener");
               });
}

void DesktopPlatform::showAlert(const BridgeParams& params) {
    std::vector<std::pair<int, std::string>> buttons;
    // A button keeps its number even when an earlier one is missing. With texts for button0 and
    // button2, the keys are 0 and 2: confirming answers 0 and cancelling answers 2.
    for (int key = 0; key < 3; ++key) {
        std::string text = param(params, ("button" + std::to_string(key)).c_str());
        if (!text.empty()) buttons.emplace_back(key, text);
    }
    // Confirming presses the first button; cancelling the last one, when there are two or more.
    int confirmKey = buttons.empty() ? -1 : buttons.front().first;
    // With a single button there is no cancel key, so cancelling answers -1, which triggers
    // nothing below.
    int cancelKey = buttons.size() > 1 ? buttons.back().first : -1;
    // Read now and copied into the callback, because `params` is a reference that may be gone when
    // the answer comes.
    const bool fromScores = param(params, "callFromScreen") == "scoreScreen";
    showDialog(param(params, "title"), param(params, "message"), buttons, confirmKey, cancelKey, [fromScores](int answer) {
        if (answer == 0 && fromScores) NativeBridge::getInstance().post("replaceWithMainMenuScreen");
    });
}

// ---------------------------------------------------------------------------------------------
// 4. The local record and the analytics log

namespace {

// Only the copy of the game that holds the profile writes in its folder: a second copy (which
// plays read-only) would overwrite the first one's leaderboards and achievements.
bool ownsTheProfileFolder() { return !SettingsStore::getInstance().isReadOnly(); }

// Reads the record; a missing file is an empty record, an unreadable one is kept aside by the
// copy that owns the profile (one this user may not read is left where it is).
ValueMap loadRecord(const std::string& path) {
    std::string xml, error;
    const ReadStatus status = readRegularFile(path, kProfileReadCap, &xml, &error, /*noFollow=*/true);
    if (status == ReadStatus::Missing) return ValueMap();
    if (status == ReadStatus::NoPermission) {
        logLine("BRIDGE: cannot read record %s (%s); starting a new one in memory", path.c_str(), error.c_str());
        return ValueMap();
    }
    Value root;
    if (status == ReadStatus::Ok && Plist::parse(xml, &root, &error) && root.isDict())
        return std::move(*root.mapPtr());
    if (!ownsTheProfileFolder()) {
        logLine("BRIDGE: unreadable record %s (%s); left for the copy that owns the profile", path.c_str(),
                error.empty() ? "not a dictionary" : error.c_str());
        return ValueMap();
    }
    std::string keepError;
    std::string aside = keepFileAside(path, &keepError);
    logLine("BRIDGE: unreadable record %s (%s); kept it as %s and starting a new one", path.c_str(),
            error.empty() ? "not a dictionary" : error.c_str(), aside.empty() ? keepError.c_str() : aside.c_str());
    return ValueMap();
}

bool saveRecord(const std::string& path, const ValueMap& record) {
    if (!ownsTheProfileFolder()) {
        logInfo("BRIDGE: %s not written: this copy plays without saving", path.c_str());
        return false;
    }
    std::string error;
    if (!writeFileAtomically(path, Plist::toXml(Value(record)), &error)) {
        logLine("BRIDGE: cannot save the record: %s", error.c_str());
        return false;
    }
    return true;
}

ValueMap& childDict(ValueMap& parent, const std::string& key) {
    // Creates the entry if it is missing. A value of another type is replaced by an empty
    // dictionary, which discards it but guarantees that the map pointer is usable. The returned
    // reference points into `parent`, so it must not be used after that entry is removed or
    // replaced.
    Value& child = parent[key];
    if (!child.isDict()) child = Value(ValueMap());
    return *child.mapPtr();
}

}  // namespace

void DesktopPlatform::submitScore(const BridgeParams& params) {
    const std::string board = param(params, "leaderBoardId");
    const std::string scoreText = param(params, "score");
    int64_t score = 0;
    // from_chars ignores the locale and accepts neither leading spaces nor a '+'. The end pointer
    // must reach the end of the text, so "120x" is refused, and a number too big for 64 bits is
    // refused through the error code. Negative scores pass.
    auto parsed = std::from_chars(scoreText.data(), scoreText.data() + scoreText.size(), score);
    if (!isUsableId(board) || scoreText.empty() || parsed.ec != std::errc() ||
        parsed.ptr != scoreText.data() + scoreText.size()) {
        logLine("BRIDGE: submitScore ignored: leaderBoardId \"%s\", score \"%s\"", escapedForLine(board).c_str(),
                escapedForLine(scoreText).c_str());
        return;
    }
    const std::string path = recordPath();
    ValueMap record = loadRecord(path);
    // A reference into `record`: assigning to it further down changes the map that is then saved.
    Value& list = childDict(record, "leaderboards")[board];
    std::vector<int64_t> scores;
    for (const Value& v : list.asValueVector()) scores.push_back(v.asInt64());
    // The new score is added first, then the list is sorted from high to low and cut. With 100, 90
    // and so on down to 10 stored, a new 55 takes sixth place and the 10 drops out. Equal scores
    // are kept as separate entries.
    scores.push_back(score);
    std::sort(scores.begin(), scores.end(), [](int64_t a, int64_t b) { return a > b; });
    if (scores.size() > kBestScoresKept) scores.resize(kBestScoresKept);
    ValueVector kept;
    for (int64_t s : scores) kept.push_back(Value(s));
    list = Value(std::move(kept));
    if (saveRecord(path, record))
        logInfo("BRIDGE: score %lld kept for leaderboard %s", static_cast<long long>(score), escapedForLine(board).c_str());
}

// The desktop's player is who typed a name last: the record keeps it ("lastPlayerName"), and
// "setDefaultPlayer" hands it to the game as the profile's default name, which the game-over
// name box offers.
void DesktopPlatform::rememberEnteredName(const std::string& text) {
    if (text.empty()) return;
    const std::string path = recordPath();
    ValueMap record = loadRecord(path);
    if (valueForKey(record, kLastPlayerName).asString() == text) return;
    record[kLastPlayerName] = Value(text);
    if (saveRecord(path, record)) logInfo("BRIDGE: player name \"%s\" kept", escapedForLine(text).c_str());
}

void DesktopPlatform::offerLastName() {
    const std::string name = valueForKey(loadRecord(recordPath()), kLastPlayerName).asString();
    if (name.empty()) return;
    SettingsStore::getInstance().setString(kDefaultPlayerNameKey, name);
}

void DesktopPlatform::unlockAchievement(const BridgeParams& params) {
    const std::string id = param(params, "unlockId");
    if (!isUsableId(id)) {
        logLine("BRIDGE: unlockAchievement ignored: unlockId \"%s\"", escapedForLine(id).c_str());
        return;
    }
    const std::string path = recordPath();
    ValueMap record = loadRecord(path);
    // Unlocking the same id again just sets the same value, so repeats do no harm, though the file
    // is written again.
    childDict(record, "achievements")[id] = Value(true);
    if (saveRecord(path, record)) logInfo("BRIDGE: achievement %s kept", escapedForLine(id).c_str());
}

void DesktopPlatform::showRecord(bool leaderboards) {
    ValueMap record = loadRecord(recordPath());
    auto named = [this](const std::string& id) {
        const std::string name = recordNames_ ? recordNames_(id) : std::string();
        return name.empty() ? id : name;
    };
    std::string text;
    if (leaderboards) {
        for (const auto& board : valueForKey(record, "leaderboards").asValueMap()) {
            std::string scores;
            for (const Value& score : board.second.asValueVector()) scores += (scores.empty() ? "" : ", ") + score.asString();
            text += named(board.first) + ": " + scores + "\n";
        }
        if (text.empty()) text = "No scores yet.\n";
    } else {
        for (const auto& achievement : valueForKey(record, "achievements").asValueMap())
            text += named(achievement.first) + "\n";
        if (text.empty()) text = "No achievements yet.\n";
    }
    text.pop_back();
    const char* title = leaderboards ? "Leaderboards" : "Achievements";
    if (headless_) {
        logInfo("BRIDGE: %s: %s", title, escapedForLine(text).c_str());
        keepRecent(dialogs_, Dialog{title, text, {"OK"}, 0, nextDialogSerial_++});
        return;
    }
    showDialog(title, text, {{0, "OK"}}, 0, 0, nullptr);
}

void DesktopPlatform::appendAnalytics(const BridgeParams& params) {
    const std::string event = param(params, "FLURRY_EVENT");
    if (event.empty()) {
        logLine("BRIDGE: sendFlurryReport without FLURRY_EVENT ignored");
        return;
    }
    const std::string path = analyticsLogPath();
    if (!ownsTheProfileFolder()) {
        logInfo("BRIDGE: %s not written: this copy plays without saving", path.c_str());
        return;
    }
    std::string folderError;
    makePrivateDirectories(folder(), &folderError);  // a failure shows as the open's error below
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    const std::string line = std::string(stamp) + "\t" + escapedForLine(event) + "\n";
    // Only a regular file, never through a link: the log sits in the player's folder, and a link
    // or a FIFO planted there must not redirect it or stop the game.
    OutputOptions options;
    options.append = true;
    options.noFollow = true;
    options.isPrivate = true;
    std::string why;
    const int fd = openOutputFile(path, options, &why);
    // One write of one short line with O_APPEND: lines never interleave or tear apart.
    const bool ok = fd >= 0 && writeAllTo(fd, line.data(), line.size(), &why);
    if (fd >= 0) ::close(fd);
    if (!ok) logLine("BRIDGE: cannot append to %s: %s", path.c_str(), why.c_str());
}

}  // namespace tw

// The persisted key-value store of the player's profile: typed values held in memory and
// written to one plist file by flush(), replacing the old file atomically.
#pragma once

#include <string>  // std::string

#include <vector>  // std::vector

#include "engine/io/ProfileLock.h"  // ProfileLock
#include "engine/io/Value.h"        // ValueMap

namespace tw {

/// Typed settings with defaults for absent keys. Main thread only.
///
/// File: "<folder>/settings.plist", an XML plist dictionary (see Plist.h for how text that XML
/// cannot carry, such as control characters, is encoded: `encoding="base64"` on the element).
/// The folder is the player's data folder (FileUtils::getWritablePath()) unless setDirectory()
/// names another; it is created when missing.
///
/// The file is read on first use, only when it is a regular file (or a link to one; not a folder,
/// FIFO or device) of at most 4 MB. What cannot be read or parsed is renamed to
/// "settings.plist.corrupt-<n>" (first free n from 1), one line is logged and the store starts
/// empty, so every getter returns its default. A file with some bad entries (a number out of
/// range, an unknown element) keeps its good entries: each bad one is logged and left out, and
/// a copy of the original is written as "settings.plist.corrupt-<n>". A file this user may not
/// read is left untouched and the store becomes read-only (defaults, nothing saved).
///
/// flush() writes a temporary file of its own in the same folder ("settings.plist.tmp-XXXXXX"),
/// syncs it, renames it over "settings.plist" and syncs the folder: after a crash at any point
/// the folder holds either the old or the new complete file, also with two processes writing.
/// Values set without a flush are only in memory until the next flush; callers flush at
/// background and quit through flushIfDirty().
///
/// One running game holds the profile: lockProfile() takes an advisory lock on the folder; a
/// second copy finds it held and runs read-only.
class SettingsStore {
public:
    /// The whole numbers a key can mean, checked at every load (see setIntRanges).
    struct IntRange {
        std::string key;
        int min = 0;
        int max = 0;
    };

    /// The process-wide store.
    static SettingsStore& getInstance();

    /// A store over `directory` (empty: the writable path). Tests make their own instances.
    explicit SettingsStore(const std::string& directory = std::string());
    ~SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Moves the store to another folder (command-line profile folder). Pending values are
    /// flushed to the old folder first; the new folder's file is read on next use.
    void setDirectory(const std::string& directory);
    /// Folder in use, ending in '/'.
    std::string directory() const;
    /// Full path of the settings file.
    std::string filePath() const;

    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    std::string getString(const std::string& key, const std::string& defaultValue = std::string());
    bool hasKey(const std::string& key);
    /// Every value held now, by key (what a replay carries of the profile).
    const ValueMap& values();
    /// Replaces every value at once (a replay's recorded profile), repaired as a load repairs;
    /// the store is then dirty.
    void replaceValues(ValueMap values);

    /// Setters change memory only (and mark the store dirty when the value changes).
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    /// Sets the ranges of the integer keys the game reads, applied at every load (and at once to
    /// values already loaded). A value out of its range is repaired in memory: an integer is
    /// clamped to the range (what the game plays with), anything else that is not that whole
    /// number exactly (a string that is not one, a real with a fraction or beyond the range, a
    /// boolean, an array) is left out, so the getter's default applies. Each repair is one log
    /// line naming the key; the store is then dirty, so the next flush writes the repaired file,
    /// and a copy of the original is kept as "settings.plist.corrupt-<n>" (once per load; not by a
    /// read-only store). Other keys and the stored types of good values are not touched.
    void setIntRanges(std::vector<IntRange> ranges);

    /// Takes the profile lock for this process (start-up calls it once). True when held; false
    /// when another copy holds it (the store is then read-only, said in one log line) or the lock
    /// cannot be made (a verbose line; the store stays writable and its saves report failures).
    /// While held, removes the temporary files that a writer killed mid-save left beside the
    /// settings file and beside each of `otherFiles` (names of the other files the game replaces
    /// atomically in the same folder).
    bool lockProfile(const std::vector<std::string>& otherFiles = {});
    /// Read-only: getters and setters work in memory, flush() writes nothing and returns false,
    /// and a bad file is neither moved nor copied aside (the copy that owns the profile does it).
    bool isReadOnly() const { return !readOnlyReason_.empty(); }
    const std::string& readOnlyReason() const { return readOnlyReason_; }

    /// Writes every value now. False (values kept in memory, still dirty) with one log line when
    /// the folder or file cannot be written; false without a line when the store is read-only.
    bool flush();
    /// Flushes only when something changed since the last successful flush; true when nothing
    /// was pending or the write succeeded.
    bool flushIfDirty();
    bool isDirty() const { return dirty_; }
    /// Whether any flush of this store has failed (stays true after a later success: the
    /// player was not told yet, or progress was lost for a while). A read-only store's
    /// refusals do not count: that mode was chosen and said.
    bool hasFailedToWrite() const { return writeFailed_; }

    /// Scratch mode, for play that must leave no trace in the profile (the menu's demo run):
    /// beginScratch() first writes what is pending (so no earlier value waits on the scratch's
    /// end), then keeps a copy of every value; until endScratch() the getters and setters work
    /// in memory and flush() writes nothing (true: nothing of the player's is pending).
    /// endScratch() puts the copy back, dropping every value set meanwhile. Nesting asserts.
    void beginScratch();
    void endScratch();
    bool inScratch() const { return scratch_; }

    /// Test hook: when set, flush() stops right after the temporary file is written and synced,
    /// as if the process died there, and returns false.
    void setStopAfterTempFileForTesting(bool stop) { stopAfterTempFile_ = stop; }

private:
    void ensureLoaded();
    void load();
    void keepCorruptFileAside(const std::string& reason);
    void repairValues();
    void reportProblems(const std::vector<std::string>& problems, const char* what);
    void setReadOnly(const std::string& reason);
    void set(const std::string& key, Value value);

    std::string directory_;  // as given; empty = writable path
    ValueMap values_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool stopAfterTempFile_ = false;
    bool writeFailed_ = false;
    std::string readOnlyReason_;  // empty: writable
    bool scratch_ = false;
    ValueMap scratchSaved_;  // the values at beginScratch(), put back at endScratch()
    bool scratchSavedDirty_ = false;
    ProfileLock lock_;
    std::vector<IntRange> intRanges_;
    std::string loadedXml_;  // the file as last loaded, until a copy is kept aside or it is replaced
};

}  // namespace tw

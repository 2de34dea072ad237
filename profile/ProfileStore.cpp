// ProfileStore over the engine's process-wide settings store.
#include "profile/ProfileStore.h"

#include "engine/io/SettingsStore.h"  // tw::SettingsStore

namespace ProfileStore {

namespace {
// Every function below reaches the settings store through here, so whichever is called first
// installs the integer ranges before its own work.
tw::SettingsStore& store() {
    // The static's initialiser runs once; the comma expression makes the setIntRanges call and
    // yields true merely to have a value to keep.
    static const bool ranged = (tw::SettingsStore::getInstance().setIntRanges(intRanges()), true);
    (void)ranged;
    return tw::SettingsStore::getInstance();
}
}  // namespace

bool getBool(const std::string& key, bool fallback) { return store().getBool(key, fallback); }
void setBool(const std::string& key, bool value) { store().setBool(key, value); }
int getInt(const std::string& key, int fallback) { return store().getInt(key, fallback); }
void setInt(const std::string& key, int value) { store().setInt(key, value); }
std::string getString(const std::string& key, const std::string& fallback) {
    return store().getString(key, fallback);
}
void setString(const std::string& key, const std::string& value) { store().setString(key, value); }
void flush() { store().flush(); }
void flushIfDirty() { store().flushIfDirty(); }
// Returned by reference: a caller that means to put these values back must copy them before
// replaceAllValues.
const tw::ValueMap& allValues() { return store().values(); }
// `values` is the function's own copy, so it can be moved on.
void replaceAllValues(tw::ValueMap values) { store().replaceValues(std::move(values)); }
void beginScratch() { store().beginScratch(); }
void endScratch() { store().endScratch(); }
bool inScratch() { return store().inScratch(); }

}  // namespace ProfileStore

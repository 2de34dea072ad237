// The Utility files' one door to the engine's settings store: typed reads with the store's
// defaults (false, 0, empty text) and writes that stay in memory until a flush.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/io/SettingsStore.h"  // tw::SettingsStore::IntRange

namespace ProfileStore {

bool getBool(const std::string& key, bool fallback = false);
void setBool(const std::string& key, bool value);
int getInt(const std::string& key, int fallback = 0);
void setInt(const std::string& key, int value);
std::string getString(const std::string& key, const std::string& fallback = std::string());
void setString(const std::string& key, const std::string& value);
/// The whole numbers each integer key can mean (counts from 0, upgrade levels 0-5, objective
/// statuses 0-2): the store repairs what lies outside at every load. Installed on first use.
std::vector<tw::SettingsStore::IntRange> intRanges();
/// Every value of the profile now, and replacing them all (a replay's recorded profile).
const tw::ValueMap& allValues();
void replaceAllValues(tw::ValueMap values);
/// Writes the profile to disk now.
void flush();
/// Writes the profile only when a value changed since the last write.
void flushIfDirty();

/// Play that leaves the profile as it was (the menu's demo run): see SettingsStore::beginScratch.
void beginScratch();
void endScratch();
bool inScratch();

}  // namespace ProfileStore

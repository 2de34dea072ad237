// A fresh, empty profile folder per test, with the process-wide settings store pointed at it.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <filesystem>  // std::filesystem::remove_all
#include <string>      // std::string

#include <gtest/gtest.h>

#include "engine/io/SettingsStore.h"  // tw::SettingsStore
#include "profile/Utility.h"

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tw-profile-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        store().setDirectory(folder_);
        Utility::setSceneType(kSceneTypeNormal);
    }
    void TearDown() override {
        store().setDirectory(folder_);
        std::filesystem::remove_all(folder_);
    }

    static tw::SettingsStore& store() { return tw::SettingsStore::getInstance(); }

    /// What a new process would read: points the store away and back, so it reloads the file.
    void relaunch() {
        store().flushIfDirty();
        char pattern[] = "/tmp/tw-profile-away-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        store().setDirectory(pattern);
        store().setDirectory(folder_);
        std::filesystem::remove_all(pattern);
    }

    /// The file on disk as a separate store reads it (no pending values of the process).
    int intOnDisk(const std::string& key) { return tw::SettingsStore(folder_).getInt(key, -999); }
    bool hasKeyOnDisk(const std::string& key) { return tw::SettingsStore(folder_).hasKey(key); }

    std::string folder_;
};

// Cost of saving and loading a profile-sized settings store (about 150 keys, as a played
// profile holds): a save syncs twice (file and folder), so it belongs between runs, not inside
// a busy frame.
#include <benchmark/benchmark.h>

#include <cstdlib>     // mkdtemp
#include <filesystem>  // std::filesystem::remove_all
#include <string>      // std::string

#include "engine/core/Log.h"             // Log::setEchoToStderr
#include "engine/io/SettingsStore.h"   // SettingsStore

namespace {

std::string makeFolder() {
    char pattern[] = "/tmp/tw-bench-settings-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "/tmp";
}

void fillLikeAPlayedProfile(tw::SettingsStore& store) {
    for (int i = 1; i <= 41; ++i) store.setInt("kAchievement_" + std::to_string(i), i % 3);
    for (int i = 0; i < 20; ++i) {
        store.setInt("num_" + std::to_string(i), 100000 - i * 1000);
        store.setString("Name_num_" + std::to_string(i), "Player <" + std::to_string(i) + "> & co");
    }
    for (int i = 0; i < 50; ++i) store.setInt("counter_" + std::to_string(i), i * 37);
    store.setBool("sounds", true);
    store.setBool("music", true);
}

void BM_FlushProfile(benchmark::State& state) {
    tw::Log::setEchoToStderr(false);
    const std::string folder = makeFolder();
    tw::SettingsStore store(folder);
    fillLikeAPlayedProfile(store);
    int round = 0;
    for (auto _ : state) {
        store.setInt("totalCoins", ++round);  // a real change each time
        benchmark::DoNotOptimize(store.flush());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FlushProfile)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
    tw::Log::setEchoToStderr(false);
    const std::string folder = makeFolder();
    {
        tw::SettingsStore store(folder);
        fillLikeAPlayedProfile(store);
        store.flush();
    }
    for (auto _ : state) {
        tw::SettingsStore store(folder);
        benchmark::DoNotOptimize(store.getInt("num_0"));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

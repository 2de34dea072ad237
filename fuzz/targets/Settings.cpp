// Fuzz target: the settings store loading a profile file, then saving and reloading it.
#include <filesystem>  // std::filesystem::remove_all

#include "engine/io/SettingsStore.h"  // tw::SettingsStore
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string folder = fuzz::scratchFolder() + "/profile";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);  // kept-aside copies of the last input go too
    std::filesystem::create_directories(folder);
    fuzz::writeFile(folder + "/settings.plist", fuzz::text(data, size));
    {
        tw::SettingsStore store(folder);
        for (const char* key : {"totalCoins", "firstrun", "Name_num_0", "keyForBarsInUpgrades_0"}) {
            store.getInt(key);
            store.getBool(key);
            store.getString(key);
        }
        store.setString("Name_num_19", fuzz::text(data, size < 64 ? size : 64));
        store.setInt("totalCoins", 12345);
        if (!store.flush()) fuzz::fail("a loaded profile could not be saved");
    }
    tw::SettingsStore reread(folder);
    if (reread.getInt("totalCoins") != 12345 || reread.getString("Name_num_19") != fuzz::text(data, size < 64 ? size : 64))
        fuzz::fail("a saved profile did not read back");
    return 0;
}

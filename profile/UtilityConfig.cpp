// Utility's configuration tables: the three text dictionaries read from property lists once per
// process, the fixed price tables, the counts of what the player can afford, the base speed.
#include <string>  // std::string

#include "engine/core/Log.h"       // tw::logLine
#include "engine/io/FileUtils.h"   // tw::FileUtils
#include "engine/io/Plist.h"       // tw::Plist::readDictionary
#include "engine/io/Value.h"       // tw::ValueMap
#include "profile/Utility.h"

namespace {

/// Loads `file` through the resource search paths into `*slot` on the first call; later calls
/// return the same dictionary. The dictionaries are never released (process lifetime).
const tw::ValueMap& loadOnce(tw::ValueMap*& slot, const char* file) {
    if (slot) return *slot;
    slot = new tw::ValueMap();
    const std::string path = tw::FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        tw::logLine("CONFIG: %s not found; its texts read as empty", file);
        return *slot;
    }
    *slot = tw::Plist::readDictionary(path);
    return *slot;
}

tw::ValueMap* objectives = nullptr;
tw::ValueMap* powerUps = nullptr;
tw::ValueMap* extras = nullptr;

}  // namespace

const tw::ValueMap& Utility::objectiveDict() { return loadOnce(objectives, "objectives.plist"); }
const tw::ValueMap& Utility::powerupDict() { return loadOnce(powerUps, "powerUps.plist"); }
const tw::ValueMap& Utility::extrasDict() { return loadOnce(extras, "extras.plist"); }

int Utility::getNoOfScoresAsPerBar(int level) {
    static constexpr int kPrices[] = {1000, 3000, 6000, 9000, 12000, 15000};
    if (level < 0 || level > 5) return 0;
    return kPrices[level];
}

int Utility::getNoOfScoresAsPerExtras(int row) {
    static constexpr int kPrices[] = {2500, 3500, 3000, 2000, 1000};
    if (row < 0 || row > 4) return 0;  // rows 5-8 are the characters, always owned
    return kPrices[row];
}

int Utility::storePushPopPowerUps() {
    const int coins = getTotalCoins();
    int affordable = 0;
    for (int power = 0; power < kPowerTypeCount; ++power)
        if (getNoOfScoresAsPerBar(getBarsInUpgrades(static_cast<PowerType>(power))) < coins)
            ++affordable;
    return affordable;
}

int Utility::storePushPopExtras() {
    const int coins = getTotalCoins();
    int affordable = 0;
    for (int row = 0; row < kExtrasTypeCount; ++row) {
        const int price = getNoOfScoresAsPerExtras(row);
        if (price != 0 && price < coins) ++affordable;
    }
    return affordable;
}

float Utility::getInitGameSpeed() { return isIPad() ? 6.0f : 4.0f; }

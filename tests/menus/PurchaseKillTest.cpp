// A purchase is one profile write: the real binary, buying levels and packs as fast as a script
// can tap, is killed (SIGKILL) at random moments, again and again on the same profile, and every
// time the profile it leaves accounts for every coin: the coins owned plus the prices of the
// levels and packs owned equal the coins it started with.
#include <signal.h>    // kill, SIGKILL
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, execl, usleep, dup2

#include <fcntl.h>  // open

#include <random>  // std::mt19937, std::random_device

#include "menus/ShopPurchase.h"
#include "tests/menus/BinaryFixture.h"

namespace {

constexpr int kStartCoins = 2000000000;

class PurchaseKill : public BinaryMenuTest {
protected:
    /// Starts the binary with `command` in a child process of its own (no shell left between).
    static pid_t spawn(const std::string& command) {
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }
    /// Coins spent on what the profile owns: every level above 1 and every pack of three.
    long long spentOnWhatIsOwned() const {
        tw::SettingsStore store(profile_);
        long long spent = 0;
        for (int p = 0; p < kPowerTypeCount; ++p)
            for (int level = 1; level < store.getInt("keyForBarsInUpgrades_" + std::to_string(p)); ++level)
                spent += ShopPurchase::upgradePrice(static_cast<PowerType>(p), level);
        spent += static_cast<long long>(store.getInt("totalMysteryBox")) / 3 * ShopPurchase::extrasPackPrice(0);
        return spent;
    }
};

TEST_F(PurchaseKill, AKillAtAnyMomentNeverTakesCoinsWithoutWhatTheyBought) {
    std::map<std::string, int> start = {{"totalCoins", kStartCoins}};
    for (int p = 0; p < kPowerTypeCount; ++p) start["keyForBarsInUpgrades_" + std::to_string(p)] = 1;
    writeProfile(start);
    // Where to tap: the two top upgrade buttons, the extras tab and the mystery box's buy button.
    const auto first = run("upgrade", "", 2);
    const Touchable speedBurst = find(first, 1, "btnUpgrade.png");
    const Touchable extrasTab = find(first, 1, "btnExtra.png");
    std::vector<Touchable> upgrades;
    for (const Touchable& t : touchablesAt(first, 1))
        if (t.name == "btnUpgrade.png" && t.y < speedBurst.y && (upgrades.empty() || t.y > upgrades[0].y))
            upgrades.assign(1, t);
    ASSERT_EQ(1u, upgrades.size()) << "the second row's button";
    const Touchable buy = find(run("upgrade", tap(2, extrasTab), 5), 5, "btnBuy3.png");
    writeProfile(start);

    // Four levels of each of the top two rows, then packs, a tap every third frame.
    std::string script;
    int frame = 3;
    for (int i = 0; i < 8; ++i, frame += 3) script += tap(frame, i % 2 ? upgrades[0] : speedBurst);
    script += tap(frame, extrasTab);
    for (frame += 3; frame < 3000; frame += 3) script += tap(frame, buy);
    const std::string command = commandFor("upgrade", script, 3000);

    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(40, 700);
    int killedMidway = 0;
    for (int round = 0; round < 10; ++round) {
        const int after = killAfterMs(random);
        const pid_t pid = spawn(command);
        ASSERT_GT(pid, 0);
        usleep(static_cast<useconds_t>(after) * 1000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        killedMidway += WIFSIGNALED(status) ? 1 : 0;
        const long long coins = tw::SettingsStore(profile_).getInt("totalCoins", -1);
        EXPECT_EQ(kStartCoins, coins + spentOnWhatIsOwned())
            << "round " << round << ", killed after " << after << " ms (seed " << seed << "): coins " << coins
            << ", mystery boxes " << tw::SettingsStore(profile_).getInt("totalMysteryBox");
        for (const auto& entry : std::filesystem::directory_iterator(profile_))
            EXPECT_EQ(std::string::npos, entry.path().filename().string().find("corrupt"))
                << "round " << round << ": the profile was found torn and kept aside";
    }
    EXPECT_GT(killedMidway, 5) << "most rounds end by the kill, not by the script's end";
    EXPECT_GT(tw::SettingsStore(profile_).getInt("totalMysteryBox"), 0) << "purchases happened between the kills";
}

}  // namespace

// Upgrade-shop rows. The first string of a row is the sprite frame of its icon (frames of the
// "buttonTexture" and "character" sheets); the extras rows' icons double as the shop's key for
// which owned count a row shows, so they must stay exactly these names. The third line of the
// speed-burst and tiny-mode rows is shown after the current level ("3x points ..."); that of the
// coins row is the level-1 text (the shop replaces it at higher levels). An upgrade row has at
// most two description lines: a third would reach the level bars at the foot of the row. On the
// small class a line longer than about 32 characters runs under the row's coin pile.
#include "assets/textgen/TextTables.h"

namespace textgen {

const std::vector<ShopRow>& powerUpRows() {
    static const std::vector<ShopRow> rows = {
        {"powerUp_0.png", "Speed Burst", "points for every wall you smash",
         "Blast ahead, smash walls, grab coins"},
        {"powerUp_1.png", "Super Rocket", "Smash through walls, pull in coins",
         "Each level makes it last longer"},
        {"powerUp_2.png", "Bubble Shield", "A bubble that takes the hit for you",
         "Each level makes it last longer"},
        {"powerUp_3.png", "Tiny Mode", "points for every wall you smash",
         "Shrink to slip through tight gaps"},
        {"iconCoinUpgrade.png", "Coins", "Enable the silver coins (worth 2x)",
         "Better coins show up in the cave"},
    };
    return rows;
}

const std::vector<ShopRow>& extrasRows() {
    static const std::vector<ShopRow> rows = {
        {"iconMysteryBox.png", "Mystery Box", "Starts a surprise special",
         "Pack of 3, pick it before a run"},
        {"iconSuperRocket.png", "Rocket Special", "3 seconds of rocket flight", "Smashes through every wall",
         "Pack of 3, pick it before a run"},
        {"iconExtraLife.png", "Extra Life", "Unstoppable for 20 seconds",
         "Pack of 3, pick it before a run"},
        {"iconWallBreak.png", "Broken Wall Special", "15 seconds of wall smashing", "Pulls in the coins nearby",
         "Pack of 3, pick it before a run"},
        {"iconWideLane.png", "Wide Lane Special", "A wide-open cave for 10 seconds",
         "Pack of 3, pick it before a run"},
        {"char0_0.png", "Jackson", "Steady hands, blue jet pack", "Always on your side"},
        {"char1_0.png", "Sistah", "Fast talker, orange flames", "Always on your side"},
        {"char2_0.png", "Lance", "Red rocket, no brakes", "Always on your side"},
        {"char3_0.png", "Penelope", "Green goggles, big grin", "Always on your side"},
    };
    return rows;
}

}  // namespace textgen

// The game's colours: warm cave rock, lush grass, gold, and the bright button colours. Every
// family picks from here so the pictures belong together.
#pragma once

#include "assets/artgen/Canvas.h"  // Rgb

namespace art::pal {

// Outlines: a warm near-black instead of pure black, like inked cartoon lines.
constexpr Rgb ink = Rgb::hex(0x2b1408);
constexpr Rgb white = Rgb(1, 1, 1);

// Rock (grass walls): burnt sienna to sandstone.
constexpr Rgb rockDeep = Rgb::hex(0x2a120a);
constexpr Rgb rockDark = Rgb::hex(0x5a2a16);
constexpr Rgb rockMid = Rgb::hex(0x9a5028);
constexpr Rgb rockLight = Rgb::hex(0xd08848);
constexpr Rgb rockRim = Rgb::hex(0xf2be7a);
// Bare rock (deadly walls): darker basalt with glowing cracks.
constexpr Rgb basaltDark = Rgb::hex(0x1c1220);
constexpr Rgb basaltMid = Rgb::hex(0x3a2634);
constexpr Rgb basaltLight = Rgb::hex(0x664050);
constexpr Rgb lava = Rgb::hex(0xff6a1a);
constexpr Rgb lavaHot = Rgb::hex(0xffd25a);

// Grass.
constexpr Rgb grassDark = Rgb::hex(0x1f6e1c);
constexpr Rgb grassMid = Rgb::hex(0x3fae2c);
constexpr Rgb grassLight = Rgb::hex(0x7fdc44);
constexpr Rgb grassTip = Rgb::hex(0xc8f27a);

// Far cave.
constexpr Rgb caveFar = Rgb::hex(0x1c0f1e);
constexpr Rgb caveMid = Rgb::hex(0x3d1f2c);
constexpr Rgb caveGlow = Rgb::hex(0x8a3f3a);

// Metals and gems.
constexpr Rgb gold = Rgb::hex(0xffc629);
constexpr Rgb goldDark = Rgb::hex(0xc47a0c);
constexpr Rgb silver = Rgb::hex(0xdfe6ee);
constexpr Rgb silverDark = Rgb::hex(0x7d8b9c);
constexpr Rgb ruby = Rgb::hex(0xff4646);
constexpr Rgb rubyDark = Rgb::hex(0xa01424);
constexpr Rgb sapphire = Rgb::hex(0x49a8ff);
constexpr Rgb sapphireDark = Rgb::hex(0x1a48b0);

// Buttons.
constexpr Rgb btnGreen = Rgb::hex(0x52c23a);
constexpr Rgb btnOrange = Rgb::hex(0xff9a1f);
constexpr Rgb btnBlue = Rgb::hex(0x3b9cf0);
constexpr Rgb btnRed = Rgb::hex(0xef4b3c);
constexpr Rgb btnPurple = Rgb::hex(0x9a5ae0);
constexpr Rgb btnTeal = Rgb::hex(0x23b9a8);
constexpr Rgb btnYellow = Rgb::hex(0xffcf2e);
constexpr Rgb btnGrey = Rgb::hex(0x8d8d99);

// Panels.
constexpr Rgb panelBrown = Rgb::hex(0x6a3a1e);
constexpr Rgb parchment = Rgb::hex(0xfff0cf);

}  // namespace art::pal

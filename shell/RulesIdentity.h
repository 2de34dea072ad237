// The identity of the game's rules: what a replay needs to be the same for its run to be played
// again as it was. A replay from a game whose rules differ is refused, never played wrongly.
#pragma once

#include <string>  // std::string

/// "<gameVersion> <16 hex digits>": FNV-1a 64 over the bytes of the configuration tables the run
/// reads ("powerUps.plist", "extras.plist", "objectives.plist") and the physics shapes
/// ("gamePhysics.plist"), found through the file lookup's current search paths (so the device
/// class's own), and over the fixed price tables. A missing file counts as missing.
std::string rulesIdentity(const std::string& gameVersion);

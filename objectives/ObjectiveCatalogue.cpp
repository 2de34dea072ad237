// The objectives' identifiers, log names and texts.
#include "objectives/ObjectiveCatalogue.h"

#include <bitset>   // std::bitset
#include <cassert>  // assert

#include "engine/core/Log.h"  // tw::logLine
#include "engine/io/Value.h"  // tw::ValueMap
#include "profile/Utility.h"  // Utility::isAndroid, objectiveDict

namespace objectives {
namespace {

// One line of kRows. The array's size is fixed by kCount, so leaving out a row still compiles: the
// later objectives shift down by one and the last gets null pointers.
struct Row {
    const char* identifier;
    const char* logName;  ///< "" = no log line
};

// Row n - 1 is objective n. Log names are kept as the game has always written them, odd
// spellings included: log readers search for them.
constexpr Row kRows[kCount] = {
    {"goldrush", ""},
    {"spreadyourwings", "Spread Your Wings"},
    {"stayfocused", "Stay Focused"},
    {"crushem", "Crush Em"},
    {"hitit", "Hit It!"},
    {"halfmile", "Half mile"},
    {"speedbump", "speed bump"},
    {"nothingtoseehere", "nothing  to see here"},
    {"lightning", "Lightning"},
    {"4score", "4 Score"},
    {"10K", "10 K"},
    {"MrBubbles", "Mr Bubbles"},
    {"nothingleftbehind", "Nothing Left Behind"},
    {"overunder", "achieved over under"},
    {"doubleup", "double up"},
    {"movingtarget", ".Moving Target"},
    {"5bucks", "5 Bucks"},
    {"60minutes", ".60 Minutes (really seconds)"},
    {"bigbreak", "The big break"},
    {"bigdrops", ""},
    {"bigsqueeze", "big squeeze"},
    {"minime", "Mini Me"},
    {"fillthemup", "fill them up"},
    {"10kmetertarget", "10 k meter"},
    {"thetinysqueeze", "The Tiny Squeeze"},
    {"doublecrush", "Double Crush"},
    {"silkflow", "silk flow"},
    {"quadmovingtarget", "Quad Moving target"},
    {"consistentperformer", ""},
    {"getemall", "Get Em All"},
    {"Mrcurious", "Mr Curious"},
    {"theastronaut", "The Astronaut"},
    {"tapmaster", "tapmaster Jet 25"},
    {"jetpackonfire", "Rovarov on Fire"},
    {"Mrconquerer", "Mr. Conquerer"},
    {"rockandroll", "com.quavorn.rockandroll"},
    {"callyourbuddies", "The chameleon"},
    {"ritchierich", "Mr. Ritchie Rich"},
    {"neversaydie", "never say die"},
    {"striker", "Striker"},
    {"highwayrunner", "Highway Runner"},
};

// Objective 1 is kRows[0] and 41 is kRows[40]. The assert is gone in builds with NDEBUG, so
// callers must keep n within 1-41 themselves.
const Row& row(int n) {
    assert(n >= 1 && n <= kCount);
    return kRows[n - 1];
}

/// Text `part` (0 title, 1 description) of objective n.
std::string text(int n, int part) {
    // One bit per text, 82 in all, kept for the life of the process so a screen opened repeatedly
    // does not log the same gap again.
    static std::bitset<2 * kCount> reported;
    const tw::ValueMap& texts = Utility::objectiveDict();
    const std::string key = "kAchievement_" + std::to_string(n) + "_" + std::to_string(part);
    const auto found = texts.find(key);
    if (found != texts.end()) return found->second.asString();
    // Title and description get neighbouring bits: objective 1 has 0 and 1, objective 41 has 80
    // and 81.
    const size_t slot = static_cast<size_t>(2 * (n - 1) + part);
    // With an empty dictionary nothing is logged and no bit is set, so gaps are still reported if
    // the texts are loaded later.
    if (!texts.empty() && !reported[slot]) {
        reported[slot] = true;
        tw::logLine("OBJECTIVES: objectives.plist has no %s; objective %d shows no %s", key.c_str(), n,
                    part == 0 ? "title" : "description");
    }
    return std::string();
}

}  // namespace

const char* identifierName(int n) { return row(n).identifier; }

// The name is used letter for letter, capitals included ("10K", "MrBubbles"). Since the sent flag
// is stored under the result, altering a name would lose track of achievements already sent.
std::string platformIdentifier(int n) {
    const std::string name = row(n).identifier;
    return Utility::isAndroid ? "thrustwick.achievement." + name : "com.quavorn." + name;
}

const char* logName(int n) { return row(n).logName; }

int successor(int n) {
    assert(n >= 1 && n <= kCount);
    // Steps of three split the objectives into three separate chains: 1, 4 ... 40, then 2, 5 ...
    // 41, and 3, 6 ... 39. Objective 38 still leads to 41, while 39 ends its chain.
    return n <= kCount - 3 ? n + 3 : 0;
}

// Independent of the log names: 30 has a log name but no panel, and 1 has a panel but no log name.
bool showsCompletionPanel(int n) { return n != 20 && n != 29 && n != 30; }

std::string title(int n) { return text(n, 0); }
std::string description(int n) { return text(n, 1); }

}  // namespace objectives

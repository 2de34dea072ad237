// The objectives screen and the list's scrolling on the real binary: for a profile with known
// statuses the three pages show exactly the active (three lowest), completed and all sets with
// the share completed; a 40-row page can be scrolled to its last row and back to its first by
// dragging and by the wheel.
#include "tests/menus/BinaryFixture.h"

namespace {

class ObjectivesBinary : public BinaryMenuTest {
protected:
    /// Statuses: 1-13 completed, 14, 15, 16, 20 and 22 active, the rest not offered.
    void writeKnownStatuses() {
        std::map<std::string, int> values;
        for (int n = 1; n <= 41; ++n) values["kAchievement_" + std::to_string(n)] = n <= 13 ? 2 : 0;
        for (int n : {14, 15, 16, 20, 22}) values["kAchievement_" + std::to_string(n)] = 1;
        writeProfile(values);
    }
    static std::string item(int n, const char* state) {
        return "{\"objective\":" + std::to_string(n) + ",\"state\":\"" + state + "\"}";
    }
    static std::string items(const std::vector<std::string>& rows) {
        std::string out = "[";
        for (size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + rows[i];
        return out + "]";
    }
    /// The page buttons of the screen.
    std::map<std::string, Touchable> buttons() {
        const auto trace = run("objectives", "", 1);
        std::map<std::string, Touchable> found;
        for (const char* name : {"btnActive.png", "btnAll.png", "btnCompleted.png"}) found[name] = find(trace, 1, name);
        return found;
    }
    /// The rows fully in the window at `frame`, as [first, last] from the top.
    static std::string shown(const std::vector<std::string>& trace, size_t frame) {
        return value(value(trace[frame - 1], "list"), "shown");
    }
};

TEST_F(ObjectivesBinary, PagesShowExactlyTheActiveCompletedAndAllSets) {
    writeKnownStatuses();
    auto b = buttons();
    const auto trace = run("objectives", tap(3, b["btnAll.png"]) + tap(6, b["btnCompleted.png"]) +
                                             tap(9, b["btnActive.png"]), 12);
    ASSERT_EQ(12u, trace.size());
    std::vector<std::string> all;
    for (int n = 1; n <= 40; ++n) {
        const bool active = n == 14 || n == 15 || n == 16 || n == 20 || n == 22;
        all.push_back(item(n, n <= 13 ? "completed" : active ? "active" : "locked"));
    }
    std::vector<std::string> completed;
    for (int n = 13; n >= 1; --n) completed.push_back(item(n, "completed"));
    const std::string active = items({item(16, "active"), item(15, "active"), item(14, "active")});
    struct Check { size_t frame; const char* page; std::string items; };
    for (const Check& c : {Check{2, "active", active}, Check{5, "all", items(all)},
                           Check{8, "completed", items(completed)}, Check{11, "active", active}}) {
        const std::string list = value(trace[c.frame - 1], "list");
        EXPECT_EQ("\"" + std::string(c.page) + "\"", value(list, "page")) << "frame " << c.frame;
        EXPECT_EQ(c.items, value(list, "items")) << "frame " << c.frame << ", page " << c.page;
        EXPECT_EQ("\"" + std::string(c.page) + "\"", value(value(trace[c.frame - 1], "objectivesScreen"), "title"));
    }
    const std::string screen = value(trace.back(), "objectivesScreen");
    EXPECT_EQ("31.71", value(screen, "percent")) << "13 of 41: " << screen;
    EXPECT_EQ("\"31%\"", value(screen, "label"));
    EXPECT_EQ("false", value(screen, "noneYet"));
}

TEST_F(ObjectivesBinary, ALongListReachesItsLastAndFirstRowsByDragAndByWheel) {
    writeKnownStatuses();
    std::string script = tap(3, buttons()["btnAll.png"]);
    // Flicks in the list's window, each a quick drag of 0.3 of the window that lets the content
    // glide on: upward ones bring the lower rows in, downward ones the upper rows.
    int frame = 10;
    auto flicks = [&](float from, float to) {
        for (int i = 0; i < 12; ++i, frame += 40) {
            const float mid = (from + to) / 2;
            script += std::to_string(frame) + " down 0.6 " + std::to_string(from) + "\n" + std::to_string(frame + 1) +
                      " move 0.6 " + std::to_string(mid) + "\n" + std::to_string(frame + 2) + " move 0.6 " +
                      std::to_string(to) + "\n" + std::to_string(frame + 3) + " up\n";
        }
        frame += 60;  // let the last one settle
        return frame;
    };
    const int afterUp = flicks(0.3f, 0.6f);
    const int afterDown = flicks(0.7f, 0.4f);
    const int wheelDown = afterDown + 1, wheelUp = wheelDown + 2, wheelHalf = wheelUp + 2;
    script += std::to_string(wheelDown) + " wheel 0.6 0.5 -100\n" + std::to_string(wheelUp) +
              " wheel 0.6 0.5 100\n" + std::to_string(wheelHalf) + " wheel 0.6 0.5 -4\n";
    const auto trace = run("objectives", script, wheelHalf + 2);
    EXPECT_EQ("[0,2]", shown(trace, 5)) << "the all page opens on its top rows";
    EXPECT_EQ("[37,39]", shown(trace, afterUp)) << "upward flicks reach the bottom row (objective 40)";
    EXPECT_EQ("[0,2]", shown(trace, afterDown)) << "downward flicks come back to the top row";
    EXPECT_EQ("[37,39]", shown(trace, wheelDown + 1)) << "the wheel towards the player reaches the bottom row";
    EXPECT_EQ("[0,2]", shown(trace, wheelUp + 1)) << "away from the player, the top row";
    EXPECT_EQ("[3,5]", shown(trace, wheelHalf + 1)) << "four notches: one window's height, three rows on";
}

}  // namespace

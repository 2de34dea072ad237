// Value conversions, deep copies and the point/rect text forms.
#include "engine/io/Value.h"

#include <gtest/gtest.h>

#include <cmath>   // std::nan
#include <limits>  // std::numeric_limits

namespace tw {
namespace {

// Exercises Value's conversions, its copy and assignment behaviour, and the parsers for points and
// rectangles. The three tests share no state, so they can run in any order. Conversions are driven
// by a table whose fallbacks are passed in by the loop, copies are checked by changing one tree
// and reading the other, and the parsers are checked on both their result and their output
// argument.
TEST(Value, ConversionsBetweenKinds) {
    struct Case {
        Value value;
        int asInt;
        float asFloat;
        bool asBool;
        std::string asString;
    };
    // The loop passes 7, 7.f, true and "fb" as fallbacks, so a 7 or "fb" here means the conversion
    // was refused. Out of range is not refused: 1 << 40 does not fit an int and is expected to
    // clamp to the maximum. Reals lose their fraction towards zero, so -2.75 gives -2.
    const Case cases[] = {
        {Value(), 7, 7.f, true, "fb"},  // null: every fallback
        {Value(true), 1, 1.f, true, "true"},
        {Value(false), 0, 0.f, false, "false"},
        {Value(42), 42, 42.f, true, "42"},
        {Value(int64_t(1) << 40), std::numeric_limits<int>::max(), 1099511627776.f, true, "1099511627776"},
        {Value(-2.75), -2, -2.75f, true, "-2.75"},
        {Value(0.1), 0, 0.1f, true, "0.1"},
        {Value("12"), 12, 12.f, true, "12"},
        {Value(" 3.5 "), 3, 3.5f, true, " 3.5 "},
        {Value("true"), 7, 7.f, true, "true"},
        {Value("NO"), 7, 7.f, false, "NO"},
        {Value("12abc"), 7, 7.f, true, "12abc"},  // not wholly a number: fallbacks
        {Value(ValueVector{Value(1)}), 7, 7.f, true, "fb"},
        {Value(ValueMap{{"a", Value(1)}}), 7, 7.f, true, "fb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.asString("<non-scalar>"));
        EXPECT_EQ(c.value.asInt(7), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(7.f), c.asFloat);
        EXPECT_EQ(c.value.asBool(true), c.asBool);
        EXPECT_EQ(c.value.asString("fb"), c.asString);
    }
    // NaN has no integer value, so the fallback comes back; the smallest int64 is a valid value
    // and must not be mistaken for a failure.
    EXPECT_EQ(Value(std::nan("")).asInt(5), 5);
    EXPECT_EQ(Value(std::numeric_limits<int64_t>::min()).asInt64(3), std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(Value(42).asValueMap().empty());
    EXPECT_EQ(Value(42).mapPtr(), nullptr);
}

TEST(Value, CopiesAreDeepAndAssignmentFromOwnChildIsSafe) {
    Value original(ValueMap{{"inner", Value(ValueMap{{"n", Value(1)}})}, {"list", Value(ValueVector{Value("x")})}});
    Value copy = original;
    // Both edits go two levels down, because a shallow copy would still share the inner map and
    // list with the original.
    copy.mapPtr()->at("inner").mapPtr()->at("n") = Value(2);
    copy.mapPtr()->at("list").vectorPtr()->push_back(Value("y"));
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("n").asInt(), 1);
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 1u);
    EXPECT_NE(copy, original);

    // Replacing a value by one of its own children must not read freed memory.
    Value tree = original;
    tree = tree.asValueMap().at("inner");
    EXPECT_EQ(tree, Value(ValueMap{{"n", Value(1)}}));
    Value moved = original;
    // The string being moved sits inside the vector that this assignment replaces, so it has to be
    // taken out before the old tree is released.
    moved = std::move(*moved.mapPtr()->find("list")->second.vectorPtr()->begin());
    EXPECT_EQ(moved.asString(), "x");

    EXPECT_NE(Value(1), Value(1.0)) << "an integer and a real are different kinds";
    EXPECT_EQ(stringForKey(original.asValueMap(), "missing", "none"), "none");
    EXPECT_TRUE(valueForKey(original.asValueMap(), "missing").isNull());
}

TEST(Value, PointAndRectTextForms) {
    Vec2 p(9.f, 9.f);
    EXPECT_TRUE(parsePoint("{12.5,-3}", &p));
    EXPECT_EQ(p, Vec2(12.5f, -3.f));
    EXPECT_TRUE(parsePoint(" { 1 , 2 } ", &p));
    EXPECT_EQ(p, Vec2(1.f, 2.f));
    // Besides broken braces and extra text, this covers numbers a float cannot hold usefully: nan,
    // and 1e39, which is above the float maximum of about 3.4e38.
    for (const char* bad : {"", "{1}", "{1,2", "1,2", "{a,2}", "{1,2}x", "{nan,1}", "{1e39,1}", "{1,2,3}"}) {
        Vec2 untouched(9.f, 9.f);
        EXPECT_FALSE(parsePoint(bad, &untouched)) << "accepted \"" << bad << "\"";
        // A failed parse must leave the output alone, so callers can preset a default.
        EXPECT_EQ(untouched, Vec2(9.f, 9.f));
    }
    Rect r;
    ASSERT_TRUE(parseRect("{{2,4},{30,40.5}}", &r));
    EXPECT_EQ(r.origin, Vec2(2.f, 4.f));
    EXPECT_EQ(r.size, Size(30.f, 40.5f));
    ASSERT_TRUE(parseRect("{ {0, 0}, {1, 1} }", &r));
    for (const char* bad : {"{{2,4}}", "{2,4},{3,4}", "{{2,4},{3,4}", "{{2,4},{3,x}}", "{{1,2},{3,4}}}"})
        EXPECT_FALSE(parseRect(bad, &r)) << "accepted \"" << bad << "\"";
}

}  // namespace
}  // namespace tw

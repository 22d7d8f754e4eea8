/*
 * Checks how the engine's variant value converts, compares and copies, and how its string-keyed
 * map orders and finds entries. A table drives the reading of strings as numbers and booleans; the
 * other tests build their values inline. Const access to a container reads without changing the
 * value, while mutable access can turn the value into that container, and several tests build
 * nested data that way. Each test makes its own values, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// One input text with the result expected from each of three conversions, which are checked
// independently of each other.
struct StringReading {
    const char* text;
    int asInt;
    double asDouble;
    bool asBool;
};

TEST(Value, StringsReadAsNumbersAndBooleans) {
    // Blanks around a number and letters after it are tolerated, so "12abc" gives 12, while text
    // that starts with no number gives 0. "true" is true although its number is 0. For
    // "99999999999" the int stops at INT_MAX while the double keeps the full value.
    const std::vector<StringReading> cases = {
        {"12", 12, 12.0, true},
        {"1.5", 1, 1.5, true},
        {"-7", -7, -7.0, true},
        {" 42 ", 42, 42.0, true},
        {"+3", 3, 3.0, true},
        {"0", 0, 0.0, false},
        {"", 0, 0.0, false},
        {"abc", 0, 0.0, false},
        {"true", 0, 0.0, true},
        {"TRUE", 0, 0.0, true},
        {"false", 0, 0.0, false},
        {"1", 1, 1.0, true},
        {"12abc", 12, 12.0, true},
        {"1e3", 1000, 1000.0, true},
        {"99999999999", INT_MAX, 99999999999.0, true},
        {"-99999999999", INT_MIN, -99999999999.0, true},
    };
    for (const auto& c : cases) {
        const Value v(c.text);
        EXPECT_EQ(v.asInt(), c.asInt) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(v.asDouble(), c.asDouble) << '"' << c.text << '"';
        EXPECT_EQ(v.asBool(), c.asBool) << '"' << c.text << '"';
        EXPECT_EQ(v.getType(), Value::Type::STRING);
    }
}

TEST(Value, NumbersWriteAsPlainDecimalText) {
    EXPECT_EQ(Value(12).asString(), "12");
    EXPECT_EQ(Value(-3).asString(), "-3");
    EXPECT_EQ(Value(1.5f).asString(), "1.5");
    // Widened to double, 0.1f is about 0.100000001, so the text has to be made at float precision
    // to come out as "0.1".
    EXPECT_EQ(Value(0.1f).asString(), "0.1");
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value(2.0).asString(), "2");
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_EQ(Value(false).asString(), "false");
    EXPECT_EQ(Value().asString(), "");
    // The text reads back to the same number.
    EXPECT_EQ(Value(Value(0.3f).asString()).asFloat(), 0.3f);
    EXPECT_EQ(Value(Value(1.0 / 3.0).asString()).asDouble(), 1.0 / 3.0);
}

TEST(Value, NumericConversionsSaturateInsteadOfOverflowing) {
    // Casting 1e20 straight to int is undefined in C++, so the range has to be checked before the
    // cast.
    EXPECT_EQ(Value(1e20).asInt(), INT_MAX);
    EXPECT_EQ(Value(-1e20f).asInt(), INT_MIN);
    EXPECT_EQ(Value(2.9).asInt(), 2);
    // Fractions are cut toward zero; rounding down would give -3.
    EXPECT_EQ(Value(-2.9f).asInt(), -2);
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_EQ(Value(7).asFloat(), 7.f);
    // The test for zero has to use the float itself, since going through int would turn 0.5 into 0
    // and read as false.
    EXPECT_TRUE(Value(0.5f).asBool());
    EXPECT_FALSE(Value(0.0).asBool());
}

TEST(Value, NullAndContainersConvertToNeutralValues) {
    const Value null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.asInt(), 0);
    EXPECT_FALSE(null.asBool());
    EXPECT_TRUE(null.asValueVector().empty());
    EXPECT_TRUE(null.asValueMap().empty());
    const Value vec(ValueVector{1, 2});
    EXPECT_EQ(vec.asInt(), 0);
    EXPECT_TRUE(vec.asValueMap().empty());
}

TEST(Value, EqualityComparesTypeAndContent) {
    EXPECT_EQ(Value(3), Value(3));
    EXPECT_NE(Value(3), Value(4));
    EXPECT_NE(Value(3), Value("3"));
    // Both give 1 from asInt(), yet equality does not go through that conversion.
    EXPECT_NE(Value(1), Value(true));
    EXPECT_EQ(Value("a"), Value(std::string("a")));
    EXPECT_EQ(Value(), Value::Null);
    // A float and the double read back from its text are the same value.
    EXPECT_EQ(Value(0.1f), Value(0.1));
    EXPECT_NE(Value(0.1f), Value(0.2));
    EXPECT_EQ(Value(ValueVector{1, "x"}), Value(ValueVector{1, "x"}));
    EXPECT_NE(Value(ValueVector{1, "x"}), Value(ValueVector{"x", 1}));
}

TEST(Value, CopiesAreDeepAndIndependent) {
    ValueMap inner;
    inner["n"] = 1;
    // The map sits two levels down, so a copy that shared inner containers would make the original
    // read 2 below.
    Value original(ValueVector{Value(inner)});
    Value copy = original;
    copy.asValueVector()[0].asValueMap()["n"] = 2;
    EXPECT_EQ(original.asValueVector()[0].asValueMap().at("n").asInt(), 1);
    EXPECT_EQ(copy.asValueVector()[0].asValueMap().at("n").asInt(), 2);
}

TEST(Value, AssigningAValueFromInsideItselfKeepsIt) {
    Value nested(ValueVector{Value(ValueVector{7, 8})});
    nested = nested.asValueVector()[0];  // copy from an element that the assignment replaces
    ASSERT_EQ(nested.asValueVector().size(), 2u);
    EXPECT_EQ(nested.asValueVector()[1].asInt(), 8);

    ValueMap m;
    m["child"].asValueMap()["leaf"] = "kept";
    Value holder(m);
    // The source lives inside the map being replaced, so its content must be taken out before the
    // old map is destroyed.
    holder = std::move(holder.asValueMap()["child"]);
    EXPECT_EQ(holder.asValueMap().at("leaf").asString(), "kept");
}

TEST(Value, MutableContainerAccessConvertsTheValue) {
    Value v(5);
    // The 5 is dropped, not kept as a first element, which is why the size is 1.
    v.asValueVector().push_back("x");
    EXPECT_EQ(v.getType(), Value::Type::VECTOR);
    EXPECT_EQ(v.asValueVector().size(), 1u);
    v.asValueMap()["k"] = 1;
    EXPECT_EQ(v.getType(), Value::Type::MAP);
    EXPECT_EQ(v.asValueMap().size(), 1u);
}

std::vector<std::string> keysOf(const ValueMap& m) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : m) keys.push_back(k);
    return keys;
}

TEST(ValueMap, KeepsInsertionOrderThroughUpdatesAndErase) {
    ValueMap m;
    m["zeta"] = 1;
    m["alpha"] = 2;
    m["mid"] = 3;
    m["omega"] = 4;
    m["alpha"] = 20;  // an update keeps the key where it was
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"zeta", "alpha", "mid", "omega"}));

    EXPECT_TRUE(m.erase("alpha"));
    EXPECT_FALSE(m.erase("alpha"));
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"zeta", "mid", "omega"}));
    // Lookups still land on the right entries after the shift.
    EXPECT_EQ(m.at("mid").asInt(), 3);
    EXPECT_EQ(m.at("omega").asInt(), 4);
    EXPECT_EQ(m.find("omega")->second.asInt(), 4);
    m["new"] = 5;
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"zeta", "mid", "omega", "new"}));
}

TEST(ValueMap, MissingKeysReadAsNullWithoutInserting) {
    const ValueMap m;
    EXPECT_TRUE(m.at("nothing").isNull());
    EXPECT_EQ(m.find("nothing"), m.end());
    EXPECT_FALSE(m.has("nothing"));
    EXPECT_EQ(m.size(), 0u);
}

TEST(ValueMap, EqualityIgnoresOrderButNotContent) {
    ValueMap a, b;
    a["x"] = 1;
    a["y"] = "two";
    b["y"] = "two";
    b["x"] = 1;
    EXPECT_EQ(a, b);
    b["x"] = 2;
    EXPECT_FALSE(a == b);
    b["x"] = 1;
    // Both entries of a still match in b, so only the extra key, and thus the size, tells them
    // apart.
    b["z"] = true;
    EXPECT_FALSE(a == b);
}

}  // namespace

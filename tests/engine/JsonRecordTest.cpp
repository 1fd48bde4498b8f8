/*
 * Checks that records turn into one exact compact JSON text and back, and that bad text is refused
 * without changing the record. A record describes itself through a Fields template that hands each
 * key and member to a visitor, and JsonRecord uses that one description for both writing and
 * reading. FilledSample and kFilledJson are the same data in two forms, so they and the order of
 * calls in Sample::Fields must change together. The later tests reuse that pair to show what a
 * partial, damaged or random input leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/JsonRecord.h"

using engine::JsonRecord;

namespace {

// The gap before 7 shows that the value itself is saved: Blue is written as 7, where its position
// would give 2.
enum class Colour { Red, Green, Blue = 7 };

struct Inner {
    // The default differs from zero, so a new list element that lacks "a" can be told from one
    // that was merely zeroed.
    int a = 1;
    std::string s;
    bool flag = false;

    // The order of these calls is the order of the keys in the written text, and the strings are
    // the saved key names.
    template <class V> void Fields(V& v) {
        v("a", a);
        v("s", s);
        v("flag", flag);
    }
};

// Covers the supported kinds of value: integers of two sizes, float and double, bool, string,
// enum, a nested record, and lists of numbers, records and lists.
struct Sample {
    int count = 0;
    int64_t big = 0;
    float f = 0;
    float tiny = 0;
    float huge = 0;
    float negativeZero = 0;
    float whole = 0;
    double d = 0;
    bool on = false;
    std::string name;
    Colour colour = Colour::Red;
    Inner inner;
    std::vector<int> numbers;
    std::vector<Inner> items;
    // Left empty by FilledSample as well, to show that an empty list is written as [] and not left
    // out.
    std::vector<float> empty;
    std::vector<std::vector<int>> grid;

    template <class V> void Fields(V& v) {
        v("count", count);
        v("big", big);
        v("f", f);
        v("tiny", tiny);
        v("huge", huge);
        v("negativeZero", negativeZero);
        v("whole", whole);
        v("d", d);
        v("on", on);
        v("name", name);
        v("colour", colour);
        v("inner", inner);
        v("numbers", numbers);
        v("items", items);
        v("empty", empty);
        v("grid", grid);
    }
};

Sample FilledSample() {
    Sample s;
    s.count = -42;
    // Too large for a double to hold exactly: passing through one would turn 9223372036854775807
    // into 9223372036854775808.
    s.big = INT64_MAX;
    // Must be written as 0.1, the short form that reads back to the same float, and not as
    // 0.10000000149011612, its value widened to double.
    s.f = 0.1f;
    s.tiny = 1e-8f;
    s.huge = 3.4e38f;
    s.negativeZero = -0.0f;
    s.whole = 2.0f;
    s.d = 0.1;
    s.on = true;
    // Mixes characters that need escaping (quotes, backslash, control characters) with multi-byte
    // UTF-8, which is written as it is.
    s.name = "say \"hi\" \\ Ünï 🚀\n\t\x01";
    s.colour = Colour::Blue;
    s.inner = {5, "in", true};
    s.numbers = {4, 0, 1};
    s.items = {{1, "", false}, {-3, "x", true}};
    // The empty row in the middle checks that commas and brackets stay right around a list without
    // elements.
    s.grid = {{1, 2}, {}, {3}};
    return s;
}

const char* const kFilledJson =
    R"({"count":-42,"big":9223372036854775807,"f":0.1,"tiny":1e-8,"huge":3.4e38,"negativeZero":-0.0,)"
    R"("whole":2.0,"d":0.1,"on":true,"name":"say \"hi\" \\ Ünï 🚀\u000a\u0009\u0001","colour":7,)"
    R"("inner":{"a":5,"s":"in","flag":true},"numbers":[4,0,1],)"
    R"("items":[{"a":1,"s":"","flag":false},{"a":-3,"s":"x","flag":true}],"empty":[],"grid":[[1,2],[],[3]]})";

// The two saved formats the game keeps: the tower layout and the chosen guns.
struct LayoutEntry {
    // The layout test fills entries by position, as in {1, 250, 900, 2, true, ...}, so reordering
    // these members would silently put its numbers into other fields.
    int buildIndex = 0, upgradeValue = 0, hpValue = 0, buildLevel = 0;
    bool isContainGun = false;
    int gunIndex = 0, gunUpgradeValue = 0, gunLevel = 0, totalCoinSpend = 0;

    template <class V> void Fields(V& v) {
        v("buildIndex", buildIndex);
        v("upgradeValue", upgradeValue);
        v("hpValue", hpValue);
        v("buildLevel", buildLevel);
        v("isContainGun", isContainGun);
        v("gunIndex", gunIndex);
        v("gunUpgradeValue", gunUpgradeValue);
        v("gunLevel", gunLevel);
        v("totalCoinSpend", totalCoinSpend);
    }
};

// The list is wrapped in a record because the reader accepts only an object at the top level; a
// bare [1,2] is refused.
struct Layout {
    std::vector<LayoutEntry> buildUIDataList;
    template <class V> void Fields(V& v) { v("buildUIDataList", buildUIDataList); }
};

struct Numbers {
    std::vector<int> numbers;
    template <class V> void Fields(V& v) { v("numbers", numbers); }
};

TEST(JsonRecordTest, WritesTheExactCompactFormAndReadsItBack) {
    const Sample written = FilledSample();
    const std::string json = JsonRecord::ToJson(written);
    EXPECT_EQ(json, kFilledJson);

    Sample read;
    std::string error;
    ASSERT_TRUE(JsonRecord::FromJson(json, read, error)) << error;
    EXPECT_EQ(error, "");
    // Writing the record again compares all its fields at once, without needing an equality
    // operator. The checks below look at values where the text alone might hide a loss.
    EXPECT_EQ(JsonRecord::ToJson(read), json);
    EXPECT_EQ(read.f, 0.1f);
    EXPECT_EQ(read.tiny, 1e-8f);
    EXPECT_EQ(read.huge, 3.4e38f);
    // -0.0 == 0.0 is true, so only the sign bit shows that the minus sign survived.
    EXPECT_TRUE(std::signbit(read.negativeZero));
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.colour, Colour::Blue);
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[1].s, "x");
}

TEST(JsonRecordTest, LayoutAndChosenGunsFormats) {
    Layout layout;
    EXPECT_EQ(JsonRecord::ToJson(layout), R"({"buildUIDataList":[]})");
    layout.buildUIDataList = {{1, 250, 900, 2, true, 3, 1, 2, 700}, {2, 100, 500, 1, false, 6, 0, 0, 0}};
    EXPECT_EQ(JsonRecord::ToJson(layout),
              R"({"buildUIDataList":[{"buildIndex":1,"upgradeValue":250,"hpValue":900,"buildLevel":2,)"
              R"("isContainGun":true,"gunIndex":3,"gunUpgradeValue":1,"gunLevel":2,"totalCoinSpend":700},)"
              R"({"buildIndex":2,"upgradeValue":100,"hpValue":500,"buildLevel":1,"isContainGun":false,)"
              R"("gunIndex":6,"gunUpgradeValue":0,"gunLevel":0,"totalCoinSpend":0}]})");
    EXPECT_EQ(JsonRecord::ToJson(Numbers{{4, 0, 1}}), R"({"numbers":[4,0,1]})");

    // Written by hand: white space, other key order, a repeated key (the last counts).
    Layout read;
    std::string error;
    ASSERT_TRUE(JsonRecord::FromJson(" {\n \"buildUIDataList\" : [ { \"gunLevel\": 4, \"buildIndex\": 1,"
                                     " \"buildIndex\": 3 } ] }\n",
                                     read, error))
        << error;
    ASSERT_EQ(read.buildUIDataList.size(), 1u);
    EXPECT_EQ(read.buildUIDataList[0].buildIndex, 3);
    EXPECT_EQ(read.buildUIDataList[0].gunLevel, 4);
}

TEST(JsonRecordTest, MissingFieldsKeepTheirValueAndUnknownMembersAreSkipped) {
    // Starts from a filled record, so a field that was wrongly reset to its default would be
    // noticed.
    Sample s = FilledSample();
    std::string error;
    // Number spelling is loose where the value fits: 3 goes into a float, and 1e3 and 2.0 go into
    // integers. "extra" matches no field and is skipped with everything nested in it.
    ASSERT_TRUE(JsonRecord::FromJson(R"({"count":7,"extra":{"deep":[1,{"x":null}]},"items":[{"s":"new"}],)"
                                     R"("whole":3,"big":1e3,"numbers":[2.0]})",
                                     s, error))
        << error;
    EXPECT_EQ(s.count, 7);
    EXPECT_EQ(s.whole, 3.0f);
    EXPECT_EQ(s.big, 1000); // a whole number in exponent form is still an integer
    EXPECT_EQ(s.numbers, std::vector<int>{2});
    EXPECT_EQ(s.name, FilledSample().name);
    EXPECT_EQ(s.inner.a, 5);
    // A list is replaced; its new elements start from the element type's defaults.
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].a, 1);
    EXPECT_EQ(s.items[0].s, "new");
}

TEST(JsonRecordTest, NonFiniteFloatsSurviveAsStrings) {
    Sample s;
    s.f = std::nanf("");
    s.tiny = INFINITY;
    s.huge = -INFINITY;
    const std::string json = JsonRecord::ToJson(s);
    // JSON has no number form for these values, hence the quoted words. The search relies on f,
    // tiny and huge being neighbours in Fields.
    EXPECT_NE(json.find(R"("f":"NaN","tiny":"Infinity","huge":"-Infinity")"), std::string::npos) << json;
    Sample read;
    std::string error;
    ASSERT_TRUE(JsonRecord::FromJson(json, read, error)) << error;
    // NaN is not equal to itself, so it needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(read.f));
    EXPECT_EQ(read.tiny, INFINITY);
    EXPECT_EQ(read.huge, -INFINITY);
}

TEST(JsonRecordTest, DamagedTextIsReportedAndTheRecordLeftAsItWas) {
    struct Case {
        std::string text;
        std::string error; // expected prefix of the reason
    };
    // A reason about a value starts with its path, counted from zero, so "items[2].a" is field a
    // of the third item. Range cases sit just past the limit where they can: 2147483648 is one
    // above the largest 32-bit int, and 1e39 fits a double but not a float. The last row nests
    // 100000 lists, which must give an error and not exhaust the stack.
    const std::vector<Case> cases = {
        {R"({"count":1,"name":"ab)", "not valid JSON: "},
        {"hello", "not valid JSON: "},
        {"", "not valid JSON: "},
        {R"({"count":1} x)", "not valid JSON: "},
        {"{\"name\":\"\xff\"}", "not valid JSON: "},
        {"[1,2]", "(document): expected an object"},
        {"5", "(document): expected an object"},
        {R"({"count":"5"})", "count: expected an integer"},
        {R"({"count":1.5})", "count: expected an integer"},
        {R"({"count":2147483648})", "count: integer out of range"},
        {R"({"count":99999999999999999999999})", "count: integer out of range"},
        {R"({"big":9223372036854775808})", "big: integer out of range"},
        {R"({"big":1e300})", "big: integer out of range"},
        {R"({"on":1})", "on: expected true or false"},
        {R"({"f":1e39})", "f: number out of range"},
        {R"({"f":"fast"})", "f: expected a number"},
        {R"({"name":null})", "name: expected a string"},
        {R"({"numbers":{}})", "numbers: expected a list"},
        {R"({"inner":[]})", "inner: expected an object"},
        {R"({"count":5,"items":[{},{},{"a":"x"}]})", "items[2].a: expected an integer"},
        {R"({"grid":[[1],[2,true]]})", "grid[1][1]: expected an integer"},
        {"{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "not valid JSON we can read"},
    };
    for (const Case& c : cases) {
        Sample s = FilledSample();
        std::string error;
        EXPECT_FALSE(JsonRecord::FromJson(c.text, s, error)) << c.text.substr(0, 60);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text.substr(0, 60) << " gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Some rows hold good values before the bad one, such as "count":5 ahead of the faulty
        // item. The record must still be unchanged, so nothing may be applied until the whole text
        // has been accepted.
        EXPECT_EQ(JsonRecord::ToJson(s), kFilledJson) << c.text.substr(0, 60);
    }
}

TEST(JsonRecordTest, TruncatedMutatedAndRandomTextNeverCrashesOrHalfApplies) {
    const std::string valid = kFilledJson;
    std::string error;
    // Every shorter prefix lacks at least the final brace, so none is valid. Some cuts also fall
    // inside an escape or a multi-byte character.
    for (size_t n = 0; n < valid.size(); ++n) {
        Sample s = FilledSample();
        // The text says -42, so a count applied before the error was found would replace the 99
        // and be caught.
        s.count = 99;
        const std::string before = JsonRecord::ToJson(s);
        EXPECT_FALSE(JsonRecord::FromJson(std::string_view(valid).substr(0, n), s, error)) << n;
        EXPECT_EQ(JsonRecord::ToJson(s), before) << n;
    }

    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Even rounds use 0 to 63 random bytes, which mostly test the parser. Odd rounds change
        // one to four bytes of valid text, which gets deeper into the reading of fields.
        if (round % 2 == 0) {
            text.resize(static_cast<size_t>(byte(random) % 64));
            for (char& c : text) c = static_cast<char>(byte(random));
        } else {
            text = valid;
            std::uniform_int_distribution<size_t> at(0, text.size() - 1);
            for (int flips = 1 + byte(random) % 4; flips > 0; --flips)
                text[at(random)] = static_cast<char>(byte(random));
        }
        Sample s;
        s.count = 99;
        // Success is allowed, because a changed byte can leave valid text, for example another
        // letter within a string. Only refused text has to leave the record alone.
        if (!JsonRecord::FromJson(text, s, error)) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(s.count, 99);
            EXPECT_EQ(s.name, "");
        }
    }
}

} // namespace

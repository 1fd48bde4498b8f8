// Font loading, UTF-8 decoding and text layout against DejaVu Sans.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Font.h"
#include "support/TempDir.h"

namespace {

using engine::Font;
using engine::Rect;
using engine::TextAnchor;

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Debug::SetEcho(false);
        font = Font::Load(Font::kSystemPath).release();
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    void SetUp() override {
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    static Font* font;
};
Font* FontTest::font = nullptr;

TEST(FontUtf8, DecodesWellFormedAndReplacesEachBrokenByte) {
    struct Case {
        const char* bytes;
        std::u32string expected;
    } cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},           // é
        {"\xE2\x82\xAC", U"\u20AC"},                       // €
        {"\xF0\x9F\x98\x80", U"\U0001F600"},               // four bytes
        {"a\x80z", U"a\uFFFDz"},                           // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"x\xE2\x82", U"x\uFFFD\uFFFD"},                   // cut off at the end
        {"\xE2(\xA1", U"\uFFFD(\uFFFD"},                   // broken in the middle
    };
    for (const Case& c : cases) EXPECT_EQ(Font::DecodeUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(FontLoad, MissingOrDamagedFilesGiveNoFontAndOneLine) {
    engine::Debug::SetEcho(false);
    testing_support::TempDir dir;
    const auto garbage = dir.path() / "garbage.ttf";
    std::ofstream(garbage, std::ios::binary) << "not a font at all, just some text";
    // A real font cut short: its table directory points past the end.
    const auto cut = dir.path() / "cut.ttf";
    {
        std::ifstream in(Font::kSystemPath, std::ios::binary);
        std::vector<char> head(4000);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(cut, std::ios::binary).write(head.data(), in.gcount());
    }
    for (const auto& path : {dir.path() / "absent.ttf", garbage, cut}) {
        engine::Debug::Clear();
        EXPECT_EQ(Font::Load(path), nullptr) << path;
        ASSERT_EQ(engine::Debug::Lines().size(), 1u) << path;
        EXPECT_NE(engine::Debug::Lines()[0].text.find(path.string()), std::string::npos);
    }
}

TEST(FontLoad, TheSettingNamesAnotherFont) {
    engine::PlayerPrefs::DeleteKey(Font::kPathSetting);
    EXPECT_EQ(Font::ConfiguredPath(), std::filesystem::path(Font::kSystemPath));
    engine::PlayerPrefs::SetString(Font::kPathSetting, "/fonts/Other.ttf");
    EXPECT_EQ(Font::ConfiguredPath(), std::filesystem::path("/fonts/Other.ttf"));
    engine::PlayerPrefs::DeleteKey(Font::kPathSetting);
}

TEST_F(FontTest, WidthsScaleWithSizeAndFollowTheGlyphs) {
    const float narrow = font->Measure("iiii", 20).x, wide = font->Measure("WWWW", 20).x;
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow * 2);
    EXPECT_NEAR(font->Measure("WWWW", 40).x, wide * 2, 0.01f);
    // Trailing spaces take no width; inner ones do.
    EXPECT_FLOAT_EQ(font->Measure("ab   ", 20).x, font->Measure("ab", 20).x);
    EXPECT_GT(font->Measure("a b", 20).x, font->Measure("ab", 20).x);
    // One line is one line height; DejaVu's lines are a little taller than the em.
    EXPECT_FLOAT_EQ(font->Measure("Hello", 20).y, font->LineHeight(20));
    EXPECT_GT(font->LineHeight(20), 20);
    EXPECT_LT(font->LineHeight(20), 26);
    EXPECT_EQ(font->Measure("", 20), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(font->Measure("a\n\nb\n", 20).y, 4 * font->LineHeight(20));
}

TEST_F(FontTest, WrapsBeforeTheWordThatPassesTheWidth) {
    const float word = font->Measure("word", 30).x,
                space = font->Measure("a b", 30).x - font->Measure("ab", 30).x;
    const float lh = font->LineHeight(30);
    // Room for two words and a space, not three.
    const float width = word * 2 + space + 1;
    auto layout = font->Layout("word word word", 30, TextAnchor::UpperLeft, Rect(0, 0, width, 100));
    ASSERT_EQ(layout.lineWidths.size(), 2u);
    EXPECT_NEAR(layout.lineWidths[0], word * 2 + space, 0.01f);
    EXPECT_NEAR(layout.lineWidths[1], word, 0.01f);
    EXPECT_FLOAT_EQ(layout.size.y, 2 * lh);
    // Without wrapping, or through Measure's own width.
    EXPECT_EQ(font->Layout("word word word", 30, TextAnchor::UpperLeft, Rect(0, 0, width, 100), false)
                  .lineWidths.size(),
              1u);
    EXPECT_FLOAT_EQ(font->Measure("word word word", 30, width).y, 2 * lh);
    // A word longer than the width breaks inside; a width smaller than one glyph still puts one per line.
    EXPECT_FLOAT_EQ(font->Measure("wordwordword", 30, word + 1).y, 3 * lh);
    EXPECT_FLOAT_EQ(font->Measure("abc", 30, 1).y, 3 * lh);
    // Every glyph of the text is still placed.
    EXPECT_EQ(layout.glyphs.size(), 12u);
}

TEST_F(FontTest, AlignmentPlacesLinesInTheRect) {
    const Rect rect(100, 200, 400, 300);
    const float size = 24, lh = font->LineHeight(size);
    struct Case {
        TextAnchor anchor;
        float leftShare, topShare; // share of the free space left of and above the text
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},          {TextAnchor::UpperCenter, 0.5f, 0},
        {TextAnchor::UpperRight, 1, 0},         {TextAnchor::MiddleLeft, 0, 0.5f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 1},
    };
    for (const Case& c : cases) {
        auto layout = font->Layout("Il\nIllll", size, c.anchor, rect);
        ASSERT_EQ(layout.lineWidths.size(), 2u);
        const float w0 = layout.lineWidths[0], w1 = layout.lineWidths[1];
        // The first glyph of each line starts near the line's aligned pen position ('I' has a small bearing).
        const float pen0 = rect.x + (rect.width - w0) * c.leftShare;
        const float pen1 = rect.x + (rect.width - w1) * c.leftShare;
        EXPECT_NEAR(layout.glyphs[0].min.x, pen0, size * 0.2f) << int(c.anchor);
        EXPECT_NEAR(layout.glyphs[2].min.x, pen1, size * 0.2f) << int(c.anchor);
        // Block top: the first line's ascent below it, the cap height of 'I' reaching close to it.
        const float top = rect.yMax() - (rect.height - 2 * lh) * c.topShare;
        const float baseline = top - font->Ascent(size);
        const float sdfMargin = Font::sdfSpread() * size / Font::kBakeSize;
        EXPECT_NEAR(layout.glyphs[0].min.y + sdfMargin, baseline, 1.0f) << int(c.anchor);
        EXPECT_NEAR(layout.glyphs[2].min.y + sdfMargin, baseline - lh, 1.0f) << int(c.anchor);
        EXPECT_LT(layout.glyphs[0].max.y, top + sdfMargin);
    }
}

TEST_F(FontTest, MissingGlyphsDrawAsTheBoxAndTakeRoom) {
    const char32_t missing = 0x10FFFD; // private use, in no font
    EXPECT_FALSE(font->HasGlyph(missing));
    EXPECT_TRUE(font->HasGlyph(U'\u00E9'));
    EXPECT_TRUE(font->HasGlyph(U'\u20AC'));
    const std::string withMissing = "a\xF4\x8F\xBF\xBD"
                                    "b";
    EXPECT_GT(font->Measure(withMissing, 20).x, font->Measure("ab", 20).x + 5);
    auto layout = font->Layout(withMissing, 20, TextAnchor::MiddleCenter, Rect(0, 0, 200, 50));
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_GT(layout.glyphs[1].max.x - layout.glyphs[1].min.x, 5);
    // Broken bytes draw as the replacement character; controls other than new lines take no room.
    EXPECT_EQ(font->Layout("a\x80"
                           "b",
                           20, TextAnchor::MiddleCenter, Rect(0, 0, 200, 50))
                  .glyphs.size(),
              3u);
    EXPECT_FLOAT_EQ(font->Measure("a\tb\r", 20).x, font->Measure("ab", 20).x);
    EXPECT_TRUE(font->Layout("text", 0, TextAnchor::MiddleCenter, Rect(0, 0, 200, 50)).glyphs.empty());
}

TEST_F(FontTest, AtlasGainsGlyphsOnceAndKeepsThemWhereTheyWere) {
    auto first = font->Layout("Q", 40, TextAnchor::UpperLeft, Rect(0, 0, 100, 100));
    const uint64_t version = font->atlasVersion();
    auto again = font->Layout("QQ", 12, TextAnchor::UpperLeft, Rect(0, 0, 100, 100));
    EXPECT_EQ(font->atlasVersion(), version);
    EXPECT_EQ(again.glyphs[1].uvMin, first.glyphs[0].uvMin);
    // The glyph's texels hold the outline: inside above the edge value, the padding border outside.
    const auto& g = first.glyphs[0];
    const auto& px = font->atlasPixels();
    const int w = font->atlasWidth();
    EXPECT_EQ(px[size_t(g.uvMin.y) * w + size_t(g.uvMin.x)], 0);
    int inside = 0;
    for (int y = int(g.uvMin.y); y < int(g.uvMax.y); ++y)
        for (int x = int(g.uvMin.x); x < int(g.uvMax.x); ++x) inside += px[size_t(y) * w + size_t(x)] > 128;
    EXPECT_GT(inside, 20);
    // Many new glyphs grow the atlas; the first glyph keeps its texels.
    auto texels = [&] {
        std::vector<unsigned char> out;
        for (int y = int(g.uvMin.y); y < int(g.uvMax.y); ++y)
            for (int x = int(g.uvMin.x); x < int(g.uvMax.x); ++x)
                out.push_back(font->atlasPixels()[size_t(y) * w + size_t(x)]);
        return out;
    };
    const auto before = texels();
    std::string many;
    for (char32_t c = 0x400; c < 0x4FF; ++c) { // Cyrillic
        many += char(0xC0 | (c >> 6));
        many += char(0x80 | (c & 0x3F));
    }
    font->Layout(many, 20, TextAnchor::UpperLeft, Rect(0, 0, 100, 100));
    EXPECT_GT(font->atlasHeight(), 256);
    EXPECT_GT(font->atlasVersion(), version);
    EXPECT_EQ(texels(), before);
}

/// DejaVu Sans with every glyph's box stretched (and the em shrunk for the tall case), as a damaged file
/// could have it: the outlines stay, the boxes claim far more than any atlas holds.
std::vector<unsigned char> StretchedGlyphs(bool tall) {
    std::ifstream in(Font::kSystemPath, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return size_t(b[at]) << 8 | b[at + 1]; };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    auto put16 = [&](size_t at, int v) {
        b[at] = static_cast<unsigned char>((v >> 8) & 0xFF);
        b[at + 1] = static_cast<unsigned char>(v & 0xFF);
    };
    size_t head = 0, loca = 0, glyf = 0, maxp = 0;
    for (size_t i = 0, n = u16(4); i < n; ++i) {
        const size_t entry = 12 + 16 * i;
        const std::string tag(reinterpret_cast<const char*>(&b[entry]), 4);
        const size_t offset = u32(entry + 8);
        if (tag == "head") head = offset;
        if (tag == "loca") loca = offset;
        if (tag == "glyf") glyf = offset;
        if (tag == "maxp") maxp = offset;
    }
    const bool longOffsets = u16(head + 50) != 0;
    if (tall) put16(head + 18, 256); // units per em: every glyph eight times its size
    for (size_t g = 0, n = u16(maxp + 4); g < n; ++g) {
        const size_t at = longOffsets ? u32(loca + 4 * g) : 2 * u16(loca + 2 * g);
        const size_t next = longOffsets ? u32(loca + 4 * g + 4) : 2 * u16(loca + 2 * g + 2);
        if (next == at) continue; // no outline
        const size_t box = glyf + at + 2;
        if (tall) {
            put16(box + 2, -32000); // yMin
            put16(box + 6, 32000);  // yMax
        } else {
            put16(box, -32000);    // xMin
            put16(box + 4, 32000); // xMax
        }
    }
    return b;
}

TEST_F(FontTest, GlyphsLargerThanTheAtlasAreRefusedWithOneLine) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "wide");
        engine::Debug::Clear();
        auto damaged = Font::FromBytes(StretchedGlyphs(tall), "stretched.ttf");
        ASSERT_NE(damaged, nullptr);
        const uint64_t version = damaged->atlasVersion();
        const auto layout = damaged->Layout("WAVE wave", 20, TextAnchor::MiddleCenter, Rect(0, 0, 200, 50));
        EXPECT_TRUE(layout.glyphs.empty());
        EXPECT_GT(layout.size.x, 0); // the advances still lay the text out
        EXPECT_EQ(damaged->atlasVersion(), version);
        EXPECT_EQ(damaged->atlasHeight(), 256);
        ASSERT_EQ(engine::Debug::Lines().size(), 1u);
        EXPECT_NE(engine::Debug::Lines()[0].text.find("stretched.ttf"), std::string::npos);
    }
}

} // namespace

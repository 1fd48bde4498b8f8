/*
 * Loads a TrueType or OpenType font, bakes its glyphs on demand as distance fields into one
 * growing atlas, and lays out UTF-8 text as quads that point into that atlas. Load() reads the
 * file and hands the bytes to FromBytes(), which returns null unless they pass its checks.
 * Layout() decodes the text, breaks it into lines and bakes the glyphs it meets for the first
 * time; Measure() shares the decoding and line breaking but bakes nothing. Glyphs are baked at one
 * size, kBakeSize, and scaled to the size asked for. Read the atlas after a layout, since the
 * layout may add to it.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <SDL.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/Debug.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kAtlasWidth = 1024;
constexpr int kFirstAtlasHeight = 256;
constexpr int kMaxAtlasHeight = 4096;

// Font files store numbers high byte first, so the value is put together by hand whatever the
// machine's own byte order.
uint32_t ReadU32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

/// stb_truetype trusts its input, so the table directory is checked first: every table must lie inside
/// the file. Empty when sound, else the reason.
std::string CheckTables(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 12) return "too short to be a font";
    const uint32_t tag = ReadU32(bytes.data());
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */)
        return "not a TrueType font";
    const size_t tables = (size_t(bytes[4]) << 8) | bytes[5];
    // The header takes 12 bytes and each directory entry 16, so a font with 10 tables needs at
    // least 12 + 160 = 172 bytes.
    if (12 + tables * 16 > bytes.size()) return "table directory cut off";
    for (size_t i = 0; i < tables; ++i) {
        const unsigned char* entry = bytes.data() + 12 + i * 16;
        const uint64_t offset = ReadU32(entry + 8), length = ReadU32(entry + 12);
        // The sum is made in 64 bits: in 32 bits, 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass
        // this test.
        if (offset + length > bytes.size()) return "a table runs past the end of the file";
    }
    return {};
}

} // namespace

struct Font::Impl {
    // A layout's working memory, kept so laying out the same texts each frame allocates nothing.
    std::u32string scratchText;
    // Both buffers are overwritten by the next Layout() on this font, so nothing may keep a
    // reference into them between calls.
    std::vector<Line> scratchLines;

    // A glyph that has no ink or found no room stays baked with w == 0: Layout() adds no quad for
    // it but still moves the pen by its advance.
    struct Glyph {
        bool baked = false;
        int x = 0, y = 0, w = 0, h = 0; // atlas rect; w == 0 for a glyph without ink
        float xoff = 0, yoff = 0;       // bitmap corner from the pen, bake pixels, y down
    };

    std::string name; // for log lines
    // info points into this buffer, so the bytes must stay in place for as long as info is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float ascent = 0, descent = 0, lineGap = 0; // font units
    float emScale = 0;                          // font units to em
    // Mutable so that const methods such as HasGlyph() can fill it. Characters the font lacks are
    // kept too, as glyph 0.
    mutable std::unordered_map<char32_t, int> glyphOf;
    std::unordered_map<int, Glyph> glyphs;
    std::vector<unsigned char> atlas;
    int atlasHeight = kFirstAtlasHeight;
    // Glyphs fill the atlas in shelves from left to right: shelfX is the next free column, shelfY
    // the shelf's first row, and shelfHeight its tallest glyph plus the gap.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    // Goes up with each glyph copied into the atlas, so a holder of an uploaded copy can tell that
    // it is out of date.
    uint64_t version = 1;
    bool fullLogged = false;
    bool oversizeLogged = false;

    int GlyphIndex(char32_t c) const {
        auto it = glyphOf.find(c);
        if (it != glyphOf.end()) return it->second;
        const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        glyphOf.emplace(c, g);
        return g;
    }
    float Advance(int glyph) const {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        return static_cast<float>(advance);
    }
    // previous is -1 at the start of a line, where there is no pair to kern. Like Advance(), the
    // result is in font units, and callers scale it.
    float Kern(int previous, int glyph) const {
        return previous < 0 ? 0.0f : static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
    }

    /// Room for a w × h bitmap on the shelves, growing the atlas downwards when it is full.
    bool Place(int w, int h, int& x, int& y) {
        if (w > kAtlasWidth || h > kMaxAtlasHeight) return false;
        // A glyph 60 wide at shelfX 1000 would end at 1060, past 1024, so it starts a new shelf
        // below the tallest glyph of this one.
        if (shelfX + w > kAtlasWidth) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        while (shelfY + h > atlasHeight) {
            // The height doubles from 256 up to 4096; a glyph that needs more than that is turned
            // down.
            if (atlasHeight * 2 > kMaxAtlasHeight) return false;
            atlasHeight *= 2; // rows keep their place, so glyphs already placed stay valid
            atlas.resize(size_t(kAtlasWidth) * size_t(atlasHeight), 0);
        }
        x = shelfX;
        y = shelfY;
        // The extra pixel leaves an empty gap between neighbours, so filtered sampling at a
        // glyph's edge does not pick up the next one.
        shelfX += w + 1;
        shelfHeight = std::max(shelfHeight, h + 1);
        return true;
    }

    const Glyph& Bake(int index) {
        Glyph& g = glyphs[index];
        if (g.baked) return g;
        // Marked before any work, so a space, an oversized glyph or one that found no room is not
        // tried again on every layout.
        g.baked = true;
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
        // A damaged font may claim a box larger than the whole atlas: refuse it before its distance field
        // is made, which would take long and then overrun the atlas rows.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        // The padding is added on both sides, as the distance field will have it. The wide type
        // keeps extreme box corners from overflowing the subtraction.
        const long long boxW = static_cast<long long>(x1) - x0 + 2 * kPadding;
        const long long boxH = static_cast<long long>(y1) - y0 + 2 * kPadding;
        if (boxW > kAtlasWidth || boxH > kMaxAtlasHeight) {
            if (!oversizeLogged) {
                oversizeLogged = true;
                Debug::LogWarning("Font: " + name + ": glyph " + std::to_string(index) +
                                  " is larger than the glyph atlas (" + std::to_string(boxW) + "x" +
                                  std::to_string(boxH) + " pixels); such glyphs are not drawn");
            }
            return g;
        }
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The outline itself gets the value 128, and the value falls by 128 / kPadding per pixel
        // outwards, reaching 0 at the edge of the padding.
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, index, kPadding, 128,
                                               128.0f / static_cast<float>(kPadding), &w, &h, &xoff, &yoff);
        if (!sdf) return g; // no outline: a space
        int x = 0, y = 0;
        if (Place(w, h, x, y)) {
            // Copied row by row, because the bitmap's rows are w bytes apart and the atlas rows
            // kAtlasWidth.
            for (int row = 0; row < h; ++row)
                std::memcpy(&atlas[size_t(y + row) * kAtlasWidth + size_t(x)], sdf + size_t(row) * size_t(w),
                            size_t(w));
            g = Glyph{true, x, y, w, h, static_cast<float>(xoff), static_cast<float>(yoff)};
            ++version;
        } else if (!fullLogged) {
            fullLogged = true;
            Debug::LogWarning("Font: the glyph atlas is full; further new characters are not drawn");
        }
        stbtt_FreeSDF(sdf, nullptr);
        return g;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying impl_ needs the full Impl type, which only this file has.
Font::~Font() = default;

std::filesystem::path Font::ConfiguredPath() {
    const std::string configured = PlayerPrefs::GetString(kPathSetting);
    return configured.empty() ? std::filesystem::path(kSystemPath) : std::filesystem::path(configured);
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path) {
    // Through SDL's files, so a path inside the phone's app package reads like one on the desktop.
    SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!file) {
        Debug::LogError("Font: cannot open " + path.string() + "; text is not drawn");
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[64 * 1024];
    size_t got = 0;
    // Reads until nothing more comes, so the size need not be known beforehand. An empty file
    // yields no bytes and is turned down by CheckTables().
    while ((got = SDL_RWread(file, chunk, 1, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    SDL_RWclose(file);
    return FromBytes(std::move(bytes), path.string());
}

std::unique_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, const std::string& name) {
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    // The bytes move into their final home before stbtt_InitFont, which keeps a pointer to them.
    impl->bytes = std::move(bytes);
    std::string problem = CheckTables(impl->bytes);
    if (problem.empty() && !stbtt_InitFont(&impl->info, impl->bytes.data(), 0))
        problem = "its tables cannot be read";
    if (problem.empty() && stbtt_FindGlyphIndex(&impl->info, 'A') == 0) problem = "it has no Latin letters";
    if (!problem.empty()) {
        Debug::LogError("Font: " + name + " is not usable (" + problem + "); text is not drawn");
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    impl->ascent = static_cast<float>(ascent);
    // stb_truetype gives the descent as a negative number below the baseline; it is stored as a
    // positive distance, so LineHeight() can add it.
    impl->descent = static_cast<float>(-descent);
    impl->lineGap = static_cast<float>(gap);
    // The scale for an em of one pixel, so multiplying by a font size gives the scale for that
    // size. With 1000 units to the em it is 0.001, and an advance of 500 at size 20 becomes 10.
    impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    impl->atlas.assign(size_t(kAtlasWidth) * size_t(impl->atlasHeight), 0);
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

std::u32string Font::DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

// Malformed input never fails: each byte that starts no valid sequence becomes one U+FFFD. For
// valid input, E2 82 AC gives 0x2, then 0x82, then 0x20AC, the euro sign.
void Font::DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        int length = 0;
        char32_t c = 0, least = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, c = b & 0x07, least = 0x10000;
        }
        bool ok = length > 0 && i + size_t(length) <= n;
        for (int k = 1; ok && k < length; ++k) {
            if ((s[i + size_t(k)] & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (s[i + size_t(k)] & 0x3F);
        }
        // Turns down overlong forms, values past the Unicode range and surrogates. C0 80 decodes
        // to 0, below the least value 0x80 for two bytes, so it counts as malformed.
        if (ok && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(c);
            i += size_t(length);
        } else {
            out.push_back(kReplacement);
            // Skips a single byte only, so a valid character right after a broken lead byte is
            // still read.
            ++i;
        }
    }
}

bool Font::HasGlyph(char32_t c) const { return impl_->GlyphIndex(c) != 0; }

float Font::Ascent(float fontSize) const { return impl_->ascent * impl_->emScale * fontSize; }
float Font::Descent(float fontSize) const { return impl_->descent * impl_->emScale * fontSize; }
float Font::LineHeight(float fontSize) const {
    return (impl_->ascent + impl_->descent + impl_->lineGap) * impl_->emScale * fontSize;
}

// Splits at newlines first, then wraps each paragraph if wrapWidth is above zero. Lines are index
// ranges into text, so they are valid only while that text is unchanged.
void Font::BreakLines(const std::u32string& text, float scale, float wrapWidth,
                      std::vector<Line>& lines) const {
    lines.clear();
    if (text.empty()) return;
    const Impl& f = *impl_;
    // Drops trailing spaces and measures what is left, so spaces at a line's end do not shift
    // centred or right-aligned text.
    auto finish = [&](size_t begin, size_t end) {
        while (end > begin && text[end - 1] == U' ') --end;
        float width = 0;
        int previous = -1;
        for (size_t i = begin; i < end; ++i) {
            if (text[i] < U' ') continue;
            const int g = f.GlyphIndex(text[i]);
            width += (f.Kern(previous, g) + f.Advance(g)) * scale;
            previous = g;
        }
        lines.push_back({begin, end, width});
    };
    size_t paragraph = 0;
    // The <= gives a text that ends in a newline its last, empty line: "a\n" makes two lines.
    while (paragraph <= text.size()) {
        size_t stop = text.find(U'\n', paragraph);
        if (stop == std::u32string::npos) stop = text.size();
        size_t lineStart = paragraph, lastSpace = std::u32string::npos;
        float width = 0;
        int previous = -1;
        for (size_t i = paragraph; i < stop;) {
            const char32_t c = text[i];
            if (c < U' ') { // controls take no room
                ++i;
                continue;
            }
            const int g = f.GlyphIndex(c);
            const float advance = (f.Kern(previous, g) + f.Advance(g)) * scale;
            // With characters 10 wide and a wrap width of 50, "aaa bbb" overflows at the second b
            // (50 + 10), so the line ends at the space and the next starts at the first b. A space
            // never causes a break, and i > lineStart puts at least one character on each line.
            // The small tolerance keeps rounding from wrapping text that fits exactly.
            if (wrapWidth > 0 && c != U' ' && i > lineStart && width + advance > wrapWidth * 1.0001f) {
                size_t next = i;
                if (lastSpace != std::u32string::npos && lastSpace > lineStart) {
                    finish(lineStart, lastSpace);
                    next = lastSpace + 1;
                } else {
                    // No space to break at, so the word is cut before the character that does not
                    // fit.
                    finish(lineStart, i);
                }
                // Goes back to the new line's start, so the characters after the space are
                // measured again from zero.
                lineStart = i = next;
                lastSpace = std::u32string::npos;
                width = 0;
                previous = -1;
                continue;
            }
            if (c == U' ') lastSpace = i;
            width += advance;
            previous = g;
            ++i;
        }
        finish(lineStart, stop);
        if (stop == text.size()) break;
        paragraph = stop + 1;
    }
}

glm::vec2 Font::Measure(std::string_view text, float fontSize, float wrapWidth) const {
    std::vector<Line> lines;
    BreakLines(DecodeUtf8(text), impl_->emScale * fontSize, wrapWidth, lines);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    return {widest, static_cast<float>(lines.size()) * LineHeight(fontSize)};
}

TextLayout Font::Layout(std::string_view utf8, float fontSize, TextAnchor alignment, const Rect& rect,
                        bool wrap) {
    TextLayout out;
    Layout(utf8, fontSize, alignment, rect, wrap, out);
    return out;
}

void Font::Layout(std::string_view utf8, float fontSize, TextAnchor alignment, const Rect& rect, bool wrap,
                  TextLayout& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    out.size = glm::vec2(0.0f);
    // Written this way round so that NaN is turned away too; the result is already cleared by
    // then.
    if (!(fontSize > 0)) return;
    Impl& f = *impl_;
    std::u32string& text = f.scratchText;
    DecodeUtf8(utf8, text);
    const float scale = f.emScale * fontSize;
    std::vector<Line>& lines = f.scratchLines;
    BreakLines(text, scale, wrap ? rect.width : 0.0f, lines);
    const float lineHeight = LineHeight(fontSize);
    out.size.y = static_cast<float>(lines.size()) * lineHeight;
    // A fraction of 0 puts the block at the top of the rect and 1 at the bottom. Text taller than
    // the rect makes the difference negative and sticks out.
    const float top = rect.yMax() - (rect.height - out.size.y) * AnchorFractionFromTop(alignment);
    const float bake = fontSize / kBakeSize; // bake pixels to layout units
    float baseline = top - Ascent(fontSize);
    for (const Line& line : lines) {
        out.lineWidths.push_back(line.width);
        out.size.x = std::max(out.size.x, line.width);
        float pen = rect.x + (rect.width - line.width) * AnchorFractionX(alignment);
        int previous = -1;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = text[i];
            if (c < U' ') continue;
            const int index = f.GlyphIndex(c);
            // Adds up kerning and advance just as BreakLines() does, so the pen ends where the
            // line's width says.
            pen += f.Kern(previous, index) * scale;
            const Impl::Glyph& g = f.Bake(index);
            if (g.w > 0) {
                // Bitmap offsets run down while layout runs up, hence the minus signs. With yoff
                // -30, h 40 and bake 0.5, the quad spans from 5 below the baseline to 15 above it.
                const glm::vec2 min(pen + g.xoff * bake,
                                    baseline - (g.yoff + static_cast<float>(g.h)) * bake);
                const glm::vec2 max(pen + (g.xoff + static_cast<float>(g.w)) * bake,
                                    baseline - g.yoff * bake);
                // Atlas corners are given in pixels, not fractions, so they stay right when a
                // later glyph makes the atlas taller.
                out.glyphs.push_back(
                    {c, min, max, {float(g.x), float(g.y)}, {float(g.x + g.w), float(g.y + g.h)}});
            }
            pen += f.Advance(index) * scale;
            previous = index;
        }
        baseline -= lineHeight;
    }
}

int Font::atlasWidth() const { return kAtlasWidth; }
// May rise during a Layout(), so ask again after it before turning pixel corners into texture
// fractions.
int Font::atlasHeight() const { return impl_->atlasHeight; }
const std::vector<unsigned char>& Font::atlasPixels() const { return impl_->atlas; }
uint64_t Font::atlasVersion() const { return impl_->version; }

} // namespace engine

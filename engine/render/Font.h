#pragma once
// A TrueType font for the UI and world text: metrics, UTF-8 text laid out in lines (wrapped to a width,
// aligned in a rect by a TextAnchor, sized in the caller's units) and a one-channel signed-distance atlas
// that gains each glyph the first time a layout needs it, so one bake serves every size. CPU only: the
// drawing code uploads atlasPixels() whenever atlasVersion() changes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

/// One glyph of a layout: its quad in layout units (y up) and its place in the atlas in atlas pixels
/// (rows counted from the top of the atlas image: uvMin is the top-left texel corner, uvMax the
/// bottom-right). Glyphs without ink (spaces) are not listed.
struct PlacedGlyph {
    char32_t codepoint;
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    /// Advance width of each line, trailing spaces left out.
    std::vector<float> lineWidths;
    /// The widest line and the height of all lines.
    glm::vec2 size{0.0f, 0.0f};
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// DejaVu Sans at its Debian path.
    static constexpr const char* kSystemPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// The settings key that may name another font file.
    static constexpr const char* kPathSetting = "FontPath";
    /// The path under the "FontPath" setting when it is set, the system path otherwise.
    static std::filesystem::path ConfiguredPath();

    /// Reads a TrueType file; null, with one log line naming the file and the reason, when it is missing
    /// or not a font we can read.
    static std::unique_ptr<Font> Load(const std::filesystem::path& path);
    /// The same from bytes in memory; `name` is used in the log line.
    static std::unique_ptr<Font> FromBytes(std::vector<unsigned char> bytes, const std::string& name);

    /// UTF-8 to code points. Every byte that does not start a well-formed sequence (stray continuation
    /// bytes, overlong forms, surrogates, values past U+10FFFF, a cut-off end) becomes one U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);
    /// The same into `out`, reusing its memory.
    static void DecodeUtf8(std::string_view text, std::u32string& out);

    /// True when the font has a glyph of its own for `c` (others draw as the font's missing-glyph box).
    bool HasGlyph(char32_t c) const;
    /// Distance between baselines, and the height above and below the baseline, at `fontSize` (the em
    /// size in layout units).
    float LineHeight(float fontSize) const;
    float Ascent(float fontSize) const;
    float Descent(float fontSize) const;

    /// The size a layout of `text` would take: widest line (advances, trailing spaces left out) and
    /// lines × line height. Lines break at '\n' and, when `wrapWidth` > 0, before a word that would pass
    /// it (inside a word longer than the width). Empty text has no lines.
    glm::vec2 Measure(std::string_view text, float fontSize, float wrapWidth = 0.0f) const;
    /// Places `text` in `rect` (layout units, y up): wrapped to the rect's width when `wrap` is set, each
    /// line aligned across the rect and the block of lines up and down it by `alignment`. Text that does
    /// not fit runs over the rect's edges. Adds missing glyphs to the atlas.
    TextLayout Layout(std::string_view text, float fontSize, TextAnchor alignment, const Rect& rect,
                      bool wrap = true);
    /// The same into `out`, reusing its memory (a text laid out each frame then allocates nothing).
    void Layout(std::string_view text, float fontSize, TextAnchor alignment, const Rect& rect, bool wrap,
                TextLayout& out);

    /// The atlas: atlasWidth × atlasHeight bytes, rows from the top. Distances are stored with the glyph
    /// outline at 128 and `sdfSpread()` atlas pixels per 128 steps outwards and inwards.
    int atlasWidth() const;
    int atlasHeight() const;
    const std::vector<unsigned char>& atlasPixels() const;
    /// Changes whenever atlas pixels change (a new glyph, a grown atlas).
    uint64_t atlasVersion() const;
    /// Atlas pixels from the outline to the edge of the distance field.
    static constexpr float sdfSpread() { return kPadding; }
    /// The em size glyphs are baked at, in atlas pixels.
    static constexpr float kBakeSize = 48.0f;

private:
    struct Impl;
    struct Line {
        size_t begin, end; // code point range, trailing spaces excluded
        float width;
    };
    static constexpr int kPadding = 6;

    explicit Font(std::unique_ptr<Impl> impl);
    void BreakLines(const std::u32string& text, float scale, float wrapWidth, std::vector<Line>& lines) const;

    std::unique_ptr<Impl> impl_;
};

} // namespace engine

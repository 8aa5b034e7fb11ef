#pragma once
// FontFace: one font file, shaped with HarfBuzz and rasterised with FreeType by glyph index into
// its own distance-field atlas pages. Glyph images are made on first use and kept; metrics are
// per em. A face works without any graphics context: layout and tests use it headless.

#include "engine/text/GlyphAtlas.h"
#include "engine/text/GlyphField.h"
#include "engine/text/GlyphSource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FreeTypeLibrary;

class FontFace {
public:
    /// Opens the font file `file` (TrueType or OpenType outlines), mapped once for both the
    /// rasteriser and the shaper (a regular file of at most AssetCache::maxFileBytes), rasterised
    /// with `library` (one of its own when null). Null with the reason in `error` when it cannot be read or is no font.
    static std::unique_ptr<FontFace> Load(const std::string& file, std::string& error,
                                          std::shared_ptr<FreeTypeLibrary> library = nullptr);
    /// Why `file` is not a usable face ("it is a directory, not a file", "not a font file with
    /// outlines", a cut file whose outlines do not load), or "" when it is. Opens it once.
    static std::string Check(const std::string& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// True when the face maps `codepoint` to a glyph of its own.
    bool Has(char32_t codepoint) const;
    /// Shapes `text[begin, end)` (the rest of `text` is context for joining) and appends the
    /// glyphs in visual order. Allocates only while its buffers grow.
    void Shape(std::span<const char32_t> text, size_t begin, size_t end, bool rtl, std::vector<ShapedGlyph>& out);
    /// The image of glyph `index`, rasterised on first use. Valid while the face lives.
    const GlyphMetrics& Glyph(uint32_t index);

    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return lineHeight_; }
    const GlyphPages& pages() const { return pages_; }
    /// Glyph images made so far.
    size_t glyphCount() const { return glyphs_.size(); }

private:
    FontFace() = default;
    GlyphMetrics Rasterise(uint32_t index);

    struct Handles;  // FreeType and HarfBuzz objects
    std::unique_ptr<Handles> h_;
    float perUnit_ = 1.0f;  // 1 / units per em
    float ascent_ = 0.8f;
    float descent_ = 0.2f;
    float lineHeight_ = 1.2f;
    GlyphPages pages_;
    GlyphField field_;
    std::unordered_map<uint32_t, GlyphMetrics> glyphs_;  // node-based: references stay valid
    std::vector<uint8_t> coverage_;                      // scratch for Rasterise
    bool warnedFull_ = false;
    std::string file_;
};

}  // namespace engine

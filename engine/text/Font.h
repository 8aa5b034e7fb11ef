#pragma once
// Font: a TrueType face (read through SDL2_ttf) with its distance-field glyph atlas. Glyphs are
// rasterised on first use at kRasterPixels per em, turned into a distance field and shrunk to
// kFieldPixels per em, so one atlas serves every text size. Metrics are per em (GlyphSource).
// A font works without any graphics context: layout and tests use it headless.

#include "engine/text/GlyphAtlas.h"
#include "engine/text/GlyphSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Font final : public GlyphSource {
public:
    /// Atlas resolution: pixels per em of the stored distance field.
    static constexpr int kFieldPixels = 48;
    /// How far, in atlas pixels, the field reaches outside a glyph (bounds outline width).
    static constexpr int kFieldSpread = 6;
    /// Rasterising resolution is kFieldPixels times this; higher gives truer fields.
    static constexpr int kOversample = 4;

    /// Opens the TrueType file `file`. Null with the reason in `error` when it cannot be read.
    static std::unique_ptr<Font> Load(const std::string& file, std::string& error);
    /// A stand-in for a font that failed to load: every character is a box.
    static std::unique_ptr<Font> Placeholder();
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const GlyphMetrics& Glyph(char32_t codepoint) override;
    float Kerning(char32_t left, char32_t right) override;
    float ascent() const override { return ascent_; }
    float descent() const override { return descent_; }
    float lineHeight() const override { return lineHeight_; }

    /// True for the stand-in; the UI draws it magenta so the missing file shows.
    bool isPlaceholder() const { return ttf_ == nullptr; }
    /// The distance-field margin per em (kFieldSpread / kFieldPixels).
    static constexpr float fieldRange() { return float(kFieldSpread) / float(kFieldPixels); }
    const GlyphAtlas& atlas() const { return atlas_; }

private:
    Font() = default;
    GlyphMetrics Rasterise(char32_t codepoint);
    GlyphMetrics BoxGlyph();
    /// Turns a coverage image at raster resolution into an atlas field; false when full.
    bool AddField(const std::vector<uint8_t>& coverage, int w, int h, GlyphMetrics& m);

    struct TtfFont;
    TtfFont* ttf_ = nullptr;
    float ascent_ = 0.8f;
    float descent_ = 0.2f;
    float lineHeight_ = 1.2f;
    GlyphAtlas atlas_;
    std::unordered_map<char32_t, GlyphMetrics> glyphs_;  // node-based: references stay valid
    std::unordered_map<uint64_t, float> kerning_;         // by (left << 32 | right)
    GlyphMetrics box_;                                    // the missing-glyph box, once made
    std::vector<float> distance_;                         // scratch for AddField
    std::vector<uint8_t> field_;                          // scratch for AddField
    bool warnedFull_ = false;
};

}  // namespace engine

#pragma once
// Font: what a label draws with: its own face followed by the fallback faces of the content
// (FontFallback), in order. Each code point is drawn from the first face that has it, except
// that combining marks and joiners stay with the face of the character they attach to. A code
// point that no face has is drawn as a box and logged once. A font whose own face failed to open
// is a placeholder: every character is a box, and the UI draws it magenta so the gap shows.
//
// Faces belong to the FontLibrary and are shared by every font that lists them; a font only
// refers to them. Shaping, glyph images and atlas pages are the faces'.

#include "engine/text/FontFace.h"
#include "engine/text/GlyphField.h"
#include "engine/text/GlyphSource.h"

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class Font final : public GlyphSource {
public:
    static constexpr int kFieldPixels = GlyphField::kFieldPixels;
    static constexpr int kFieldSpread = GlyphField::kFieldSpread;

    /// A font over `faces` (the first is the label's own). `warned` collects the code points
    /// already reported missing, shared by the fonts of one library; may be null.
    Font(std::vector<FontFace*> faces, std::unordered_set<char32_t>* warned);
    /// A stand-in for a font that failed to load: every character is a box.
    static std::unique_ptr<Font> Placeholder() { return std::make_unique<Font>(std::vector<FontFace*>{}, nullptr); }

    int FaceFor(char32_t codepoint, int previous) override;
    void Shape(std::span<const char32_t> text, size_t begin, size_t end, int face, bool rtl,
               std::vector<ShapedGlyph>& out) override;
    float ascent() const override;
    float descent() const override;
    float lineHeight() const override;

    /// Rasterises every glyph `text` needs now, so the first frame that shows it does not.
    void Prewarm(std::string_view text);

    bool isPlaceholder() const { return faces_.empty(); }
    size_t faceCount() const { return faces_.size(); }
    FontFace& face(size_t i) const { return *faces_[i]; }

private:
    const GlyphMetrics& Box();

    std::vector<FontFace*> faces_;
    std::unordered_set<char32_t>* warned_;
    GlyphPages boxPage_{128, 1};
    GlyphField boxField_;
    GlyphMetrics box_;
    bool boxMade_ = false;
};

}  // namespace engine

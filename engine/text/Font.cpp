#include "engine/text/Font.h"

#include "engine/platform/Log.h"
#include "engine/text/DistanceField.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

struct Font::TtfFont {
    TTF_Font* face = nullptr;
};

namespace {

constexpr int kRasterPixels = Font::kFieldPixels * Font::kOversample;
constexpr int kRasterPad = Font::kFieldSpread * Font::kOversample;

int RoundUp(int v, int multiple) { return (v + multiple - 1) / multiple * multiple; }

}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& file, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("the font library did not start: ") + TTF_GetError();
        return nullptr;
    }
    TTF_Font* face = TTF_OpenFont(file.c_str(), kRasterPixels);
    if (!face) {
        error = std::string(TTF_GetError());
        TTF_Quit();
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->ttf_ = new TtfFont{face};
    font->ascent_ = float(TTF_FontAscent(face)) / kRasterPixels;
    font->descent_ = float(-TTF_FontDescent(face)) / kRasterPixels;
    font->lineHeight_ = float(TTF_FontLineSkip(face)) / kRasterPixels;
    return font;
}

std::unique_ptr<Font> Font::Placeholder() { return std::unique_ptr<Font>(new Font()); }

Font::~Font() {
    if (!ttf_) return;
    TTF_CloseFont(ttf_->face);
    delete ttf_;
    TTF_Quit();
}

const GlyphMetrics& Font::Glyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    GlyphMetrics m;
    if (ttf_) m = Rasterise(codepoint);
    else if (codepoint == U' ') m.advance = 0.3f;  // the stand-in keeps words apart
    else m = BoxGlyph();
    return glyphs_.emplace(codepoint, m).first->second;
}

float Font::Kerning(char32_t left, char32_t right) {
    if (!ttf_ || left == 0) return 0.0f;
    // Layout asks for each pair several times per build; the face is asked once per pair.
    const uint64_t key = (uint64_t(left) << 32) | uint64_t(right);
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    float k = float(TTF_GetFontKerningSizeGlyphs32(ttf_->face, left, right)) / kRasterPixels;
    kerning_.emplace(key, k);
    return k;
}

GlyphMetrics Font::Rasterise(char32_t codepoint) {
    TTF_Font* face = ttf_->face;
    if (!TTF_GlyphIsProvided32(face, codepoint)) {
        // Characters the face lacks show as its replacement glyph, or a box.
        if (codepoint != 0xFFFD && TTF_GlyphIsProvided32(face, 0xFFFD)) return Glyph(0xFFFD);
        return BoxGlyph();
    }
    GlyphMetrics m;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return BoxGlyph();
    m.advance = float(advance) / kRasterPixels;
    if (maxx <= minx || maxy <= miny) return m;  // a space: advance only

    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return m;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return m;

    // The ink's bounding box in the rendered image; the baseline is `ascent` rows down.
    int top = surface->h, bottom = -1, left = surface->w, right = -1;
    auto alphaAt = [surface](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return uint8_t(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
    };
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alphaAt(x, y)) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    if (bottom < 0) {
        SDL_FreeSurface(surface);
        return m;
    }
    int inkW = right - left + 1, inkH = bottom - top + 1;
    int w = RoundUp(inkW + 2 * kRasterPad, kOversample), h = RoundUp(inkH + 2 * kRasterPad, kOversample);
    std::vector<uint8_t> coverage(size_t(w) * size_t(h), 0);
    for (int y = 0; y < inkH; ++y)
        for (int x = 0; x < inkW; ++x)
            coverage[size_t(y + kRasterPad) * size_t(w) + size_t(x + kRasterPad)] = alphaAt(left + x, top + y);
    SDL_FreeSurface(surface);

    int baselineRow = TTF_FontAscent(face);
    float quadTop = float(baselineRow - top + kRasterPad) / kRasterPixels;
    float quadLeft = float(minx - kRasterPad) / kRasterPixels;
    m.quadMin = {quadLeft, quadTop - float(h) / kRasterPixels};
    m.quadMax = {quadLeft + float(w) / kRasterPixels, quadTop};
    m.visible = AddField(coverage, w, h, m);
    return m;
}

GlyphMetrics Font::BoxGlyph() {
    if (box_.advance > 0.0f) return box_;  // one box in the atlas serves every character
    // A hollow box, 0.5 em wide and 0.7 em tall, like the usual missing-glyph mark.
    constexpr int boxW = kRasterPixels / 2, boxH = kRasterPixels * 7 / 10, stroke = kRasterPixels / 14;
    int w = RoundUp(boxW + 2 * kRasterPad, kOversample), h = RoundUp(boxH + 2 * kRasterPad, kOversample);
    std::vector<uint8_t> coverage(size_t(w) * size_t(h), 0);
    for (int y = 0; y < boxH; ++y)
        for (int x = 0; x < boxW; ++x) {
            bool edge = x < stroke || y < stroke || x >= boxW - stroke || y >= boxH - stroke;
            if (edge) coverage[size_t(y + kRasterPad) * size_t(w) + size_t(x + kRasterPad)] = 255;
        }
    GlyphMetrics m;
    m.advance = 0.6f;
    float left = 0.05f - float(kRasterPad) / kRasterPixels;
    float top = 0.7f + float(kRasterPad) / kRasterPixels;
    m.quadMin = {left, top - float(h) / kRasterPixels};
    m.quadMax = {left + float(w) / kRasterPixels, top};
    m.visible = AddField(coverage, w, h, m);
    box_ = m;
    return m;
}

bool Font::AddField(const std::vector<uint8_t>& coverage, int w, int h, GlyphMetrics& m) {
    SignedDistance(coverage.data(), w, h, distance_);
    int fw = w / kOversample, fh = h / kOversample;
    field_.assign(size_t(fw) * size_t(fh), 0);
    constexpr float blockArea = float(kOversample * kOversample);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            float sum = 0.0f;
            for (int by = 0; by < kOversample; ++by)
                for (int bx = 0; bx < kOversample; ++bx)
                    sum += distance_[size_t(y * kOversample + by) * size_t(w) + size_t(x * kOversample + bx)];
            float d = sum / blockArea / kOversample;  // field pixels, negative inside
            float v = 128.0f - d / float(kFieldSpread) * 127.0f;
            field_[size_t(y) * size_t(fw) + size_t(x)] = uint8_t(std::clamp(v, 0.0f, 255.0f));
        }
    if (atlas_.Add(field_.data(), fw, fh, m.uvMin, m.uvMax)) return true;
    if (!warnedFull_) {
        Log::Warning("Font atlas is full: further characters of this font are not drawn; use fewer distinct characters.");
        warnedFull_ = true;
    }
    return false;
}

}  // namespace engine

/*
 * Opens a font file, shapes text with it and turns its glyphs into distance-field images. Load
 * gives the same mapped bytes to FreeType and HarfBuzz and keeps both in Handles. Shape converts
 * HarfBuzz positions to em and takes each image from Glyph, which calls Rasterise for an index it
 * has not met before. The HarfBuzz buffer, the FreeType glyph slot and the coverage scratch are
 * reused from call to call, so calls that shape or rasterise on one face must not overlap.
 */
#include "engine/text/FontFace.h"

#include "engine/base/MappedFile.h"
#include "engine/content/AssetCache.h"
#include "engine/platform/Log.h"
#include "engine/text/FreeTypeLibrary.h"
#include "engine/text/TextLibraries.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace engine {

// The file is mapped once and both libraries read it in place, so it is declared first: it goes
// after the faces made of it, and the FreeType library after its face.
struct FontFace::Handles {
    std::shared_ptr<FreeTypeLibrary> library;
    MappedFile file;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    // Load can give up with some of these still null, hence the tests. This body runs before the
    // members are destroyed, so the mapping and the library still exist here.
    ~Handles() {
        if (buffer) TextLib().hb_buffer_destroy(buffer);
        if (font) TextLib().hb_font_destroy(font);
        if (face) TextLib().FT_Done_Face(face);
    }
};

namespace {

uint32_t Be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// A file cut short can keep its table directory, and the rasteriser opens it; the glyphs past
// the cut would then fail one by one at draw time. Every table the directory lists must lie
// within the file (the first face of a collection is the one used).
bool TablesWithinFile(std::string_view file) {
    const auto* p = reinterpret_cast<const unsigned char*>(file.data());
    const uint64_t size = file.size();
    uint64_t at = 0;
    // A collection starts with a tag and stores the offset of its first font at byte 12; a plain
    // font has its directory at 0.
    if (size >= 16 && std::memcmp(p, "ttcf", 4) == 0) at = Be32(p + 12);
    if (at + 12 > size) return false;
    // The table count is a big-endian 16-bit number, and each directory entry takes 16 bytes. A
    // plain font with 10 tables thus needs at least 12 + 160 = 172 bytes before any table is
    // looked at.
    const uint64_t tables = unsigned(p[at + 4]) << 8 | p[at + 5];
    if (at + 12 + tables * 16 > size) return false;
    // An entry holds the table's offset at byte 8 and its length at byte 12. The sum is made in 64
    // bits, since two large 32-bit values could wrap round and seem to fit.
    for (const unsigned char* entry = p + at + 12; entry != p + at + 12 + tables * 16; entry += 16)
        if (uint64_t(Be32(entry + 8)) + Be32(entry + 12) > size) return false;
    return true;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::Load(const std::string& file, std::string& error,
                                         std::shared_ptr<FreeTypeLibrary> library) {
    // Owns whatever has been opened so far, so every early return below releases it.
    auto h = std::make_unique<Handles>();
    if (const SmallFile::Result opened = h->file.Open(file, AssetCache::maxFileBytes); !opened.ok()) {
        error = opened.error;
        return nullptr;
    }
    h->library = library ? std::move(library) : FreeTypeLibrary::Start(error);
    if (!h->library) return nullptr;
    const std::string_view bytes = h->file.bytes();
    if (TextLib().FT_New_Memory_Face(h->library->handle(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                                     FT_Long(bytes.size()), 0, &h->face) != 0 ||
        !FT_IS_SCALABLE(h->face)) {
        error = "not a font file with outlines";
        return nullptr;
    }
    if (!TablesWithinFile(bytes)) {
        error = "its tables run past the end of the file (is the file cut short?)";
        return nullptr;
    }
    // Makes one em kRasterPixels tall (width 0 means the same as the height). Rasterise relies on
    // this when it divides pixels by R to get em.
    TextLib().FT_Set_Pixel_Sizes(h->face, 0, GlyphField::kRasterPixels);
    hb_blob_t* blob =
        TextLib().hb_blob_create(bytes.data(), unsigned(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = TextLib().hb_face_create(blob, 0);
    // HarfBuzz counts references: the face holds the blob and the font holds the face. Load can
    // drop its own references at once, and Handles has only the font to destroy.
    TextLib().hb_blob_destroy(blob);
    h->font = TextLib().hb_font_create(face);  // scale = units per em: positions come out in font units
    TextLib().hb_face_destroy(face);
    h->buffer = TextLib().hb_buffer_create();

    std::unique_ptr<FontFace> made(new FontFace());
    const FT_Face f = h->face;
    made->perUnit_ = 1.0f / float(f->units_per_EM);
    made->ascent_ = float(f->ascender) * made->perUnit_;
    // FreeType gives the descender as negative below the baseline, while descent_ is a positive
    // depth: -400 at 2000 units per em becomes 0.2.
    made->descent_ = float(-f->descender) * made->perUnit_;
    made->lineHeight_ = float(f->height) * made->perUnit_;
    made->h_ = std::move(h);
    made->file_ = file;
    return made;
}

std::string FontFace::Check(const std::string& file) {
    std::string error;
    return Load(file, error) ? std::string() : error;
}

FontFace::~FontFace() = default;

bool FontFace::Has(char32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph mark, so a character mapped to it counts as absent and
    // Font::FaceFor tries the next face.
    return TextLib().hb_font_get_nominal_glyph(h_->font, codepoint, &glyph) && glyph != 0;
}

void FontFace::Shape(std::span<const char32_t> text, size_t begin, size_t end, bool rtl,
                     std::vector<ShapedGlyph>& out) {
    hb_buffer_t* b = h_->buffer;
    TextLib().hb_buffer_clear_contents(b);
    // The whole text goes in with the run marked by offset and length, so letters at its ends join
    // correctly with their neighbours. Clusters therefore index the whole text, not the run.
    TextLib().hb_buffer_add_codepoints(b, reinterpret_cast<const hb_codepoint_t*>(text.data()), int(text.size()),
                             unsigned(begin), int(end - begin));
    TextLib().hb_buffer_set_direction(b, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in only what is unset, here script and language; the direction set above stays.
    TextLib().hb_buffer_guess_segment_properties(b);
    TextLib().hb_shape(h_->font, b, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = TextLib().hb_buffer_get_glyph_infos(b, &n);
    const hb_glyph_position_t* pos = TextLib().hb_buffer_get_glyph_positions(b, nullptr);
    for (unsigned i = 0; i < n; ++i) {
        ShapedGlyph g;
        g.image = &Glyph(info[i].codepoint);
        // Font units to em: an advance of 1024 in a face of 2048 units per em is 0.5. As the
        // advance comes from HarfBuzz, a glyph without an image still takes up its space in the
        // line.
        g.advance = float(pos[i].x_advance) * perUnit_;
        g.offset = {float(pos[i].x_offset) * perUnit_, float(pos[i].y_offset) * perUnit_};
        g.cluster = info[i].cluster;
        out.push_back(g);
    }
}

const GlyphMetrics& FontFace::Glyph(uint32_t index) {
    auto it = glyphs_.find(index);
    if (it != glyphs_.end()) return it->second;
    // A glyph that failed or has no ink is stored as well, so it is not tried again.
    return glyphs_.emplace(index, Rasterise(index)).first->second;
}

GlyphMetrics FontFace::Rasterise(uint32_t index) {
    constexpr int R = GlyphField::kRasterPixels, pad = GlyphField::kRasterPad;
    GlyphMetrics m;
    FT_Face face = h_->face;
    if (TextLib().FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return m;
    m.advance = float(face->glyph->linearHoriAdvance) / 65536.0f * perUnit_;
    if (face->glyph->outline.n_contours <= 0) return m;  // a space: advance only
    if (TextLib().FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return m;
    const FT_Bitmap& bmp = face->glyph->bitmap;
    if (bmp.width == 0 || bmp.rows == 0) return m;
    const int inkW = int(bmp.width), inkH = int(bmp.rows);
    const int w = GlyphField::RoundUp(inkW + 2 * pad), h = GlyphField::RoundUp(inkH + 2 * pad);
    coverage_.assign(size_t(w) * size_t(h), 0);
    // Rows in the bitmap lie pitch bytes apart, which can be more than the ink width, so they are
    // copied one by one. The margin around them stays 0 from the assign above.
    for (int y = 0; y < inkH; ++y)
        std::copy_n(bmp.buffer + ptrdiff_t(y) * bmp.pitch, inkW, &coverage_[size_t(y + pad) * size_t(w) + size_t(pad)]);
    // bitmap_left and bitmap_top are pixels from the pen position and the baseline, with y
    // upwards. The padding moves both outwards, and what RoundUp added extends the quad to the
    // right and downwards.
    const float left = float(face->glyph->bitmap_left - pad) / R;
    const float top = float(face->glyph->bitmap_top + pad) / R;
    m.quadMin = {left, top - float(h) / R};
    m.quadMax = {left + float(w) / R, top};
    m.visible = field_.Store(coverage_, w, h, pages_, m);
    if (!m.visible && !warnedFull_) {
        Log::Warning("Font \"" + std::filesystem::path(file_).filename().string() +
                     "\": every atlas page is full, so further characters of it are not drawn; use fewer distinct "
                     "characters.");
        warnedFull_ = true;
    }
    return m;
}

}  // namespace engine

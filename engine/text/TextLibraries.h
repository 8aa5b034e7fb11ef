#pragma once
// TextLibraries: FreeType (rasterising), HarfBuzz (shaping) and ICU (bidi and line breaking),
// opened when text is first laid out or a font first opened (engine/platform/SharedLibrary.h).
// With the libraries they bring (glib, graphite, PNG, Brotli, ICU's data) they were most of
// what start-up loaded, and runs that show no text (--version, the content tools) never use them.
//
// The text code calls them as `TextLib().hb_shape(...)`. A function missing from the lists
// below does not link: add it to the list of its library. ICU's names are versioned macros
// (ubrk_open is ubrk_open_72); the table's members take the same names, so calls read alike.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <string>

#define TUNNIX_FREETYPE_FUNCTIONS(X)                                                                 \
    X(FT_Init_FreeType) X(FT_Done_FreeType) X(FT_New_Memory_Face) X(FT_Done_Face) X(FT_Set_Pixel_Sizes) \
    X(FT_Load_Glyph) X(FT_Render_Glyph)
#define TUNNIX_HARFBUZZ_FUNCTIONS(X)                                                                 \
    X(hb_blob_create) X(hb_blob_destroy) X(hb_buffer_add_codepoints)                                 \
    X(hb_buffer_clear_contents) X(hb_buffer_create) X(hb_buffer_destroy) X(hb_buffer_get_glyph_infos) \
    X(hb_buffer_get_glyph_positions) X(hb_buffer_guess_segment_properties) X(hb_buffer_set_direction) \
    X(hb_face_create) X(hb_face_destroy) X(hb_font_create) X(hb_font_destroy)                        \
    X(hb_font_get_nominal_glyph) X(hb_shape) X(hb_unicode_funcs_get_default)                         \
    X(hb_unicode_general_category)
#define TUNNIX_ICU_FUNCTIONS(X)                                                                      \
    X(u_charDirection) X(uscript_getScript) X(ubidi_open) X(ubidi_close) X(ubidi_setPara)            \
    X(ubidi_getLevels) X(ubidi_reorderVisual) X(ubrk_open) X(ubrk_close) X(ubrk_setText) X(ubrk_next)

namespace engine {

/// The opened libraries' functions, by their own names.
struct TextFunctions {
#define TUNNIX_TEXT_POINTER(name) decltype(&::name) name = nullptr;
    TUNNIX_FREETYPE_FUNCTIONS(TUNNIX_TEXT_POINTER)
    TUNNIX_HARFBUZZ_FUNCTIONS(TUNNIX_TEXT_POINTER)
    TUNNIX_ICU_FUNCTIONS(TUNNIX_TEXT_POINTER)
#undef TUNNIX_TEXT_POINTER
};

class TextLibraries {
public:
    /// Opens the three libraries the first time; later calls give the first answer at once.
    /// False, with `error` naming the library and what the loader said, when one is missing.
    static bool Open(std::string& error);
    /// Open, with a failure logged once for the process; for code that has no error to return.
    static bool Ready();

    /// The function table: one per process, as the loaded libraries are; filled by Open.
    /// Calling through it before Open succeeded is a bug.
    static const TextFunctions& functions() { return functions_; }

private:
    static TextFunctions functions_;
    static bool open_;
};

inline const TextFunctions& TextLib() { return TextLibraries::functions(); }

}  // namespace engine

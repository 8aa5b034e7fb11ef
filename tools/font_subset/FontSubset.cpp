// tunnix_font_subset: cuts a large font down to the characters the game's texts use, and checks
// that every character of those texts is drawn by some face of the fallback list. Run by the
// build; a text that needs a character no face has fails the build with the file, the line and
// the character named.
//
//   tunnix_font_subset --source FONT --out FILE --faces FACE... --texts TABLE...
//
// --source  the full font (from its Debian package) to subset; --out  the subset to write
// --faces   the fallback list in order, as font files (the subset given as its --out path)
// --texts   text files whose characters the faces must cover (the localisation tables)
// The subset holds every character of the texts that the source has, plus printable ASCII.

#include <hb-subset.h>
#include <hb.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Place {
    std::string file;
    int line = 0;
};

// Decodes UTF-8; a malformed byte is reported as an error of its own.
bool Decode(const std::string& text, const std::string& file, std::map<char32_t, Place>& out) {
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + size_t(k)]);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            std::fprintf(stderr, "%s:%d: error: the file is not valid UTF-8\n", file.c_str(), line);
            return false;
        }
        i += size_t(extra) + 1;
        if (c == U'\n') ++line;
        if (c >= 0x20 && c != 0x7F) out.emplace(c, Place{file, line});
    }
    return true;
}

hb_face_t* OpenFace(const std::string& file) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) return nullptr;
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    return face;
}

bool Has(hb_face_t* face, char32_t c) {
    hb_font_t* font = hb_font_create(face);
    hb_codepoint_t glyph = 0;
    bool has = hb_font_get_nominal_glyph(font, c, &glyph) && glyph != 0;
    hb_font_destroy(font);
    return has;
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, out;
    std::vector<std::string> faces, texts;
    std::vector<std::string>* list = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--source" && i + 1 < argc) source = argv[++i], list = nullptr;
        else if (a == "--out" && i + 1 < argc) out = argv[++i], list = nullptr;
        else if (a == "--faces") list = &faces;
        else if (a == "--texts") list = &texts;
        else if (list) list->push_back(a);
        else {
            std::fprintf(stderr, "tunnix_font_subset: unknown argument \"%s\"\n", a.c_str());
            return 2;
        }
    }
    if (source.empty() || out.empty() || faces.empty()) {
        std::fprintf(stderr, "usage: tunnix_font_subset --source FONT --out FILE --faces FACE... --texts FILE...\n");
        return 2;
    }

    std::map<char32_t, Place> needed;
    for (const std::string& t : texts) {
        std::ifstream in(t, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: error: cannot read the file\n", t.c_str());
            return 1;
        }
        std::stringstream s;
        s << in.rdbuf();
        if (!Decode(s.str(), t, needed)) return 1;
    }

    hb_face_t* full = OpenFace(source);
    if (!full || hb_face_get_glyph_count(full) == 0) {
        std::fprintf(stderr, "%s: error: cannot read the font to subset (is its Debian package installed? "
                             "scripts/setup installs it)\n", source.c_str());
        return 1;
    }
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (char32_t c = 0x20; c < 0x7F; ++c) hb_set_add(unicodes, c);
    for (const auto& [c, where] : needed) hb_set_add(unicodes, c);
    hb_face_t* subset = hb_subset_or_fail(full, input);
    hb_subset_input_destroy(input);
    if (!subset) {
        std::fprintf(stderr, "%s: error: subsetting failed\n", source.c_str());
        return 1;
    }
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned size = 0;
    const char* data = hb_blob_get_data(blob, &size);
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    {
        std::ofstream file(out, std::ios::binary);
        file.write(data, std::streamsize(size));
        if (!file) {
            std::fprintf(stderr, "%s: error: cannot write the subset\n", out.c_str());
            return 1;
        }
    }
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    hb_face_destroy(full);

    // Every character of the texts must come from some face of the fallback list.
    std::vector<hb_face_t*> opened;
    for (const std::string& f : faces) {
        hb_face_t* face = OpenFace(f);
        if (!face || hb_face_get_glyph_count(face) == 0) {
            std::fprintf(stderr, "%s: error: a face of the fallback list cannot be read\n", f.c_str());
            std::filesystem::remove(out);
            return 1;
        }
        opened.push_back(face);
    }
    int missing = 0;
    for (const auto& [c, where] : needed) {
        bool found = false;
        for (hb_face_t* face : opened) found = found || Has(face, c);
        if (found) continue;
        std::fprintf(stderr, "%s:%d: error: the text needs U+%04X, which no face of the fallback list has "
                             "(add a face that draws it to content/fonts/Fallback.json, or change the text)\n",
                     where.file.c_str(), where.line, unsigned(c));
        ++missing;
    }
    for (hb_face_t* face : opened) hb_face_destroy(face);
    if (missing) {
        std::filesystem::remove(out);  // so the next build tries again instead of keeping a bad subset
        return 1;
    }
    return 0;
}

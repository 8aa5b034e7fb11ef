#pragma once
// WorldText: a text label placed in the world (a count over a maze section, a name over a
// character). The text lies in the object's x/y plane, reading along +x and facing -z (towards
// a camera looking along +z), centred on the object; with `faceCamera` it turns to the camera
// every frame instead. Glyphs come from the font's distance-field atlas and are drawn blended,
// one instanced batch per font.
//
// An outline (`outlineWidth` world units, 0 for none) is the text drawn in `outlineColor` eight
// times around its place, a hair behind it, so a count stays readable over a white floor.
//
// A font that cannot be opened is logged by the font library and its text drawn from the fallback
// faces; when no face opens, its placeholder (boxes) is drawn magenta, so the gap shows.

#include "engine/content/FieldTable.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"

#include <glm/vec4.hpp>
#include <string>

namespace engine {

class Font;

class WorldText : public Renderer {
public:
    WorldText();
    WorldText(const WorldText& other);

    std::string text;
    AssetPath font;       // content path; empty = the default font
    float size = 0.5f;    // em size in world units
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
    bool faceCamera = false;
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    /// Width and height of the laid-out text in world units (lays it out if needed).
    glm::vec2 Measure();

    void Collect(DrawList& list, const RenderView& view) override;
    static const FieldTable& Fields();

private:
    Font* ResolveFont();
    void Relayout(Font& f);

    TextLayout layout_;
    std::string laidText_;
    float laidSize_ = -1.0f;
    TextAlign laidAlign_ = TextAlign::Center;
    Font* laidFont_ = nullptr;
};

}  // namespace engine

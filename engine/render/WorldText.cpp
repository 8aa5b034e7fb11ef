/*
 * Lays out a label's text and adds one textured quad per visible glyph to the draw list, with
 * eight shifted copies behind it when there is an outline. Measure and Collect both resolve the
 * font and go through Relayout, which keeps the last layout until something it depends on changes.
 * Placement, facing and colour are worked out anew on each Collect.
 */
#include "engine/render/WorldText.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/text/FontLibrary.h"

#include <glm/gtc/matrix_transform.hpp>
#include <cmath>

namespace engine {

namespace {
MaterialPtr TextMaterial() {
    MaterialPtr m = Material::Create("Text", glm::vec4(1.0f), ShaderKind::Text);
    m->renderQueue = Material::kTransparentQueue;
    m->transparent = true;
    return m;
}
// Made on first use and then shared by every label that sets no material of its own; labels differ
// through `color`, which Collect multiplies in.
const MaterialPtr& SharedTextMaterial() {
    static const MaterialPtr shared = TextMaterial();
    return shared;
}

}  // namespace

WorldText::WorldText() { SetSharedMaterial(SharedTextMaterial()); }

// The layout cache belongs to this label; a copy lays its text out afresh.
WorldText::WorldText(const WorldText& other)
    : Renderer(other), text(other.text), font(other.font), size(other.size), color(other.color), align(other.align),
      faceCamera(other.faceCamera), outlineWidth(other.outlineWidth), outlineColor(other.outlineColor) {}

const FieldTable& WorldText::Fields() {
    using F = FieldsOf<WorldText>;
    static const FieldTable table = F::Table({
        F::Member<&WorldText::text>("text"),
        F::Member<&WorldText::font>("font"),
        F::Member<&WorldText::size>("size"),
        F::Member<&WorldText::color>("color"),
        F::Member<&WorldText::outlineWidth>("outlineWidth"),
        F::Member<&WorldText::outlineColor>("outlineColor"),
        F::Member<&WorldText::faceCamera>("faceCamera"),
    });
    return table;
}

// Looked up on every call, so a changed `font.path` takes effect at the next Measure or Collect.
// Null only when no engine exists.
Font* WorldText::ResolveFont() {
    if (!Engine::Instance) return nullptr;
    return &Engine::Instance->Module<FontLibrary>().Get(font.path);
}

void WorldText::Relayout(Font& f) {
    // These are all the inputs of the layout. Colour and outline are absent because they do not
    // move glyphs; a new field that does must be compared here and stored below.
    if (&f == laidFont_ && text == laidText_ && size == laidSize_ && align == laidAlign_) return;
    TextStyle style;
    style.size = size;
    style.align = align;
    style.verticalAlign = TextVerticalAlign::Middle;
    // The box has no width, so wrapping would leave no room for a line.
    style.wrap = false;
    // A zero-width box centred on the origin: alignment then places the text around the object.
    layout_.Build(text, style, f, {0.0f, -0.5f * size}, {0.0f, size});
    laidFont_ = &f;
    laidText_ = text;
    laidSize_ = size;
    laidAlign_ = align;
}

// The size is in the label's own units, before the object's scale, and zero without an engine.
glm::vec2 WorldText::Measure() {
    Font* f = ResolveFont();
    if (!f) return glm::vec2(0.0f);
    Relayout(*f);
    return layout_.size();
}

void WorldText::Collect(DrawList& list, const RenderView& view) {
    if (text.empty()) return;
    Font* f = ResolveFont();
    if (!f) return;
    Relayout(*f);
    glm::mat4 world = list.WorldMatrix(transform());
    if (faceCamera) {
        const glm::vec3 s = transform().lossyScale();
        // Keeps the position and world scale but swaps the object's rotation for the camera's, so
        // labels lie parallel to the image and do not each turn towards the eye.
        world = glm::translate(glm::mat4(1.0f), glm::vec3(world[3])) * glm::mat4_cast(view.rotation) *
                glm::scale(glm::mat4(1.0f), s);
    }
    // A placeholder font draws in opaque magenta, whatever the label's colour or material.
    const glm::vec4 tint = f->isPlaceholder() ? glm::vec4(1, 0, 1, 1) : color * MaterialFor(0).color;
    // Glyphs need the text shader; another material only lends its colour and queue.
    const Material& own = MaterialFor(0);
    const Material& m = own.shader == ShaderKind::Text ? own : *SharedTextMaterial();
    // The outline first and a little behind (+z is away from the reader), so the sorted
    // transparent pass draws it under the letters.
    const int rings = outlineWidth > 0.0f ? 9 : 1;
    // The outline takes on the text's alpha, so both fade together: 0.8 with text at 0.5 gives
    // 0.4.
    const glm::vec4 ring = outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, tint.a);
    for (int k = rings - 1; k >= 0; --k) {
        const float angle = float(k) * 0.785398f;  // eight directions, then the text itself (k = 0)
        // The shift is in label units and scales with the object. With a width of 0.1, k = 2 is 90
        // degrees and gives about (0, 0.1, 0.01).
        const glm::vec3 shift = k == 0 ? glm::vec3(0.0f)
                                       : glm::vec3(std::cos(angle) * outlineWidth, std::sin(angle) * outlineWidth, 0.01f);
        for (const PlacedGlyph& g : layout_.glyphs()) {
            // Glyphs without area or without a page have nothing to draw.
            if (g.max.x <= g.min.x || g.max.y <= g.min.y || !g.page) continue;
            const glm::vec2 centre = 0.5f * (g.min + g.max), extent = g.max - g.min;
            // Moves to the glyph's centre, then stretches to its size: a box from (1, 0) to (3, 4)
            // gives centre (2, 2) and extent (2, 4).
            glm::mat4 model = glm::translate(world, glm::vec3(centre, 0.0f) + shift);
            model = glm::scale(model, glm::vec3(extent, 1.0f));
            list.AddGlyph(*g.page, m, model, k == 0 ? tint : ring, {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y});
        }
    }
}

}  // namespace engine

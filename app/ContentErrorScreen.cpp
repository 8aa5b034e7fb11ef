/*
 * Shows a failed load's messages as a page of text over the whole screen. Show builds a canvas
 * with an opaque backdrop and a label, and Text prepares the label's contents, cutting a long list
 * of errors down to a fixed number of lines.
 */
#include "app/ContentErrorScreen.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <limits>

namespace {

// With the anchors in the parent's corners, the size delta is relative to the parent's size: an
// inset of (60, 120) gives (-120, -240), a margin of 60 at each side and 120 at top and bottom.
engine::RectTransform& Stretch(engine::GameObject& o, glm::vec2 inset) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchorMin({0.0f, 0.0f});
    rt.SetAnchorMax({1.0f, 1.0f});
    rt.SetSizeDelta(-2.0f * inset);
    rt.SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

}  // namespace

std::string ContentErrorScreen::Text(const std::string& errors) {
    std::string text = "The game cannot start: its content has errors.\n\n";
    int shown = 0, more = 0;
    for (size_t start = 0; start < errors.size();) {
        size_t end = errors.find('\n', start);
        if (end == std::string::npos) end = errors.size();
        // Blank lines are neither shown nor counted. With 15 errors, 12 are shown and the text
        // ends its list with "... and 3 more".
        if (end > start) {
            if (shown < kMaxLines) {
                text.append(errors, start, end - start);
                text += '\n';
                ++shown;
            } else {
                ++more;
            }
        }
        // Steps over the newline; after a last line without one, it passes the end and stops the
        // loop.
        start = end + 1;
    }
    if (more > 0) text += "... and " + std::to_string(more) + " more\n";
    text += "\nMend the files (tunnix --check-content lists every error) and start the game again.";
    return text;
}

engine::GameObject& ContentErrorScreen::Show(engine::Engine& e, const std::string& errors) {
    engine::GameObject& root = engine::GameObject::Create("Content Error");
    // The highest possible order, so no other canvas can be sorted above this one.
    root.AddComponent<engine::Canvas>().sortOrder = std::numeric_limits<int>::max();
    engine::GameObject& backdrop = engine::GameObject::Create("Backdrop", &root.transform());
    Stretch(backdrop, {0.0f, 0.0f});
    backdrop.AddComponent<engine::Image>().color = {0.08f, 0.08f, 0.1f, 1.0f};
    engine::GameObject& message = engine::GameObject::Create("Message", &root.transform());
    Stretch(message, {60.0f, 120.0f});
    auto& label = message.AddComponent<engine::Label>();
    label.text = Text(errors);
    label.maxSize = 34.0f;
    label.alignment = engine::TextAlign::Left;
    label.verticalAlignment = engine::TextVerticalAlign::Top;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    e.trace().Record("screen", "ContentError", {{"shown", true}});
    return root;
}

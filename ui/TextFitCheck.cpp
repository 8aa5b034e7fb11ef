/*
 * Measures localised texts in the boxes of the labels that show them. Run first collects, for each
 * scene root, pairs of label and text id, then the languages of the tables found in scenes, and
 * lays out each combination on each canvas of kScreens. The canvas is switched by writing the
 * application's screen size, which is shared state and is put back at the end. Problems go to
 * `errors`, and the result comes from how far its count has moved.
 */
#include "ui/TextFitCheck.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/LanguageClient.h"
#include "ui/LanguageManager.h"
#include "ui/ProgressionBar.h"
#include "ui/ProgressionSteps.h"
#include "ui/ScreenEnd.h"
#include "ui/StartScreen.h"
#include "ui/TextIds.h"

#include <algorithm>
#include <cmath>

namespace Vorrel {

namespace {

// One text a label shows.
struct Shown {
    // Points into the object tree reached through TextSources, so the sources must outlive the
    // collected list.
    const engine::Label* label;
    int id;
    bool underscoresBreak = false;  // "_" becomes a line break
    bool worldNumber = false;       // "{0}" becomes a world number
};

// Stands for one root object, so a scene with several roots gives several entries that share a
// scene name.
struct Scene {
    const TextSources::Root* source;
    std::vector<Shown> shown;
};

void Add(std::vector<Shown>& out, const engine::Ref<engine::Label>& label, int id, bool world = false) {
    if (const engine::Label* l = label.Get()) out.push_back({l, id, false, world});
}

// Lists a label once per text it may show, not once per label: an end screen's title is entered
// with ids 53 and 54, so both outcomes are measured. A component that shows table text but is not
// gathered here goes unmeasured.
void CollectShown(const engine::GameObject& root, std::vector<Shown>& out) {
    std::vector<LanguageClient*> clients;
    root.GetComponentsInChildren(clients, true);
    for (const LanguageClient* c : clients) {
        const engine::Label* l = c->txt.Get();
        // With no label assigned, the first one found on the object or its children is taken.
        if (!l) l = c->gameObject().GetComponentInChildren<engine::Label>(true);
        if (l) out.push_back({l, c->id, c->isReplaceUnderscores, false});
    }
    std::vector<ScreenEnd*> ends;
    root.GetComponentsInChildren(ends, true);
    for (const ScreenEnd* s : ends) {
        Add(out, s->titleText, TextIds::EndTitleVictory);
        Add(out, s->titleText, TextIds::EndTitleDefeat);
        Add(out, s->buttonText, TextIds::EndCaptionVictory);
        Add(out, s->buttonText, TextIds::EndCaptionDefeat);
    }
    std::vector<StartScreen*> starts;
    root.GetComponentsInChildren(starts, true);
    for (const StartScreen* s : starts)
        for (int id : {TextIds::HintSlide, TextIds::HintHold, TextIds::HintSwerve}) Add(out, s->hintText, id);
    std::vector<ProgressionBar*> bars;
    root.GetComponentsInChildren(bars, true);
    for (const ProgressionBar* b : bars) Add(out, b->worldText, TextIds::WorldLabel, true);
    std::vector<ProgressionSteps*> steps;
    root.GetComponentsInChildren(steps, true);
    for (const ProgressionSteps* s : steps) Add(out, s->worldText, TextIds::WorldLabel, true);
}

// Climbs the parents and puts each name in front, so "Title" under "Parent" under "Menu" gives
// "Menu/Parent/Title".
std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name;
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

// Rounds to the nearest whole number for messages: 299.6 becomes "300".
std::string Number(float v) { return std::to_string(int(std::lround(v))); }

}  // namespace

bool TextFitCheck::Run(const TextSources& sources, engine::ContentErrors& errors) {
    // `errors` may already hold problems from earlier checks, so success is judged by the
    // difference from this count.
    const size_t before = errors.reported();
    std::vector<Scene> scenes;
    // Roots with an empty scene name come from prefabs and are left out, as are tables that were
    // not found in a scene.
    for (const TextSources::Root& r : sources.roots())
        if (!r.scene.empty()) CollectShown(*r.root, scenes.emplace_back(Scene{&r, {}}).shown);
    std::vector<const LanguageSupported*> languages;
    for (const TextSources::Table& t : sources.tables())
        if (t.inScene)
            for (const LanguageSupported& l : t.languages) languages.push_back(&l);
    engine::Application& app = engine::Engine::Instance->app();
    const int savedWidth = app.screenWidth, savedHeight = app.screenHeight;
    engine::FontLibrary& fonts = engine::Engine::Instance->Module<engine::FontLibrary>();
    engine::TextLayout layout;
    std::string text;
    for (const Scene& scene : scenes)
        for (const Shown& shown : scene.shown) {
            const engine::RectTransform* rt = shown.label->GetComponent<engine::RectTransform>();
            // Without a RectTransform there is no box to measure against.
            if (!rt) continue;
            engine::Font& font = fonts.Get(shown.label->font.path);
            const engine::TextStyle style = shown.label->Style(false);
            for (const LanguageSupported* each : languages) {
                const LanguageSupported& language = *each;
                // Must come before the indexing below: with 80 texts the ids 0 to 79 pass and 80
                // is skipped.
                if (shown.id < 0 || size_t(shown.id) >= language.texts.size()) continue;  // the table check's
                // The replacements below work on this copy, so the message can still quote the
                // text as the table has it.
                text = language.texts[size_t(shown.id)];
                if (shown.underscoresBreak) std::replace(text.begin(), text.end(), '_', '\n');
                // A format such as "World {0}" is measured as "World 88".
                if (shown.worldNumber) text = LanguageManager::Format(text, "88");
                for (const auto& screen : kScreens) {
                    // Has to precede rect(), so that the box is the one the label gets on this
                    // canvas.
                    app.screenWidth = screen[0], app.screenHeight = screen[1];
                    const engine::Rect box = rt->rect();
                    layout.Build(text, style, font, box.min, box.size());
                    if (!layout.shrankWord() && !layout.overflows()) continue;
                    // minSize counts only when it is above zero and below size: size 60 with
                    // minSize 24 gives 24, while a minSize of 0 or 80 gives 60.
                    const float smallest = style.minSize > 0.0f && style.minSize < style.size ? style.minSize : style.size;
                    // When a text both shrinks a word and overflows, the word is named as the
                    // cause.
                    const std::string problem =
                        layout.shrankWord() ? "has a word wider than the label at its smallest size " + Number(smallest) +
                                                  ": it would break inside the word"
                                            : "does not fit the label even at its smallest size " + Number(smallest);
                    // Added per canvas, so a text that fails on both is reported twice, each time
                    // with that canvas's box size.
                    errors.Add(scene.source->file, {}, "",
                               "scene " + scene.source->scene + ", label \"" + PathOf(shown.label->gameObject()) + "\" (" +
                                   Number(box.width()) + " x " + Number(box.height()) + " at " +
                                   std::to_string(screen[0]) + "x" + std::to_string(screen[1]) + "), " +
                                   std::string(engine::SystemLanguageName(language.language)) + ", text id " +
                                   std::to_string(shown.id) + " \"" + language.texts[size_t(shown.id)] + "\" " + problem +
                                   " (shorten the text, widen the label or lower its minSize)");
                }
            }
        }
    // The loops above skip with `continue` and never return; an early return there would leave the
    // application at a test canvas size.
    app.screenWidth = savedWidth, app.screenHeight = savedHeight;
    return errors.reported() == before;
}

}  // namespace Vorrel

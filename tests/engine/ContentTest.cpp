// The content loader: every field kind loads and round-trips through the dump, broken files give
// exact messages, templates keep their inner references per copy, settings assets are shared,
// and a scene with errors leaves the running game alone.

#include "ContentFixture.h"

#include "engine/content/ContentCheck.h"
#include "engine/base/JsonWriter.h"
#include "engine/content/SceneDumper.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace contenttest;
using engine::GameObject;
using engine::TemplateObject;

namespace {

// Covers forward and backward references: the hub names ids 10 and 12 before the child that owns
// them appears in the text, so ids can only be resolved once the whole file's objects exist.
// Object 20 is listed at the top level but has parent 10, so the scene still ends with one root.
// The second entry of "entries" sets just its label, and the curve leaves out its pre-wrap mode,
// which makes both of them checks on defaults.
const char* kEveryKindScene = R"({
  "objects": [
    {
      "id": 1, "name": "Hub", "tag": "Player", "layer": 5,
      "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        {
          "type": "Everything", "id": 2,
          "flag": true, "count": -42, "big": 9000000000, "speed": 0.1, "label": "caf\u00e9 \"quoted\"\n",
          "size": [0.5, 1.5], "offset": [1, -2, 3.25], "turn": [30, 45, 60],
          "tint": "#FF8000", "glow": [0.1, 0.2, 0.3, 0.4], "shade": "Mixed",
          "curve": {"keys": [[0, 0], [0.5, 1, 2, -2], [1, 0]], "postWrapMode": "PingPong"},
          "gradient": {"mode": "Fixed", "colourKeys": [[0, "#FF0000"], [1, [0, 0, 0.5]]], "alphaKeys": [[0, 1], [1, 0.25]]},
          "numbers": [3, 1, 2],
          "entries": [{"label": "a", "count": 1, "shade": "Dark", "weights": [0.5]}, {"label": "b"}],
          "entry": {"label": "solo", "weights": [1, 2]},
          "paths": [[[0, 0, 0], [1, 1, 1]], []],
          "target": 10, "prefab": "prefabs/Coin.json", "marker": 12, "anchor": 10,
          "tuning": "settings/Tuning.json", "shared": "settings/Other.json", "sound": "sounds/Pop.wav"
        }
      ],
      "children": [
        {
          "id": 10, "name": "Child", "active": false,
          "components": [
            {"type": "Marker", "id": 11, "value": 1},
            {"type": "Marker", "id": 12, "value": 2, "buddy": 1, "partner": 11}
          ]
        }
      ]
    },
    {"id": 20, "name": "Late child", "parent": 10, "components": [{"type": "Plain", "enabled": false}]}
  ]
})";


// Fetches the single T on an object. It uses EXPECT because GoogleTest's ASSERT macros need a
// function that returns void, so a wrong count marks the test failed but execution goes on.
// Callers that dereference the result must allow for null.
template <class T>
T* Only(const GameObject& o) {
    // Collects the whole set instead of taking the first match, so a component built twice shows
    // up as a count of 2.
    std::vector<T*> all;
    o.GetComponents(all);
    EXPECT_EQ(all.size(), 1u) << o.name;
    // With none found the result is null; with several it is the first, after the count check
    // above has already failed.
    return all.empty() ? nullptr : all[0];
}

}  // namespace

// Shared content for the tests on well-formed files. A test can write further files beside these,
// since each is read when a load first asks for it.
class ContentLoad : public ContentFixture {
protected:
    // Lays out each asset that the Every scene names, including Coin, which both the scene and
    // Tuning.json refer to. Renaming or dropping one breaks the scene load with a "no such asset"
    // error.
    void SetUp() override {
        Write("prefabs/Coin.json", R"({"name": "Coin", "components": [{"type": "Marker", "value": 5}]})");
        Write("settings/Tuning.json", R"({"type": "Tuning", "mode": "Step", "targetFPS": 30, "gameName": "Tunnix",
            "entries": [{"label": "x", "count": 3}], "level": "prefabs/Coin.json"})");
        Write("settings/Other.json", R"({"type": "OtherTuning", "on": true})");
        // Four bytes are enough here, because the tests look at the sound field's path and the
        // presence of the file, not at audio data.
        Write("sounds/Pop.wav", "RIFF");
        Write("scenes/Every.json", kEveryKindScene);
    }

    // Every value of kEveryKindScene, checked on a built scene (first load or reloaded dump).
    void ExpectAuthoredValues(const std::vector<TemplateObject>& roots) {
        // ASSERT leaves only this helper, not the test that called it, so after a failure here the
        // caller carries on with its next step. The count must be checked first because roots[0]
        // is read right after.
        ASSERT_EQ(roots.size(), 1u) << "Late child goes under Child";
        const GameObject& hub = *roots[0];
        EXPECT_EQ(hub.name, "Hub");
        EXPECT_EQ(hub.tag, "Player");
        EXPECT_EQ(hub.layer(), 5);
        EXPECT_EQ(hub.transform().localPosition(), glm::vec3(1, 2, 3));
        // A quaternion and its negative describe the same rotation, so the two are compared by the
        // absolute value of their dot product, which is 1 for equal rotations whatever the sign.
        EXPECT_NEAR(std::abs(glm::dot(hub.transform().localRotation(), engine::Transform::EulerToQuat({0, 90, 0}))), 1.0f,
                    1e-6f);
        EXPECT_EQ(hub.transform().localScale(), glm::vec3(2));
        ASSERT_EQ(hub.transform().childCount(), 1u);
        const GameObject& child = hub.transform().GetChild(0).gameObject();
        EXPECT_EQ(child.name, "Child");
        EXPECT_FALSE(child.activeSelf());
        ASSERT_EQ(child.transform().childCount(), 1u);
        // This object comes from the second top-level entry of the file. Finding it here shows
        // that "parent": 10 attached it to an object nested inside another entry.
        const GameObject& late = child.transform().GetChild(0).gameObject();
        EXPECT_EQ(late.name, "Late child");
        ASSERT_NE(Only<Plain>(late), nullptr);
        EXPECT_FALSE(Only<Plain>(late)->enabled());

        // Components keep the order of the file, so markers[0] is id 11 with value 1 and
        // markers[1] is id 12 with value 2. The reference checks below depend on that order.
        std::vector<Marker*> markers;
        child.GetComponents(markers);
        ASSERT_EQ(markers.size(), 2u);
        EXPECT_EQ(markers[0]->value, 1);
        EXPECT_EQ(markers[1]->value, 2);
        // Both kinds of target are covered: buddy holds id 1, which is an object, while partner
        // holds id 11, which is a component on the same object as the marker itself.
        EXPECT_EQ(markers[1]->buddy.Get(), &hub);
        EXPECT_EQ(markers[1]->partner.Get(), markers[0]);

        Everything* x = Only<Everything>(hub);
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(x->flag);
        EXPECT_EQ(x->count, -42);
        // 9000000000 is beyond the 32-bit maximum of 2147483647, so a loader that passed the
        // number through an int would fail here.
        EXPECT_EQ(x->big, 9000000000LL);
        EXPECT_EQ(x->speed, 0.1f);
        EXPECT_EQ(x->label, "caf\xC3\xA9 \"quoted\"\n");
        EXPECT_EQ(x->size, glm::vec2(0.5f, 1.5f));
        EXPECT_EQ(x->offset, glm::vec3(1, -2, 3.25f));
        EXPECT_NEAR(std::abs(glm::dot(x->turn, engine::Transform::EulerToQuat({30, 45, 60}))), 1.0f, 1e-6f);
        // In #FF8000 the middle pair is hex 80, or 128, hence 128/255 for green. Six digits carry
        // no alpha, which then becomes 1.
        EXPECT_EQ(x->tint, glm::vec4(1.0f, 128 / 255.0f, 0.0f, 1.0f));
        EXPECT_EQ(x->glow, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(x->shade, Shade::Mixed);
        // A key written with two numbers, such as [0, 0], gets 0 for its other two values, while
        // [0.5, 1, 2, -2] sets all four.
        EXPECT_EQ(x->curve.keys(), (std::vector<engine::CurveKey>{{0, 0, 0, 0}, {0.5f, 1, 2, -2}, {1, 0, 0, 0}}));
        // The file gives only postWrapMode, so this value is the default and not something that
        // was read.
        EXPECT_EQ(x->curve.preWrapMode, engine::CurveWrap::Clamp);
        EXPECT_EQ(x->curve.postWrapMode, engine::CurveWrap::PingPong);
        EXPECT_EQ(x->gradient.mode, engine::GradientMode::Fixed);
        ASSERT_EQ(x->gradient.colourKeyCount(), 2);
        // The two colour keys use both notations, a hex string and a three-number array. This one
        // is the array form.
        EXPECT_EQ(x->gradient.colourKey(1).colour, glm::vec3(0, 0, 0.5f));
        ASSERT_EQ(x->gradient.alphaKeyCount(), 2);
        EXPECT_EQ(x->gradient.alphaKey(1).alpha, 0.25f);
        EXPECT_EQ(x->numbers, (std::vector<int32_t>{3, 1, 2}));
        ASSERT_EQ(x->entries.size(), 2u);
        EXPECT_EQ(x->entries[0].label, "a");
        EXPECT_EQ(x->entries[0].count, 1);
        EXPECT_EQ(x->entries[0].shade, Shade::Dark);
        EXPECT_EQ(x->entries[0].weights, std::vector<float>{0.5f});
        EXPECT_EQ(x->entries[1].label, "b");
        EXPECT_EQ(x->entries[1].count, 0) << "unset record fields keep their defaults";
        EXPECT_EQ(x->entry.label, "solo");
        EXPECT_EQ(x->entry.weights, (std::vector<float>{1, 2}));
        ASSERT_EQ(x->paths.size(), 2u);
        EXPECT_EQ(x->paths[0], (std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 1}}));
        EXPECT_TRUE(x->paths[1].empty());
        EXPECT_EQ(x->target.Get(), &child);
        // Compares pointers, not contents: the field must hold the very template the cache hands
        // out for that path, not a second build of it.
        EXPECT_EQ(x->prefab.Get(), assets.GetTemplate("prefabs/Coin.json"));
        EXPECT_EQ(x->marker.Get(), markers[1]) << "a component id picks that very component";
        EXPECT_EQ(x->anchor.Get(), &child.transform()) << "an object id names its transform";
        // On the reloaded dump this check must give the same objects again, which requires the
        // dump to write asset fields as paths that lead back to the same cache entries.
        EXPECT_EQ(x->tuning, assets.Get<Tuning>("settings/Tuning.json"));
        EXPECT_EQ(x->shared, assets.Get<OtherTuning>("settings/Other.json"));
        ASSERT_NE(x->shared, nullptr);
        EXPECT_TRUE(x->shared->on);
        EXPECT_EQ(x->sound.path, "sounds/Pop.wav");
    }

    // Turns built roots back into scene text. The view holds plain pointers owned by the roots, so
    // the roots must stay alive during the call. Calling it on roots from two loads gives texts
    // that can be compared directly.
    std::string Dump(const std::vector<TemplateObject>& roots) {
        std::vector<const GameObject*> view;
        for (const TemplateObject& r : roots) view.push_back(r.get());
        return engine::JsonWriter::Write(engine::SceneDumper::DumpScene(view, &assets), true);
    }
};

// Two separate guarantees are tested. Checking the values again after the reload catches a field
// that the dump drops or alters, and comparing the two texts catches output that shifts from one
// round to the next, such as a changed order or number format.
TEST_F(ContentLoad, EveryFieldKindLoadsAndRoundTripsThroughTheDump) {
    std::vector<TemplateObject> first;
    ASSERT_TRUE(BuildScene("Every", first)) << errors.Text();
    ExpectAuthoredValues(first);

    const std::string dumped = Dump(first);
    Write("scenes/Again.json", dumped);
    std::vector<TemplateObject> second;
    // The dumped text is added to the failure message because the error lines give positions in
    // that generated text, which exists nowhere in the source.
    ASSERT_TRUE(BuildScene("Again", second)) << errors.Text() << "\n" << dumped;
    ExpectAuthoredValues(second);
    EXPECT_EQ(Dump(second), dumped) << "a dump of a dump is the same text";
}

TEST_F(ContentLoad, SettingsAssetsLoadOnceAndKeepDefaultsForUnsetFields) {
    Write("settings/Bare.json", R"({"type": "Tuning"})");
    // Loaded before either scene is built, so that the scenes further down have to pick up this
    // existing object instead of creating their own.
    const Tuning* t = assets.Get<Tuning>("settings/Tuning.json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mode, Tuning::Mode::Step);
    EXPECT_EQ(t->targetFPS, 30);
    EXPECT_EQ(t->gameName, "Tunnix");
    ASSERT_EQ(t->entries.size(), 1u);
    EXPECT_EQ(t->entries[0].count, 3);
    EXPECT_EQ(t->level.Get(), assets.GetTemplate("prefabs/Coin.json"));
    EXPECT_EQ(t->assetPath(), "settings/Tuning.json");
    EXPECT_EQ(assets.Get<Tuning>("settings/Tuning.json"), t) << "one object per file";

    const Tuning* bare = assets.Get<Tuning>("settings/Bare.json");
    ASSERT_NE(bare, nullptr);
    // Bare.json holds nothing but its type, so 60 and the name below come from the defaults of
    // Tuning itself. Changing those defaults means changing these lines.
    EXPECT_EQ(bare->targetFPS, 60);
    EXPECT_EQ(bare->gameName, "Write Name Here");

    std::vector<TemplateObject> a, b;
    ASSERT_TRUE(BuildScene("Every", a)) << errors.Text();
    ASSERT_TRUE(BuildScene("Every", b)) << errors.Text();
    // Two separate builds of the same scene must share one settings object: both fields equal the
    // pointer fetched at the start of the test.
    EXPECT_EQ(Only<Everything>(*a[0])->tuning, t);
    EXPECT_EQ(Only<Everything>(*b[0])->tuning, t);
}

// Uses a component type that derives from Dial. The file lists steps first and the inherited
// fields later, so the order seen in the dump has to come from the type and not from the file.
TEST_F(ContentLoad, InheritedFieldsLoadIntoTheirBasePartsAndDumpFirst) {
    Write("scenes/Dials.json", R"({"objects": [{"id": 1, "name": "D", "components": [
        {"type": "FineDial", "steps": 12, "turn": 0.5, "gain": 2.5, "unit": "dB", "link": 1},
        {"type": "Dial", "gain": 3}]}]})");
    std::vector<TemplateObject> roots;
    ASSERT_TRUE(BuildScene("Dials", roots)) << errors.Text();
    auto* fine = roots[0]->GetComponent<FineDial>();
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->steps, 12);
    EXPECT_EQ(fine->turn, 0.5f);
    EXPECT_EQ(fine->gain, 2.5f);
    EXPECT_EQ(fine->unit, "dB");
    EXPECT_EQ(fine->link.Get(), roots[0].get());
    // Asking for the base type also returns the derived component, so the list holds the FineDial
    // at index 0 and the plain Dial at index 1, in file order.
    std::vector<Dial*> dials;
    roots[0]->GetComponents(dials);
    ASSERT_EQ(dials.size(), 2u);
    EXPECT_EQ(dials[1]->gain, 3.0f);
    // The second component sets only gain. An empty unit shows that the "dB" of its neighbour did
    // not leak into it.
    EXPECT_EQ(dials[1]->unit, "");

    const std::string dumped = Dump(roots);
    // The spaces are part of the match: they are the indentation of component fields in the dump.
    // The last line has no comma after 12, which also proves that steps, the field of the derived
    // type, closes the component.
    const std::string inheritedFirst = "\"type\": \"FineDial\",\n"
                                       "          \"gain\": 2.5,\n"
                                       "          \"unit\": \"dB\",\n"
                                       "          \"turn\": 0.5,\n"
                                       "          \"link\": 1,\n"
                                       "          \"steps\": 12\n";
    EXPECT_NE(dumped.find(inheritedFirst), std::string::npos) << dumped;
    Write("scenes/Again.json", dumped);
    std::vector<TemplateObject> again;
    ASSERT_TRUE(BuildScene("Again", again)) << errors.Text();
    EXPECT_EQ(Dump(again), dumped);

    // The file is a single line, so the column counts from its start: the text before "gian" is 50
    // characters long, which puts the key's opening quote at 51. An object without a name is
    // reported as "GameObject".
    Write("scenes/Bad.json", R"({"objects": [{"components": [{"type": "FineDial", "gian": 1}]}]})");
    EXPECT_FALSE(BuildScene("Bad", again));
    // The suggestion "gain" is a field of the base type, so the search for similar names has to
    // include inherited fields.
    EXPECT_EQ(errors.lines().back(), "content/scenes/Bad.json:1:51: object \"GameObject\" component \"FineDial\" field "
                                     "\"gian\": FineDial has no such field (did you mean \"gain\"?)");
}

TEST_F(ContentLoad, GameCodeLookupsLogWhyTheyFoundNothing) {
    std::vector<std::string> logged;
    // Collects messages of every level, so the comparison at the end also proves that loading
    // Tuning.json on the way logged nothing extra.
    e.log().AddListener([&](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    EXPECT_EQ(assets.Get<Tuning>("settings/Nope.json"), nullptr);
    // The file loads well as its own type, and only the requested type is wrong. The caller gets
    // null and a log line, not a pointer cast to the wrong class.
    EXPECT_EQ(assets.Get<OtherTuning>("settings/Tuning.json"), nullptr) << "a Tuning is no OtherTuning";
    EXPECT_EQ(assets.GetTemplate("settings/Tuning.json"), nullptr);
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "no such asset \"settings/Nope.json\"",
                          "asset \"settings/Tuning.json\" is a Tuning, not a OtherTuning",
                          "asset \"settings/Tuning.json\" is a settings asset, not a template",
                      }));
}

// ---------------------------------------------------------------------------------------------
// Broken files: each row is a small content folder and the exact lines loading scene S gives.

struct BrokenCase {
    // Serves as the row's description in failure output and as the source of its test name, which
    // uses only the part before the first colon, semicolon or comma.
    const char* what;
    // Pairs of path and text, with paths relative to the content folder. A row that needs a scene
    // must supply scenes/S.json, since that is the one the test loads.
    std::vector<std::pair<std::string, std::string>> files;
    // The complete list in the order of reporting. Both a missing line and an extra one fail the
    // row.
    std::vector<std::string> errors;
};

// Joins the content fixture with a table parameter, so each row runs as its own test on its own
// fixture object.
class BrokenContent : public ContentFixture, public ::testing::WithParamInterface<BrokenCase> {};

// Writes the row's files, loads scene S and compares the whole error list. Since every row must
// fail, it also checks that no roots are handed over, even where only one field of one object was
// wrong.
TEST_P(BrokenContent, GivesExactlyTheseErrors) {
    for (const auto& [path, text] : GetParam().files) Write(path, text);
    std::vector<TemplateObject> roots;
    EXPECT_FALSE(BuildScene("S", roots));
    EXPECT_TRUE(roots.empty()) << "no half scene";
    EXPECT_EQ(errors.lines(), GetParam().errors);
}

// Scene files whose one object sits on line 2 as `{"id": 1, "name": "A", ...}`.
std::string Scene(const std::string& object) { return "{\"objects\": [\n" + object + "\n]}"; }

const BrokenCase kBrokenCases[] = {
    {"missing scene file", {}, {"content/scenes/S.json: cannot read the file"}},
    {"a folder where the scene file should be", {{"scenes/S.json/inside.txt", ""}},
     {"content/scenes/S.json: cannot read the file: it is a directory, not a file"}},
    {"malformed JSON: a missing comma",
     {{"scenes/S.json", "{\"objects\": [\n{\"id\": 1 \"name\": \"A\"}\n]}"}},
     {"content/scenes/S.json:2:10: malformed JSON: expected ',' or '}' after an object member, found '\"'"}},
    {"malformed JSON: a key twice",
     {{"scenes/S.json", Scene(R"({"id": 1, "id": 2})")}},
     {"content/scenes/S.json:2:11: malformed JSON: member \"id\" appears twice in this object"}},
    {"unknown component types, one close to a registered name",
     {{"scenes/S.json", Scene(R"({"id": 1, "name": "A", "components": [{"type": "Nope"}, {"type": "marekr"}]})")}},
     {"content/scenes/S.json:2:48: object \"A\" (id 1) field \"components\": no component type \"Nope\" is registered",
      "content/scenes/S.json:2:66: object \"A\" (id 1) field \"components\": no component type \"marekr\" is "
      "registered (did you mean \"Marker\"?)"}},
    {"unknown field",
     {{"scenes/S.json", Scene(R"({"id": 1, "name": "A", "components": [{"type": "Marker", "valeu": 3}]})")}},
     {"content/scenes/S.json:2:58: object \"A\" (id 1) component \"Marker\" field \"valeu\": Marker has no such field (did you mean \"value\"?)"}},
    {"the Transform written as a component",
     {{"scenes/S.json", Scene(R"({"id": 1, "name": "A", "components": [{"type": "Transform"}]})")}},
     {"content/scenes/S.json:2:48: object \"A\" (id 1) field \"components\": the Transform is built in: write "
      "\"position\", \"rotation\" and \"scale\" on the object"}},
    {"overrides on an object that copies no template; an override of a component the template lacks",
     {{"prefabs/P.json", R"({"name": "P", "components": [{"type": "Plain"}]})"},
      {"scenes/S.json", "{\"objects\": [\n"
                        "{\"id\": 1, \"name\": \"A\", \"overrides\": []},\n"
                        "{\"id\": 2, \"template\": \"prefabs/P.json\", \"overrides\": [{\"type\": \"Marker\"}]}\n]}"}},
     {"content/scenes/S.json:2:37: object \"A\" (id 1) field \"overrides\": only a template instance (an object with "
      "\"template\") has overrides",
      "content/scenes/S.json:3:64: object \"P\" (id 2) field \"overrides\": the template's root has no Marker to "
      "override"}},
    {"unknown object key",
     {{"scenes/S.json", Scene(R"({"id": 1, "name": "A", "postion": [0, 0, 0]})")}},
     {"content/scenes/S.json:2:24: object \"A\" (id 1) field \"postion\": objects have no such field (they have id, "
      "name, tag, layer, active, position, rotation, scale, template, overrides, parent, components, children)"}},
    {"wrong kinds: a string for an int, a number for a vector, a fraction for an int",
     {{"scenes/S.json",
       Scene(R"({"id": 1, "name": "A", "position": 5, "components": [{"type": "Everything", "count": "3", "big": 2.5}]})")}},
     {"content/scenes/S.json:2:36: object \"A\" (id 1) field \"position\": expected [x, y, z], found 5",
      "content/scenes/S.json:2:86: object \"A\" (id 1) component \"Everything\" field \"count\": expected an integer, "
      "found \"3\"",
      "content/scenes/S.json:2:98: object \"A\" (id 1) component \"Everything\" field \"big\": expected an integer, "
      "found 2.5"}},
    {"a whole number written with a fraction for an int",
     {{"scenes/S.json", Scene(R"({"id": 1, "name": "A", "components": [{"type": "Marker", "value": 2.0}]})")}},
     {"content/scenes/S.json:2:67: object \"A\" (id 1) component \"Marker\" field \"value\": expected an integer, "
      "found 2.0"}},
    {"a float too large for a float",
     {{"scenes/S.json", Scene(R"({"id": 1, "name": "A", "components": [{"type": "Everything", "speed": -1e39}]})")}},
     {"content/scenes/S.json:2:71: object \"A\" (id 1) component \"Everything\" field \"speed\": -1e+39 is too large "
      "for a float"}},
    {"vectors, rotations and curves past the float range",
     {{"scenes/S.json", Scene(R"({"id": 1, "name": "A", "rotation": [1e300, 0, 0], )"
                              R"("components": [{"type": "Everything", "offset": [0, -1e39, 0], "curve": [[0, 1e300]]}]})")}},
     {"content/scenes/S.json:2:37: object \"A\" (id 1) field \"rotation\": 1e+300 is too large for a float",
      "content/scenes/S.json:2:103: object \"A\" (id 1) component \"Everything\" field \"offset\": -1e+39 is too large "
      "for a float",
      "content/scenes/S.json:2:128: object \"A\" (id 1) component \"Everything\" field \"curve\": 1e+300 is too large "
      "for a float"}},
    {"int out of range and a layer out of range",
     {{"scenes/S.json", Scene(R"({"id": 1, "name": "A", "layer": 32, "components": [{"type": "Marker", "value": 3000000000}]})")}},
     {"content/scenes/S.json:2:33: object \"A\" (id 1) field \"layer\": expected a layer number 0..31, found 32",
      "content/scenes/S.json:2:80: object \"A\" (id 1) component \"Marker\" field \"value\": 3000000000 does not fit a "
      "32-bit integer"}},
    {"enum name misspelt, in a record in a list",
     {{"scenes/S.json",
       Scene(R"({"id": 1, "name": "A", "components": [{"type": "Everything", "entries": [{}, {"shade": "dark"}]}]})")}},
     {"content/scenes/S.json:2:88: object \"A\" (id 1) component \"Everything\" field \"entries[1].shade\": \"dark\" is "
      "not a Shade (Light, Dark, Mixed)"}},
    {"colours: bad hex, a component out of 0..1",
     {{"scenes/S.json",
       Scene(R"({"id": 1, "name": "A", "components": [{"type": "Everything", "tint": "#FF80", "glow": [0, 0, 2, 1]}]})")}},
     {"content/scenes/S.json:2:70: object \"A\" (id 1) component \"Everything\" field \"tint\": expected a colour "
      "(\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1), found \"#FF80\"",
      "content/scenes/S.json:2:94: object \"A\" (id 1) component \"Everything\" field \"glow\": colour components lie "
      "in 0..1, found 2"}},
    {"curve keys out of order; nine gradient keys",
     {{"scenes/S.json",
       Scene(R"({"id": 1, "name": "A", "components": [{"type": "Everything", "curve": [[0, 0], [1, 1], [0.5, 2]], )"
             R"("gradient": {"alphaKeys": [[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1]]}}]})")}},
     {"content/scenes/S.json:2:88: object \"A\" (id 1) component \"Everything\" field \"curve\": curve keys must be in "
      "increasing time order; this key's time does not come after 1",
      "content/scenes/S.json:2:125: object \"A\" (id 1) component \"Everything\" field \"gradient.alphaKeys\": a "
      "gradient holds at most 8 alpha keys, found 9"}},
    {"a curve's wrap mode misspelt",
     {{"scenes/S.json",
       Scene(R"({"id": 1, "name": "A", "components": [{"type": "Everything", "curve": {"keys": [[0, 0]], "postWrapMode": "loop"}}]})")}},
     {"content/scenes/S.json:2:106: object \"A\" (id 1) component \"Everything\" field \"curve\": expected a wrap mode: "
      "\"Clamp\", \"Loop\" or \"PingPong\", found \"loop\""}},
    {"dangling id, an object without the component, a component of another type",
     {{"scenes/S.json",
       "{\"objects\": [\n"
       "{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Plain\", \"id\": 2}, "
       "{\"type\": \"Everything\", \"target\": 99, \"marker\": 1}]},\n"
       "{\"id\": 3, \"name\": \"B\", \"components\": [{\"type\": \"Marker\", \"partner\": 2}]}\n]}"}},
     {"content/scenes/S.json:2:100: object \"A\" (id 1) component \"Everything\" field \"target\": no object or "
      "component with id 99 in this file",
      "content/scenes/S.json:2:114: object \"A\" (id 1) component \"Everything\" field \"marker\": id 1 is object "
      "\"A\", which has no Marker",
      "content/scenes/S.json:3:69: object \"B\" (id 3) component \"Marker\" field \"partner\": id 2 is a Plain, not a "
      "Marker"}},
    {"duplicate id; parent that does not exist; parent that is the object's own child",
     {{"scenes/S.json", "{\"objects\": [\n"
                        "{\"id\": 1, \"name\": \"A\", \"children\": [{\"id\": 2, \"name\": \"B\"}]},\n"
                        "{\"id\": 2, \"name\": \"C\", \"parent\": 7},\n"
                        "{\"id\": 3, \"name\": \"D\", \"parent\": 3}\n]}"}},
     {"content/scenes/S.json:3:8: object \"C\" (id 2) field \"id\": id 2 is already used by object \"B\"",
      "content/scenes/S.json:3:34: object \"C\" (id 2) field \"parent\": no object with id 7 in this file",
      "content/scenes/S.json:4:34: object \"D\" (id 3) field \"parent\": object 3 is this object or one of its "
      "children"}},
    {"missing settings asset, wrong type of settings asset",
     {{"settings/Other.json", R"({"type": "OtherTuning", "on": true})"},
      {"scenes/S.json", "{\"objects\": [\n"
                        "{\"id\": 12, \"name\": \"LevelManager\", \"components\": [{\"type\": \"Everything\",\n"
                        "  \"tuning\": \"settings/Levelz.json\"}]},\n"
                        "{\"id\": 13, \"name\": \"B\", \"components\": [{\"type\": \"Everything\", \"tuning\": "
                        "\"settings/Other.json\"}]}\n]}"}},
     {"content/scenes/S.json:3:13: object \"LevelManager\" (id 12) component \"Everything\" field \"tuning\": no such "
      "asset \"settings/Levelz.json\"",
      "content/scenes/S.json:4:73: object \"B\" (id 13) component \"Everything\" field \"tuning\": asset "
      "\"settings/Other.json\" is a OtherTuning, not a Tuning"}},
    {"a broken settings asset reports its own errors, then the field that names it",
     {{"settings/T.json", "{\"type\": \"Tuning\",\n \"targetFPS\": \"sixty\", \"gameNme\": \"X\"}"},
      {"scenes/S.json", Scene(R"({"id": 1, "name": "A", "components": [{"type": "Everything", "tuning": "settings/T.json"}]})")}},
     {"content/settings/T.json:2:15: Tuning field \"targetFPS\": expected an integer, found \"sixty\"",
      "content/settings/T.json:2:24: Tuning field \"gameNme\": Tuning has no such field (did you mean \"gameName\"?)",
      "content/scenes/S.json:2:72: object \"A\" (id 1) component \"Everything\" field \"tuning\": asset "
      "\"settings/T.json\" has errors"}},
    {"settings asset of an unknown type; an id inside a settings asset",
     {{"settings/U.json", R"({"type": "Tunning"})"},
      {"settings/T.json", R"({"type": "Tuning", "level": 4})"},
      {"scenes/S.json", Scene(R"({"id": 1, "name": "A", "components": [{"type": "Everything", "tuning": "settings/U.json"}, )"
                              R"({"type": "Everything", "tuning": "settings/T.json"}]})")}},
     {"content/settings/U.json:1:10: no settings asset type \"Tunning\" is registered (did you mean \"Tuning\"?)",
      "content/scenes/S.json:2:72: object \"A\" (id 1) component \"Everything\" field \"tuning\": asset "
      "\"settings/U.json\" has errors",
      "content/settings/T.json:1:29: Tuning field \"level\": refers to id 4, but this file holds no objects",
      "content/scenes/S.json:2:125: object \"A\" (id 1) component \"Everything\" field \"tuning\": asset "
      "\"settings/T.json\" has errors"}},
    {"paths outside the content folder; a missing sound; a template that nests itself",
     {{"prefabs/Loop.json", R"({"name": "Loop", "children": [{"template": "prefabs/Loop.json"}]})"},
      {"scenes/S.json",
       Scene(R"({"id": 1, "name": "A", "components": [{"type": "Everything", "tuning": "../T.json", "sound": "sounds/No.wav"}], )"
             R"("children": [{"template": "prefabs/Loop.json"}]})")}},
     {// Objects (and the templates they copy) are built before any component's fields are read.
      "content/prefabs/Loop.json:1:44: object \"template instance\" field \"template\": asset \"prefabs/Loop.json\" "
      "refers back to itself while it loads",
      "content/scenes/S.json:2:139: object \"template instance\" field \"template\": asset \"prefabs/Loop.json\" has "
      "errors",
      "content/scenes/S.json:2:72: object \"A\" (id 1) component \"Everything\" field \"tuning\": \"../T.json\" is not "
      "a path inside the content folder (write it like \"settings/Game.json\")",
      "content/scenes/S.json:2:94: object \"A\" (id 1) component \"Everything\" field \"sound\": no such asset "
      "\"sounds/No.wav\""}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. It makes a failing row print its description instead of the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

// Test names from the row descriptions: "missing scene file" -> "missing_scene_file".
std::string CaseName(const ::testing::TestParamInfo<BrokenCase>& info) {
    // Test names may hold only letters, digits and underscores, so other characters become
    // underscores and the text stops at the first colon, semicolon or comma. The cast is needed
    // because isalnum is undefined for negative char values.
    std::string name;
    for (const char* p = info.param.what; *p && *p != ':' && *p != ';' && *p != ','; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    // The index keeps names unique where the shortened texts agree: the two malformed JSON rows
    // become 2_malformed_JSON and 3_malformed_JSON. Inserting a row renumbers the tests after it.
    return std::to_string(info.index) + "_" + name;
}

// Rows become tests such as Table/BrokenContent.GivesExactlyTheseErrors/0_missing_scene_file,
// which is the form to use in a test filter.
INSTANTIATE_TEST_SUITE_P(Table, BrokenContent, ::testing::ValuesIn(kBrokenCases), CaseName);

// ---------------------------------------------------------------------------------------------
// Templates

class ContentTemplates : public ContentFixture {
protected:
    // Sets up a template with references in both directions, and a second template that holds two
    // instances of it.
    void SetUp() override {
        // The root's marker points at the child object and the child's marker back at the root's.
        Write("prefabs/Turret.json", R"({
          "id": 1, "name": "Turret",
          "components": [{"type": "Marker", "id": 2, "value": 7, "buddy": 3}],
          "children": [{"id": 3, "name": "Barrel", "components": [{"type": "Marker", "partner": 2}]}]
        })");
        // Ids are local to their file: id 1 is the turret's root in Turret.json and the Left
        // instance here. Left changes the copied Marker through "overrides", while Right gains a
        // second Marker through "components", whose buddy is Left.
        Write("prefabs/Pair.json", R"({
          "name": "Pair",
          "children": [
            {"id": 1, "template": "prefabs/Turret.json", "name": "Left", "position": [-1, 0, 0],
             "overrides": [{"type": "Marker", "value": 9}]},
            {"template": "prefabs/Turret.json", "name": "Right", "position": [1, 0, 0],
             "components": [{"type": "Marker", "buddy": 1}]}
          ]
        })");
    }

    // Checks that a turret and its barrel refer to each other and to nothing outside. It works
    // alike on the template and on copies, since it compares addresses within the tree it was
    // given.
    static void ExpectTurretRefsInside(const GameObject& turret) {
        const GameObject& barrel = turret.transform().GetChild(0).gameObject();
        std::vector<Marker*> own;
        // The root may carry more than one Marker, as Right does. The one copied from the template
        // comes first, so index 0 is the one whose references are checked.
        turret.GetComponents(own);
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(own[0]->buddy.Get(), &barrel) << turret.name;
        EXPECT_EQ(barrel.GetComponent<Marker>()->partner.Get(), own[0]) << turret.name;
    }
};

// The template is checked first, so that a failure on a copy can be blamed on the copying and not
// on the loading.
TEST_F(ContentTemplates, InstancesReferToTheirOwnCopiesNotTheTemplate) {
    const GameObject* turret = assets.GetTemplate("prefabs/Turret.json");
    ASSERT_NE(turret, nullptr);
    ExpectTurretRefsInside(*turret);

    GameObject& a = engine::Instantiate(*turret);
    GameObject& b = engine::Instantiate(*turret);
    ExpectTurretRefsInside(a);
    ExpectTurretRefsInside(b);
    // Each copy's reference is already known to stay inside its own tree. This line adds that the
    // two trees have different barrels.
    EXPECT_NE(a.GetComponent<Marker>()->buddy.Get(), b.GetComponent<Marker>()->buddy.Get());
    EXPECT_EQ(a.GetComponent<Marker>()->value, 7);
    EXPECT_FALSE(a.isTemplate());
}

// Copies a template that itself contains template instances, so references have to be redirected
// through two levels of copying.
TEST_F(ContentTemplates, NestedTemplatesCopyWithOverridesAndTheirOwnReferences) {
    const GameObject* pair = assets.GetTemplate("prefabs/Pair.json");
    ASSERT_NE(pair, nullptr) << errors.Text();
    GameObject& copy = engine::Instantiate(*pair);
    ASSERT_EQ(copy.transform().childCount(), 2u);
    const GameObject& left = copy.transform().GetChild(0).gameObject();
    const GameObject& right = copy.transform().GetChild(1).gameObject();
    EXPECT_EQ(left.name, "Left");
    EXPECT_EQ(right.name, "Right");
    EXPECT_EQ(left.transform().localPosition(), glm::vec3(-1, 0, 0));
    // Left has an override on its Marker. Its buddy must still lead to its own barrel, so
    // overriding value must leave the other fields of the component alone.
    ExpectTurretRefsInside(left);
    ExpectTurretRefsInside(right);
    std::vector<Marker*> rightMarkers;
    right.GetComponents(rightMarkers);
    ASSERT_EQ(rightMarkers.size(), 2u) << "the instance's own component is added to the template's";
    // The buddy was authored as Left inside Pair.json. After copying it has to be the Left of this
    // copy, not the one in the Pair template.
    EXPECT_EQ(rightMarkers[1]->buddy.Get(), &left) << "a reference across instances follows the copy";
    // Three values are compared to place the override: 9 on Left, 7 on Right and 7 on the Turret
    // template, so the change reached one instance and nothing else.
    EXPECT_EQ(left.GetComponent<Marker>()->value, 9) << "overridden on this instance";
    EXPECT_EQ(rightMarkers[0]->value, 7) << "the other instance keeps the template's value";
    EXPECT_EQ(assets.GetTemplate("prefabs/Turret.json")->GetComponent<Marker>()->value, 7) << "the template is untouched";
}

// A long chain of templates, each copying the next, is refused at a fixed depth with one error
// naming where the chain starts, instead of recursing until the stack runs out.
TEST_F(ContentFixture, TemplatesNestedPastTheDepthLimitAreOneErrorNamingTheChainsStart) {
    // Must stay larger than the depth limit, or the chain would load in full and no error would
    // appear. Files T0 to T198 each name the next one, and T199 ends the chain.
    const int chain = 200;
    for (int i = 0; i < chain; ++i)
        Write("prefabs/T" + std::to_string(i) + ".json",
              i + 1 < chain ? R"({"name": "T", "children": [{"template": "prefabs/T)" + std::to_string(i + 1) + R"(.json"}]})"
                            : std::string(R"({"name": "Last"})"));
    std::string problem;
    EXPECT_EQ(assets.Template("prefabs/T0.json", errors, problem), nullptr);
    // Stops the test here if the list is empty, since its first line is read below.
    ASSERT_FALSE(errors.empty());
    const int depth = engine::AssetCache::maxTemplateDepth;
    // If the limit were 50, T0 to T49 would be open at once and the reference from T49 to T50
    // would be refused, so the error sits in file depth - 1. Column 41 is the path string in that
    // file's "template" field.
    EXPECT_EQ(errors.lines()[0], "content/prefabs/T" + std::to_string(depth - 1) +
                                     ".json:1:41: object \"template instance\" field \"template\": templates and assets "
                                     "that name each other nest more than " + std::to_string(depth) +
                                     " deep here; the chain starts at content/prefabs/T0.json");
    // With a limit of 50 that is one error for the limit in T49 and one "has errors" line for each
    // of T48 down to T0, 50 in all.
    EXPECT_EQ(errors.size(), size_t(depth)) << "the limit, then each enclosing template: " << errors.Text();
    // A chain within the limit loads.
    engine::ContentErrors fine;
    // The chain from this start to T199 has depth - 1 files: with a limit of 50 it runs from T151
    // to T199, which is 49. The separate error list keeps the failures above out of the message.
    EXPECT_NE(assets.Template("prefabs/T" + std::to_string(chain - depth + 1) + ".json", fine, problem), nullptr) << fine.Text();
}

// ---------------------------------------------------------------------------------------------
// Scene loading through the scene manager

TEST_F(ContentFixture, ASceneWithOneErrorLeavesTheRunningScenesAsTheyWere) {
    // Both scenes are on the build list, so the failure of the second comes from its content and
    // not from an unknown name.
    Write("scenes/build.json", R"(["Good", "Bad"])");
    Write("scenes/Good.json", R"({"objects": [{"name": "Survivor", "components": [{"type": "Marker", "value": 1}]}]})");
    // The first object is valid and comes before the broken one, so a loader that added objects as
    // it went would leave it behind in the running game.
    Write("scenes/Bad.json", R"({"objects": [{"name": "Fine"}, {"name": "Broken", "components": [{"type": "Marker", "value": true}]}]})");
    std::vector<std::string> logged;
    e.log().AddListener([&](engine::LogLevel level, std::string_view text) {
        // Only errors are kept, so the count of exactly one further down is not disturbed by
        // messages of other levels.
        if (level == engine::LogLevel::Error) logged.emplace_back(text);
    });
    std::vector<std::string> build;
    ASSERT_TRUE(source.ReadBuildList(build, errors)) << errors.Text();
    EXPECT_EQ(build, (std::vector<std::string>{"Good", "Bad"}));
    e.scenes().SetBuildList(build);
    e.scenes().SetSource(&source);
    ASSERT_TRUE(e.scenes().LoadNow("Good", engine::LoadSceneMode::Single));
    Marker* survivor = engine::FindObjectOfType<Marker>();
    ASSERT_NE(survivor, nullptr);
    // Tells later whether the object still exists, which the raw pointer could not do once the
    // object was destroyed.
    engine::Ref<Marker> handle(survivor);

    // The request is carried out during the step that follows. Single mode would replace the Good
    // scene if the load succeeded, so the checks below would notice a swap made too early.
    e.scenes().LoadScene("Bad", engine::LoadSceneMode::Single);
    e.StepHeadless();
    ASSERT_EQ(e.scenes().loadedScenes().size(), 1u);
    EXPECT_EQ(e.scenes().loadedScenes()[0]->name(), "Good");
    EXPECT_TRUE(handle) << "the running scene's objects live on";
    EXPECT_EQ(e.scenes().activeScene()->rootObjects().size(), 1u) << "nothing of the bad scene arrived";
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], ::testing::HasSubstr("content/scenes/Bad.json:1:94: object \"Broken\" component \"Marker\" "
                                                "field \"value\": expected an integer, found true"));
}

// The error list drops repeated lines, so the second load adds nothing to it. Success therefore
// cannot be judged by whether the list grew; the load has to report its own failure.
TEST_F(ContentFixture, ABrokenSceneFailsAgainWhenItsErrorsAreAlreadyListed) {
    Write("scenes/S.json", R"({"objects": [{"name": "A", "layer": -1}]})");
    std::vector<TemplateObject> roots;
    EXPECT_FALSE(BuildScene("S", roots));
    EXPECT_FALSE(BuildScene("S", roots)) << "the same error, already in the list, still fails the load";
    EXPECT_TRUE(roots.empty());
    EXPECT_EQ(errors.size(), 1u) << "and is listed once";
}

TEST_F(ContentFixture, BuildListErrorsNameEveryBadEntry) {
    // One valid entry followed by four different faults: no such file, not a string, a repeat, and
    // a path instead of a name. Reading goes on after each fault, so all four are listed in file
    // order.
    Write("scenes/build.json", R"(["boot", "Gone", 3, "boot", "../boot"])");
    Write("scenes/boot.json", "{}");
    std::vector<std::string> build;
    EXPECT_FALSE(source.ReadBuildList(build, errors));
    EXPECT_EQ(errors.lines(), (std::vector<std::string>{
                                  "content/scenes/build.json:1:10: scene \"Gone\" has no file content/scenes/Gone.json",
                                  "content/scenes/build.json:1:18: expected a scene name, found 3",
                                  "content/scenes/build.json:1:21: scene \"boot\" is listed twice",
                                  "content/scenes/build.json:1:29: expected a scene name, found \"../boot\"",
                              }));
    std::vector<TemplateObject> roots;
    // Put together as a path, this name would lead back to the boot.json written above, so the
    // refusal rests on the form of the name and not on a missing file.
    EXPECT_FALSE(source.Build("../scenes/boot", roots, errors)) << "scene names stay inside the content folder";
    EXPECT_EQ(errors.lines().back(), "content/scenes/../scenes/boot.json: \"../scenes/boot\" is not a scene name");
}

// Runs the check twice over one folder, first with good content and then with faults in a scene's
// settings asset, a prefab and files in other folders.
TEST_F(ContentFixture, CheckReportsEveryBrokenFileOnceAndPassesCleanContent) {
    Write("scenes/build.json", R"(["boot"])");
    Write("scenes/boot.json", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "tuning": "settings/T.json"}]}]})");
    Write("settings/T.json", R"({"type": "Tuning"})");
    Write("prefabs/P.json", R"({"name": "P"})");
    engine::ContentErrors clean;
    EXPECT_TRUE(engine::ContentCheck::Run(assets, clean)) << clean.Text();

    Write("settings/T.json", R"({"type": "Tuning", "targetFPS": "x"})");
    Write("prefabs/P.json", R"({"name": "P", "components": [{"type": "Gone"}]})");
    // Here "on" is the number 1, which is not accepted for a flag. The type is a registered
    // settings type, and that is what brings the file into the check despite its folder.
    Write("looks/Shiny.json", R"({"type": "OtherTuning", "on": 1})");  // a settings asset outside settings/
    Write("looks/Other.json", R"({"type": "NotContent", "x": 1})");    // another module's form: left alone
    // Text that does not parse is reported whatever the folder, since its type cannot be known.
    Write("meshes/Broken.json", "{\"parts\": [}");
    // Without this the cache would still hold the good T.json and P.json from the first run, and
    // the new text on disk would go unread.
    assets.SetRoot(root.string());  // forget what was loaded
    engine::ContentErrors broken;
    EXPECT_FALSE(engine::ContentCheck::Run(assets, broken));
    // The order is part of the test. T.json comes first because building the boot scene reads it,
    // its own error precedes that of the field naming it, and it is not repeated when its folder
    // is reached.
    EXPECT_EQ(broken.lines(), (std::vector<std::string>{
                                  "content/settings/T.json:1:33: Tuning field \"targetFPS\": expected an integer, found \"x\"",
                                  "content/scenes/boot.json:1:76: object \"A\" component \"Everything\" field \"tuning\": "
                                  "asset \"settings/T.json\" has errors",
                                  "content/prefabs/P.json:1:39: object \"P\" field \"components\": no component type "
                                  "\"Gone\" is registered",
                                  "content/looks/Shiny.json:1:31: OtherTuning field \"on\": expected true or false, found 1",
                                  "content/meshes/Broken.json:1:12: malformed JSON: expected a value, found '}'",
                              }));
}

// Entries the walk cannot read are errors, and the walk goes on past them to the broken file
// that sorts after them.
TEST_F(ContentFixture, CheckReportsEveryEntryItCannotReadAndWalksOn) {
    Write("scenes/build.json", R"(["boot"])");
    Write("scenes/boot.json", R"({"objects": []})");
    // The link below needs an existing parent folder, and no Write call has created this one.
    std::filesystem::create_directories(root / "prefabs");
    // The target does not exist, so the folder lists an entry that cannot be opened.
    std::filesystem::create_symlink(root / "nowhere.json", root / "prefabs/A.json");
    // The file holds a single brace, so the end of the file, where a member name was expected, is
    // at column 2.
    Write("zz/Late.json", "{");
    std::vector<std::string> expected{
        "content/prefabs/A.json: cannot read the file",
        "content/zz/Late.json:1:2: malformed JSON: expected a member name in double quotes, found the end of the file",
    };
#ifndef __EMSCRIPTEN__  // (the wasm build's file system, under node or in a browser, has no pipes)
    std::filesystem::create_directories(root / "settings");
    // Opening a pipe for reading normally waits until something opens it for writing, so a check
    // that opened each entry without looking at its kind would hang here.
    ASSERT_EQ(::mkfifo((root / "settings/B.json").c_str(), 0600), 0);
    // The pipe's line goes between the prefab and the late file. The insertion for the locked
    // folder counts on it, as that uses index 2.
    expected.insert(expected.begin() + 1, "content/settings/B.json: cannot read the file: it is a pipe, not a file");
#endif
    // Folder rights do not bind the superuser, so the unreadable folder is tried only without them.
    const bool rightsHold = ::geteuid() != 0;
    if (rightsHold) {
        Write("locked/C.json", "{}");
        // Rights are removed only after the file inside has been written. The folder is then
        // reported as one entry, and C.json gets no line of its own.
        std::filesystem::permissions(root / "locked", std::filesystem::perms::none);
        expected.insert(expected.begin() + 2, "content/locked: cannot read the folder: Permission denied");
    }
    engine::ContentErrors found;
    EXPECT_FALSE(engine::ContentCheck::Run(assets, found));
    // Restored right after the run and before the comparison, so the folder can be entered and
    // emptied again whatever the result.
    if (rightsHold) std::filesystem::permissions(root / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(found.lines(), expected);
}

// A LazyTemplate field: read at once by default (its errors are the naming asset's), built on
// its first Get when the cache defers. A missing file is an error at read time either way; a
// template that does not build fails the running scene when first asked for, once, with its
// own errors and then the field that named it.
TEST_F(ContentLoad, ALazyTemplateIsBuiltOnFirstUseAndAFailureThenEndsTheActiveScene) {
    // Two separate broken templates, one for each half of the test: Bad is tried while templates
    // are built at once, so the deferred half uses Worse, which has not been loaded yet.
    Write("prefabs/Bad.json", "{\"name\": ");
    Write("prefabs/Worse.json", "{\"name\": ");
    Write("settings/Eager.json", R"({"type": "Tuning", "later": "prefabs/Bad.json"})");
    engine::ContentErrors eager;
    std::string problem;
    EXPECT_EQ(assets.Settings("settings/Eager.json", eager, problem), nullptr);
    EXPECT_NE(eager.Text().find("Eager.json:1:29: Tuning field \"later\": asset \"prefabs/Bad.json\" has errors"),
              std::string::npos) << eager.Text();

    // Has to come before the settings below are loaded, because the choice between building at
    // once and deferring takes effect when the field is read.
    assets.SetTemplatesOnFirstUse(true);
    Write("settings/Lazy.json", R"({"type": "Tuning", "later": "prefabs/Coin.json"})");
    Write("settings/Missing.json", R"({"type": "Tuning", "later": "prefabs/None.json"})");
    Write("settings/Broken.json", R"({"type": "Tuning", "later": "prefabs/Worse.json"})");
    const Tuning* lazy = assets.Get<Tuning>("settings/Lazy.json");
    ASSERT_NE(lazy, nullptr);
    // Must be asked before the Get that follows, since that call is what builds the template.
    EXPECT_FALSE(lazy->later.built()) << "read, not built";
    EXPECT_EQ(lazy->later.Get(), assets.GetTemplate("prefabs/Coin.json"));
    EXPECT_TRUE(lazy->later.built());

    engine::ContentErrors missing;
    // Deferring covers only the building. Whether the named file exists is still checked while the
    // settings asset is read, so the asset as a whole fails to load.
    EXPECT_EQ(assets.Settings("settings/Missing.json", missing, problem), nullptr);
    EXPECT_NE(missing.Text().find("Tuning field \"later\": no such asset \"prefabs/None.json\""), std::string::npos)
        << missing.Text();

    Write("scenes/Stage.json", R"({"objects": []})");
    // A scene has to be active here, because the failed template is charged to the running scene
    // and its name appears in the message checked below.
    ASSERT_TRUE(Load("Stage")) << errors.Text();
    int logged = 0;
    // Added after the scene has loaded, so the count covers only what the deferred template
    // causes.
    e.log().AddListener([&](engine::LogLevel level, std::string_view) { logged += level == engine::LogLevel::Error; });
    const Tuning* broken = assets.Get<Tuning>("settings/Broken.json");
    ASSERT_NE(broken, nullptr) << "the template's errors wait for its first use";
    // Reading the settings asset alone must not fail the scene. Only the Get on the next line
    // does.
    EXPECT_TRUE(e.scenes().failedLoad().empty());
    EXPECT_EQ(broken->later.Get(), nullptr);
    const std::string failed = e.scenes().failedLoad();
    // A reverse search limited to position 0 finds the text only at the very start, so this is a
    // test for the prefix.
    EXPECT_EQ(failed.rfind("scene \"Stage\" was not loaded: ", 0), 0u) << failed;
    const size_t own = failed.find("prefabs/Worse.json:1:");
    const size_t field = failed.find("Broken.json:1:29: Tuning field \"later\": asset \"prefabs/Worse.json\" has errors");
    // Both positions are checked before they are compared, as a missing text gives npos, the
    // largest size_t, and could make the comparison pass by accident.
    EXPECT_NE(own, std::string::npos) << failed;
    EXPECT_NE(field, std::string::npos) << failed;
    EXPECT_LT(own, field) << failed;
    EXPECT_EQ(logged, 1);
    // Asking again still gives null, and the unchanged count shows that the failure is remembered
    // and not reported a second time.
    EXPECT_EQ(broken->later.Get(), nullptr);
    EXPECT_EQ(logged, 1) << "reported once";
}

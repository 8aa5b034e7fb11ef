/*
 * Gives loader tests classes to fill and a folder to fill them from. Each content class pairs its
 * members with text keys in a static table returned by Fields(), and enums do the same for their
 * values through EnumNames. The fixture registers the components and settings with the engine's
 * registry and points the asset cache at its own folder. A test writes files first, then either
 * loads a scene and reads its components back, or builds the templates alone and looks at the
 * errors.
 */
#pragma once
// Test types and a fixture for the content loader: a component with a field of every kind, a
// settings asset, a record, and a temporary content folder the tests write small files into.

#include "engine/content/AssetCache.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace contenttest {

// The values have a gap, so a mix-up of position and value shows: Mixed is third in the table but
// stands for 7.
enum class Shade { Light = 0, Dark = 1, Mixed = 7 };
// The unnamed parameter only selects the overload by type; its value is not used. The table is
// written by hand, so a new enumerator needs a row here as well.
inline const engine::EnumTable& EnumNames(Shade) {
    static const engine::EnumTable table{"Shade", {{"Light", 0}, {"Dark", 1}, {"Mixed", 7}}};
    return table;
}

// A plain record, neither component nor settings, so it is not registered; it is reached through
// the fields of classes that hold it.
struct Entry {
    std::string label;
    int32_t count = 0;
    Shade shade = Shade::Light;
    std::vector<float> weights;
    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<Entry>;
        // Built on the first call and shared from then on, so the returned reference stays valid.
        // A member without a row is unknown to the table, and nothing at compile time points that
        // out.
        static const engine::FieldTable table = F::Table({
            F::Member<&Entry::label>("label"),
            F::Member<&Entry::count>("count"),
            F::Member<&Entry::shade>("shade"),
            F::Member<&Entry::weights>("weights"),
        });
        return table;
    }
};

class Tuning : public engine::SettingsAsset {
public:
    // A nested enum names itself through a friend found by argument-dependent lookup.
    enum class Mode { Off = 0, Bar = 1, Step = 2 };
    friend const engine::EnumTable& EnumNames(Mode) {
        static const engine::EnumTable table{"Mode", {{"Off", 0}, {"Bar", 1}, {"Step", 2}}};
        return table;
    }
    Mode mode = Mode::Off;
    // Defaults other than zero and empty let a test tell an untouched field from one that was
    // loaded as 0 or "".
    int32_t targetFPS = 60;
    std::string gameName = "Write Name Here";
    std::vector<Entry> entries;
    engine::Ref<engine::GameObject> level;
    engine::LazyTemplate later;
    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<Tuning>;
        static const engine::FieldTable table = F::Table({
            F::Member<&Tuning::mode>("mode"),
            F::Member<&Tuning::targetFPS>("targetFPS"),
            F::Member<&Tuning::gameName>("gameName"),
            F::Member<&Tuning::entries>("entries"),
            F::Member<&Tuning::level>("level"),
            F::Member<&Tuning::later>("later"),
        });
        return table;
    }
};

class OtherTuning : public engine::SettingsAsset {
public:
    bool on = false;
    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<OtherTuning>;
        static const engine::FieldTable table = F::Table({F::Member<&OtherTuning::on>("on")});
        return table;
    }
};

class Marker : public engine::Component {
public:
    int32_t value = 0;
    // One reference is to an object, the other to a component of this same class, so two markers
    // can point at each other. Naming Marker in its own table works because member function bodies
    // are compiled as if the class were complete.
    engine::Ref<engine::GameObject> buddy;
    engine::Ref<Marker> partner;
    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<Marker>;
        static const engine::FieldTable table = F::Table({
            F::Member<&Marker::value>("value"),
            F::Member<&Marker::buddy>("buddy"),
            F::Member<&Marker::partner>("partner"),
        });
        return table;
    }
};

// Has no Fields() at all but is registered like the rest, so the registry must accept a component
// without a table.
class Plain : public engine::Component {};

// Classes extending content classes: FineDial inherits Dial's fields, Dial those of Tunable,
// a base that does not start the object (so reaching it moves the pointer).
struct Tunable {
    float gain = 1.0f;
    std::string unit;
    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<Tunable>;
        static const engine::FieldTable table = F::Table({
            F::Member<&Tunable::gain>("gain"),
            F::Member<&Tunable::unit>("unit"),
        });
        return table;
    }
};

class Dial : public engine::Component, public Tunable {
public:
    float turn = 0.0f;
    engine::Ref<engine::GameObject> link;
    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<Dial>;
        // Takes the base's Fields function and lists only the members added here. Without that
        // argument gain and unit would be missing from Dial's table.
        static const engine::FieldTable table = F::Table<Tunable>(&Tunable::Fields, {
            F::Member<&Dial::turn>("turn"),
            F::Member<&Dial::link>("link"),
        });
        return table;
    }
};

class FineDial : public Dial {
public:
    int32_t steps = 0;
    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<FineDial>;
        // Names the direct base only; Tunable's fields come along through Dial, which makes five
        // in all: gain, unit, turn, link and steps. Without its own Fields(), FineDial would
        // quietly use Dial's and steps would be left out.
        static const engine::FieldTable table = F::Table<Dial>(&Dial::Fields, {F::Member<&FineDial::steps>("steps")});
        return table;
    }
};

class Everything : public engine::Component {
public:
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    // The glm constructor takes w first, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    glm::vec4 tint{1.0f};
    glm::vec4 glow{1.0f};
    Shade shade = Shade::Light;
    engine::Curve curve;
    engine::Gradient gradient;
    std::vector<int32_t> numbers;
    std::vector<Entry> entries;
    Entry entry;
    // A list of lists, where the inner element is neither a number nor a record, so element
    // handling has to nest.
    std::vector<std::vector<glm::vec3>> paths;
    // These two have the same declared type, so the type alone cannot tell a target from a prefab.
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<Marker> marker;
    engine::Ref<engine::Transform> anchor;
    // Plain pointers that this class does not free; they stay null until something sets them.
    const Tuning* tuning = nullptr;
    OtherTuning* shared = nullptr;  // a game that changes the shared asset holds it non-const
    engine::AssetPath sound;

    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<Everything>;
        // Every member above has a row here. Add a new one in both places, or the loader tests
        // will not cover it.
        static const engine::FieldTable table = F::Table({
            F::Member<&Everything::flag>("flag"),
            F::Member<&Everything::count>("count"),
            F::Member<&Everything::big>("big"),
            F::Member<&Everything::speed>("speed"),
            F::Member<&Everything::label>("label"),
            F::Member<&Everything::size>("size"),
            F::Member<&Everything::offset>("offset"),
            F::Member<&Everything::turn>("turn"),
            F::Member<&Everything::tint>("tint"),
            F::Member<&Everything::glow>("glow"),
            F::Member<&Everything::shade>("shade"),
            F::Member<&Everything::curve>("curve"),
            F::Member<&Everything::gradient>("gradient"),
            F::Member<&Everything::numbers>("numbers"),
            F::Member<&Everything::entries>("entries"),
            F::Member<&Everything::entry>("entry"),
            F::Member<&Everything::paths>("paths"),
            F::Member<&Everything::target>("target"),
            F::Member<&Everything::prefab>("prefab"),
            F::Member<&Everything::marker>("marker"),
            F::Member<&Everything::anchor>("anchor"),
            F::Member<&Everything::tuning>("tuning"),
            F::Member<&Everything::shared>("shared"),
            F::Member<&Everything::sound>("sound"),
        });
        return table;
    }
};

/// An engine with the test types registered and an empty temporary content folder.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() : assets(e.Module<engine::AssetCache>()), source(assets) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep tests apart, even when several processes run at
        // once. Parameterized tests have slashes in their names, which would otherwise turn into
        // nested folders, hence the replacement below.
        std::string folder = "tunnix-content-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                             std::to_string(::getpid());
        std::replace(folder.begin(), folder.end(), '/', '_');
        root = std::filesystem::temp_directory_path() / folder;
        // Clears what an earlier run with the same process id may have left if it died before its
        // destructor. A folder that does not exist is no error.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        auto& registry = e.Module<engine::ContentRegistry>();
        registry.AddComponent<Everything>();
        registry.AddComponent<Marker>();
        registry.AddComponent<Plain>();
        registry.AddComponent<Dial>();
        registry.AddComponent<FineDial>();
        registry.AddSettings<Tuning>();
        registry.AddSettings<OtherTuning>();
        assets.SetRoot(root.string());
        e.log().echoProblems = false;
    }
    // Runs before the members are destroyed, so the files are already gone while the engine shuts
    // down.
    ~ContentFixture() override { std::filesystem::remove_all(root); }

    /// Writes a file at a content path.
    void Write(const std::string& path, const std::string& text) {
        // Pass a relative path: joining an absolute one would drop root and write outside the test
        // folder.
        std::filesystem::path full = root / path;
        std::filesystem::create_directories(full.parent_path());
        // The temporary stream closes at the end of this statement, so a load right after sees the
        // full text. Binary mode keeps line ends as given, and an existing file is replaced.
        std::ofstream(full, std::ios::binary) << text;
    }
    /// Loads scene `name` from its file as the running scene.
    bool Load(const std::string& scene) {
        // Replaces the whole build list, so only this scene is listed afterwards. List and source
        // are both set before LoadNow, which needs them to find the scene.
        e.scenes().SetBuildList({scene});
        e.scenes().SetSource(&source);
        return e.scenes().LoadNow(scene, engine::LoadSceneMode::Single);
    }
    /// The first T on the running scene's root object called `name`, or null.
    template <class T>
    T* On(const char* name) {
        // Needs a loaded scene and looks at root objects only, not their children. The first name
        // match decides: if it has no T the result is null, even if a later object of that name
        // has one. The loop variable hides the folder member of the same name.
        for (auto* root : e.scenes().activeScene()->rootObjects())
            if (root->name == name) return root->GetComponent<T>();
        return nullptr;
    }
    /// Builds scene `name` from its file; the errors land in `errors`.
    bool BuildScene(const std::string& name, std::vector<engine::TemplateObject>& roots) {
        // Goes straight to the source, without setting a build list or loading a scene, so a test
        // can inspect the templates themselves.
        return source.Build(name, roots, errors);
    }

    // Keep this order: members are initialized as declared, assets refers to a module inside e,
    // and source is built on assets.
    engine::Engine e;
    engine::AssetCache& assets;
    engine::ContentSceneSource source;
    engine::ContentErrors errors;
    std::filesystem::path root;
};

}  // namespace contenttest

// Character skins: which type shows, which variant, the labels, the random pick.

#include "DemoFixture.h"

#include "demo/CharacterSkinsSelection.h"
#include "engine/content/AssetCache.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace Vorrel::Demo;
using Labels = std::vector<std::string>;

namespace {

// Builds a small character in code and checks how a CharacterSkinsSelection picks a skin type and
// one of its variants. Type makes one skin root with its looks, Select hands a list of such roots
// and a choice to a new selection tied to the character's HasSkin, and the tests read back active
// flags, labels, the mesh and the animator. When a test changes the selection's fields afterwards,
// it calls SetUpSkins again before it looks at the result.
struct SkinsTest : DemoFixture {
    engine::GameObject& character = engine::GameObject::Create("Character");
    HasSkin& hasSkin = character.AddComponent<HasSkin>();

    // Mesh paths such as "meshes/Humanoid.json" are resolved against this root, so the tests read
    // the meshes in the source tree.
    SkinsTest() { e->Module<engine::AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content"); }

    /// A skin type root with an animator and `meshes` skinned meshes named Look 0, Look 1...
    CharacterSkinsSelection::Skins Type(const std::string& name, int meshes, bool multi) {
        engine::GameObject& root = engine::GameObject::Create(name, &character.transform());
        root.AddComponent<engine::Animator>();
        // Looks are created in index order, so look i is also child i of the root, which LookShown
        // depends on.
        for (int i = 0; i < meshes; ++i)
            engine::GameObject::Create("Look " + std::to_string(i), &root.transform())
                .AddComponent<engine::SkinnedMeshRenderer>();
        CharacterSkinsSelection::Skins s;
        s.parent = &root.transform();
        // With true, each skinned mesh under the root is a variant; with false, the variants are
        // the entries of the `meshes` list, put in turn on one renderer.
        s.hasMultipleSkinnedMeshes = multi;
        return s;
    }
    // Neither index is checked here, so a test can ask for a choice out of range.
    CharacterSkinsSelection& Select(std::vector<CharacterSkinsSelection::Skins> skins, int type, int skin) {
        // Built on an inactive holder so the choice is in place when the selection wakes.
        engine::GameObject& holder = engine::GameObject::Create("Selection", &character.transform());
        holder.SetActive(false);
        auto& sel = holder.AddComponent<CharacterSkinsSelection>();
        sel.player = &hasSkin;
        // The list moves into the component, which is why the tests reach the roots through
        // sel.skins afterwards.
        sel.skins = std::move(skins);
        sel.selectedSkinType = type;
        sel.selectedSkin = skin;
        // Switching the holder on runs the set-up before Select returns: the tests check looks and
        // labels straight away without calling SetUpSkins.
        holder.SetActive(true);
        return sel;
    }
    // Reads the root's own flag, so the answer does not depend on whether the objects above it are
    // active.
    static bool Shown(const CharacterSkinsSelection::Skins& s) { return s.parent->gameObject().activeSelf(); }
    static bool LookShown(const CharacterSkinsSelection::Skins& s, int i) {
        return s.parent->GetChild(size_t(i)).gameObject().activeSelf();
    }
};

}  // namespace

TEST_F(SkinsTest, OnlyTheChosenTypeShowsAndDrivesTheCharacter) {
    auto& sel = Select({Type("Classic", 1, true), Type("Robot", 1, true), Type("Knight", 1, true)}, 1, 0);
    EXPECT_FALSE(Shown(sel.skins[0]));
    EXPECT_TRUE(Shown(sel.skins[1]));
    EXPECT_FALSE(Shown(sel.skins[2]));
    EXPECT_EQ(hasSkin.animator.Get(), sel.skins[1].parent->gameObject().GetComponent<engine::Animator>());
    // The type labels are the names of the root objects, in the order of the skins list.
    sel.SetUpSkinTypesList();
    EXPECT_EQ(sel._characterSkinsTypes, (Labels{"Classic", "Robot", "Knight"}));

    engine::Animator* before = hasSkin.animator.Get();
    // Three types have indices 0 to 2, so 7 matches none of them.
    sel.selectedSkinType = 7;
    sel.SetUpSkins();
    EXPECT_FALSE(Shown(sel.skins[0]) || Shown(sel.skins[1]) || Shown(sel.skins[2])) << "out of range hides every type";
    EXPECT_EQ(hasSkin.animator.Get(), before) << "and keeps the animator";
}

TEST_F(SkinsTest, MultiMeshVariantsShowOneAtATime) {
    // One mesh with 5 selected stays visible, as there is nothing to switch between, while two
    // meshes with 2 selected are both hidden, because 2 is one past the last index.
    struct Case {
        const char* what;
        int meshes;
        int selected;
        Labels labels;
        std::vector<bool> shown;
    } cases[] = {
        {"three looks, the second chosen", 3, 1, {"Look 0", "Look 1", "Look 2"}, {false, true, false}},
        {"a single mesh gets one empty label and stays as it was", 1, 5, {""}, {true}},
        {"out of range hides every look", 2, 2, {"Look 0", "Look 1"}, {false, false}},
    };
    for (const Case& c : cases) {
        // Earlier cases leave their selections on the same character, so the checks look just at
        // the roots of this one.
        auto& sel = Select({Type(c.what, c.meshes, true)}, 0, c.selected);
        EXPECT_EQ(sel._characterSkins, c.labels) << c.what;
        for (int i = 0; i < c.meshes; ++i) EXPECT_EQ(LookShown(sel.skins[0], i), c.shown[size_t(i)]) << c.what << " look " << i;
    }
}

TEST_F(SkinsTest, SingleMeshVariantsSwapTheMeshAndAreLabelledByIndexAndName) {
    auto type = Type("Classic", 1, false);
    type.meshes = {{"meshes/Humanoid.json"}, {"meshes/HumanoidBlocky.json"}};
    auto& sel = Select({type}, 0, 1);
    // A label is the index, a space and the mesh name: entry 1, "meshes/HumanoidBlocky.json",
    // becomes "1 HumanoidBlocky".
    EXPECT_EQ(sel._characterSkins, (Labels{"0 Humanoid", "1 HumanoidBlocky"}));
    auto* renderer = sel.skins[0].parent->gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    // Fatal on failure, because the next line reads through the mesh.
    ASSERT_TRUE(renderer->sharedMesh());
    EXPECT_EQ(renderer->sharedMesh()->name, "HumanoidBlocky");
    // Both looks bind the same bones, so the animator drives either.
    ASSERT_EQ(renderer->bones().size(), 6u);
    for (const auto& bone : renderer->bones()) EXPECT_TRUE(bone);

    sel.selectedSkin = 9;
    sel.SetUpSkins();
    EXPECT_EQ(renderer->sharedMesh()->name, "HumanoidBlocky") << "out of range keeps the current mesh";
}

TEST_F(SkinsTest, RandomSkinDrawsAmongTheLabelsAndZeroWhenThereAreNone) {
    auto type = Type("Classic", 1, false);
    type.meshes = {{"meshes/Humanoid.json"}, {"meshes/HumanoidBlocky.json"}};
    auto& sel = Select({type}, 0, 0);
    sel.gameObject().transform().SetParent(nullptr);
    // SelectRandomSkin looks for the selection on its own object.
    engine::GameObject& o = sel.gameObject();
    // A second HasSkin beside the selection; sel.player still refers to the one on the character.
    auto& own = o.AddComponent<HasSkin>();
    std::vector<int> seen(2, 0);
    // If both labels are equally likely, the chance that one never appears in 64 draws is 2 in
    // 2^64, so the two counts below do not fail by bad luck in practice.
    for (int i = 0; i < 64; ++i) {
        own.SelectRandomSkin();
        // The range checks are fatal because the drawn value indexes `seen` next.
        ASSERT_GE(sel.selectedSkin, 0);
        ASSERT_LT(sel.selectedSkin, 2);
        ++seen[size_t(sel.selectedSkin)];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);

    sel.skins[0].meshes.clear();
    sel.SetUpSkins();  // no variants: empty labels
    own.SelectRandomSkin();
    EXPECT_EQ(sel.selectedSkin, 0);

    hasSkin.SelectRandomSkin();  // no selection on the character object itself
    EXPECT_EQ(LogsMentioning("\"Character\": HasSkin.SelectRandomSkin needs a CharacterSkinsSelection"), 1);
}

TEST_F(SkinsTest, ATypeWithoutParentIsSkippedWithOneError) {
    CharacterSkinsSelection::Skins empty;
    // The entries at 0 and 2 have no parent, and the good one between them is chosen, so the
    // set-up has to get past the first bad entry to show it.
    auto& sel = Select({empty, Type("Classic", 1, true), empty}, 1, 0);
    EXPECT_TRUE(Shown(sel.skins[1]));
    EXPECT_EQ(LogsMentioning("\"Selection\": skins[0] has no parent"), 1);
    EXPECT_EQ(LogsMentioning("skins[2]"), 0) << "one error per selection";
}

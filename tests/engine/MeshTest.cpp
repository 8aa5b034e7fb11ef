// Generated primitives, the JSON mesh format (and its errors), and skinned meshes whose parts
// follow bones.

#include "engine/render/DrawList.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderView.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace engine;

TEST(PrimitiveMesh, SizesAndOutwardUnitNormals) {
    // Plane and quad are flat, so their centre is a point behind the face, which fixes the side
    // they must look to: seen from (0, -1, 0) the plane's normals have to point up, and from (0,
    // 0, 1) the quad's have to point to -z.
    struct Case {
        PrimitiveType type;
        glm::vec3 min, max;
        glm::vec3 centre;  // normals point away from it (closed convex shapes)
        bool convex;
    } cases[] = {
        {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, true},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, true},
        {PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, {0, 0, 0}, true},
        {PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, {0, 0, 0}, true},
        {PrimitiveType::Dome, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.4f, 0.5f}, {0, 0.1f, 0}, true},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, {0, -1, 0}, false},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        const Mesh& full = *PrimitiveMesh::Get(c.type);
        const char* name = PrimitiveMesh::Name(c.type);
        EXPECT_EQ(PrimitiveMesh::FromName(name), c.type);
        // Round shapes' stand-ins fill the same box, coarser the smaller they are drawn.
        std::vector<const Mesh*> shapes{&full};
        for (const MeshLod& lod : full.lods) {
            ASSERT_TRUE(lod.mesh) << name;
            EXPECT_LT(lod.mesh->indices.size(), shapes.back()->indices.size()) << name;
            EXPECT_TRUE(lod.mesh->partClosed(0)) << name << ": closed like the full shape";
            if (shapes.size() > 1) {
                EXPECT_LT(lod.screenHeight, full.lods[shapes.size() - 2].screenHeight) << name;
            }
            shapes.push_back(lod.mesh.get());
        }
        EXPECT_EQ(full.lods.empty(), !c.convex || c.type == PrimitiveType::Cube) << name;
        for (const Mesh* shape : shapes) {
            const Mesh& m = *shape;
            ASSERT_FALSE(m.indices.empty()) << name;
            EXPECT_EQ(m.indices.size() % 3, 0u) << name;
            glm::vec3 lo(1e9f), hi(-1e9f);
            int inward = 0;
            for (const MeshVertex& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
                inward += glm::dot(v.normal, v.position - c.centre) < -1e-4f;
            }
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << name << " axis " << a;
                EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << name << " axis " << a;
            }
            EXPECT_EQ(inward, 0) << name << ": a normal points inwards";
            for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
        }
    }
    // Surface areas against the closed forms catch folded or missing rings (a fold once made
    // capsules look like drops while every vertex still lay on the right surface).
    const float pi = 3.14159265f;
    struct Area {
        PrimitiveType type;
        float area;
    } areas[] = {
        {PrimitiveType::Cube, 6.0f},
        {PrimitiveType::Sphere, pi},                              // 4 pi r^2, r = 0.5
        {PrimitiveType::Capsule, pi + 2.0f * pi * 0.5f * 1.0f},   // sphere + side of the 1-long middle
        {PrimitiveType::Cylinder, 2.0f * pi * 0.5f * 2.0f + 2.0f * pi * 0.25f},
        {PrimitiveType::Plane, 100.0f},
        {PrimitiveType::Quad, 1.0f},
    };
    for (const Area& a : areas) {
        const Mesh& m = *PrimitiveMesh::Get(a.type);
        float area = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            glm::vec3 p0 = m.vertices[m.indices[i]].position, p1 = m.vertices[m.indices[i + 1]].position,
                      p2 = m.vertices[m.indices[i + 2]].position;
            // Half the length of the cross product of two edges is the triangle's area, whichever
            // way it is wound, so a fold adds area instead of cancelling out.
            area += 0.5f * glm::length(glm::cross(p1 - p0, p2 - p0));
        }
        // Flat facets between points on a curved surface cover slightly less than the surface, so
        // 2% is allowed: about 0.063 for the sphere's 3.14.
        EXPECT_NEAR(area, a.area, a.area * 0.02f) << PrimitiveMesh::Name(a.type);
    }
}

TEST(PrimitiveMesh, StandInsAreFineEnoughForTheSizeTheyTakeOverAt) {
    // A stand-in takes over below a share s of the screen's height: on a 2,400-pixel screen its
    // bounding sphere's radius is then s * 1200 pixels, and an arc of that radius cut into
    // chords of angle `step` strays by r (1 - cos(step / 2)). Kept to a pixel, that bounds how far
    // the normal turns along each ring and row: the two shorter edges of every triangle (the
    // third is a quad's diagonal). A row too few in an arc, or too few sides, breaks it by far.
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Dome}) {
        const Mesh& full = *PrimitiveMesh::Get(type);
        ASSERT_FALSE(full.lods.empty()) << PrimitiveMesh::Name(type);
        for (const MeshLod& lod : full.lods) {
            const float radiusPixels = lod.screenHeight * 1200.0f;
            const float allowed = 2.0f * std::acos(1.0f - 1.0f / radiusPixels);
            float widest = 0.0f;
            const Mesh& m = *lod.mesh;
            for (size_t t = 0; t + 3 <= m.indices.size(); t += 3) {
                float turns[3];
                for (int k = 0; k < 3; ++k) {
                    const glm::vec3 a = m.vertices[m.indices[t + k]].normal;
                    const glm::vec3 b = m.vertices[m.indices[t + (k + 1) % 3]].normal;
                    // Rounding can push the dot product of two equal unit normals just past 1,
                    // where acos gives NaN; the clamp keeps it in range.
                    turns[k] = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
                }
                // After sorting, turns[1] is the larger of the two small turns, and turns[2], the
                // diagonal that crosses both a ring and a row, is left out.
                std::sort(turns, turns + 3);
                widest = std::max(widest, turns[1]);
            }
            // The bubble's flattened dome turns its normal faster near the rim than its rows'
            // even angles, hence the margin.
            EXPECT_LE(widest, allowed * 1.25f) << PrimitiveMesh::Name(type) << " below " << lod.screenHeight;
        }
    }
}

// A part counts as closed when its edges pair up by position, not by vertex index, and its
// triangles face outwards. The failing cases break one of these at a time.
TEST(Mesh, ClosedPartsAreFoundByTheirWeldedEdgesAndFollowEdits) {
    auto cube = [] { return Mesh(*PrimitiveMesh::Get(PrimitiveType::Cube)); };
    Mesh open = cube();
    open.indices.resize(open.indices.size() - 6);  // one face gone
    Mesh insideOut = cube();
    // Swapping two corners of every triangle reverses its winding while each edge still has its
    // partner, so only the facing direction can tell this box from the good one.
    for (size_t i = 0; i < insideOut.indices.size(); i += 3) std::swap(insideOut.indices[i + 1], insideOut.indices[i + 2]);
    Mesh flap = cube();  // a closed box, and a loose card as a second part
    const Mesh& card = *PrimitiveMesh::Get(PrimitiveType::Quad);
    // The order matters: part(0) is read before the list is replaced, and indices.size() before
    // the card's indices are appended, so Flap starts at index 36, right after the cube's
    // triangles.
    flap.parts = {flap.part(0), {"Flap", uint32_t(flap.indices.size()), uint32_t(card.indices.size()), {0, 2, 0}}};
    const uint32_t base = uint32_t(flap.vertices.size());
    flap.vertices.insert(flap.vertices.end(), card.vertices.begin(), card.vertices.end());
    for (uint32_t i : card.indices) flap.indices.push_back(base + i);
    flap.MarkChanged();
    struct Case {
        const char* name;
        const Mesh& mesh;
        std::vector<bool> closed;  // per part
    } cases[] = {
        {"cube: faces with their own corners weld", *PrimitiveMesh::Get(PrimitiveType::Cube), {true}},
        {"sphere: poles and seam weld", *PrimitiveMesh::Get(PrimitiveType::Sphere), {true}},
        {"capsule", *PrimitiveMesh::Get(PrimitiveType::Capsule), {true}},
        {"cylinder: both caps wound outwards", *PrimitiveMesh::Get(PrimitiveType::Cylinder), {true}},
        {"dome: cap and base", *PrimitiveMesh::Get(PrimitiveType::Dome), {true}},
        {"plane: a card", *PrimitiveMesh::Get(PrimitiveType::Plane), {false}},
        {"quad: a card", *PrimitiveMesh::Get(PrimitiveType::Quad), {false}},
        {"cube with a face missing", open, {false}},
        {"cube wound inside out", insideOut, {false}},
        {"parts apart: a box and a card", flap, {true, false}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.mesh.partCount(), c.closed.size()) << c.name;
        for (size_t i = 0; i < c.closed.size(); ++i) EXPECT_EQ(c.mesh.partClosed(i), c.closed[i]) << c.name << " part " << i;
    }
    // A stand-in is taken below its threshold, the coarsest that applies, and never when its
    // parts differ from the mesh's (materials and pivots would land on the wrong triangles).
    Mesh withLods = cube();
    auto coarse = std::make_shared<Mesh>(cube()), coarser = std::make_shared<Mesh>(cube());
    withLods.lods = {{coarse, 0.1f}, {std::make_shared<Mesh>(flap), 0.05f}, {coarser, 0.02f}};
    const struct {
        float screenHeight;
        const Mesh* drawn;
    } picks[] = {{1.0f, &withLods}, {0.1f, &withLods}, {0.09f, coarse.get()}, {0.04f, coarse.get()},
                 {0.01f, coarser.get()}};
    for (const auto& p : picks) EXPECT_EQ(&withLods.ForScreenHeight(p.screenHeight), p.drawn) << p.screenHeight;
    EXPECT_TRUE(Mesh(withLods).lods.empty()) << "a copy, made to be edited, has no stand-ins";

    Mesh edited = cube();
    // Asking once before the edit matters: it gives the mesh an answer that would be out of date
    // after a triangle is removed.
    ASSERT_TRUE(edited.partClosed(0));
    edited.indices.resize(edited.indices.size() - 3);
    edited.MarkChanged();
    EXPECT_FALSE(edited.partClosed(0)) << "worked out again after an edit";
}

// Depth geometry keeps one position per distinct place, with an index list that runs parallel to
// the mesh's own, so a part's firstIndex and indexCount select the same triangles in both.
TEST(Mesh, DepthGeometryWeldsCornersAndKeepsEveryTriangle) {
    Mesh edited(*PrimitiveMesh::Get(PrimitiveType::Cube));
    struct Case {
        const char* name;
        const Mesh& mesh;
        size_t corners;  // distinct positions
    } cases[] = {
        {"cube: 24 corners at 8 places", *PrimitiveMesh::Get(PrimitiveType::Cube), 8},
        {"quad", *PrimitiveMesh::Get(PrimitiveType::Quad), 4},
        {"cylinder: caps share the side's rims", *PrimitiveMesh::Get(PrimitiveType::Cylinder), 0},
        {"an edited cube", edited, 8},
    };
    // The first pass makes every mesh build its geometry, so the second can show that MarkChanged
    // has it rebuilt. The cases hold the meshes by reference and so see the edit.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {  // moving a corner apart makes it a place of its own
            // Three of the cube's 24 vertices share each corner. Moving only vertex 0 leaves two
            // at the old place and adds a new one: 8 + 1 = 9.
            edited.vertices[0].position += glm::vec3(0.25f);
            edited.MarkChanged();
            cases[3].corners = 9;
        }
        for (const Case& c : cases) {
            const Mesh::DepthGeometry& d = c.mesh.depthGeometry();
            ASSERT_EQ(d.indices.size(), c.mesh.indices.size()) << c.name << ": part ranges stay valid";
            for (size_t i = 0; i < d.indices.size(); ++i)
                ASSERT_EQ(d.positions[d.indices[i]], c.mesh.vertices[c.mesh.indices[i]].position) << c.name << " index " << i;
            if (c.corners) EXPECT_EQ(d.positions.size(), c.corners) << c.name;
            else EXPECT_LT(d.positions.size(), c.mesh.vertices.size()) << c.name;
        }
    }
}

TEST(MeshFile, PartsPivotsParentsShapesAndTriangles) {
    std::string error;
    MeshPtr m = MeshFile::Parse(R"({
      "name": "Thing",
      "parts": [
        { "name": "Body", "pivot": [0, 1, 0], "color": [1, 0, 0],
          "shapes": [ { "primitive": "Cube", "position": [0, 0.5, 0], "scale": [2, 1, 1] } ] },
        { "name": "Flag", "parent": "Body", "pivot": [0, 2, 0],
          "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2], "color": [0, 0, 1, 0.5] }
      ]})", "thing.json", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->name, "Thing");
    ASSERT_EQ(m->parts.size(), 2u);
    EXPECT_EQ(m->parts[0].name, "Body");
    EXPECT_EQ(m->parts[0].pivot, glm::vec3(0, 1, 0));
    // Parents are stored as indices into parts, with -1 for none. The parser refuses a parent that
    // is not listed earlier, so a parent's index is smaller than its child's.
    EXPECT_EQ(m->parts[0].parent, -1);
    EXPECT_EQ(m->parts[1].parent, 0);
    EXPECT_EQ(m->parts[0].indexCount, 36u);
    EXPECT_EQ(m->parts[1].firstIndex, 36u);
    EXPECT_EQ(m->parts[1].indexCount, 3u);
    // The cube shape is scaled and moved inside its part; colours tint the vertices.
    glm::vec3 hi(-1e9f);
    for (uint32_t i = 0; i < 36; ++i) hi = glm::max(hi, m->vertices[m->indices[i]].position);
    // Half of the scaled width 2 gives x = 1, and y is 0.5 * 1 + 0.5 = 1. The part's pivot at y =
    // 1 is not added, so vertices are stored relative to it.
    EXPECT_NEAR(hi.x, 1.0f, 1e-5f);
    EXPECT_NEAR(hi.y, 1.0f, 1e-5f);
    EXPECT_EQ(m->vertices[m->indices[0]].color, Mesh::PackColor(1, 0, 0));
    const MeshVertex& flag = m->vertices[m->indices[36]];
    EXPECT_EQ(flag.color, Mesh::PackColor(0, 0, 1, 0.5f));
    EXPECT_NEAR(std::abs(flag.normal.z), 1.0f, 1e-5f) << "flat normal made for a triangle without normals";
}

// Errors carry the file, line and column of the offending value, then the part and field where
// there is one. The whole text is compared, so a change of wording or column breaks the case. The
// pivot with 1e39 is refused because the number is too large for a float, whose limit is about
// 3.4e38.
TEST(MeshFile, ErrorsNameTheFilePartAndField) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{ nope", "m.json:1:3: malformed JSON: expected a member name in double quotes, found 'n'"},
        // Values of the wrong type and deep nesting are errors, not aborts.
        {R"({"name": 7, "parts": [{"name": "A", "shapes": [{"primitive": "Cube"}]}]})",
         "m.json:1:10: field \"name\": expected a string, found 7"},
        {R"({"parts": [{"name": 7}]})", "m.json:1:21: part \"\", field \"name\": every part needs a name (bones are found by it)"},
        {R"({"parts": [{"name": "A", "vertices": [[0, 0, "z"]], "triangles": []}]})",
         "m.json:1:39: part \"A\", field \"vertices\": entry 0 is not [x, y, z]"},
        {R"({"parts": [{"name": "A", "pivot": [0, 1e39, 0], "shapes": [{"primitive": "Cube"}]}]})",
         "m.json:1:35: part \"A\", field \"pivot\": expected [x, y, z] numbers"},
        {R"({"parts": [{"name": "A", "vertices": [[0,0,0]], "triangles": [0, 0, -1]}]})",
         "m.json:1:69: part \"A\", field \"triangles\": index -1 is not a vertex of this part"},
        {R"({"parts": []})", "m.json:1:11: expected an object with a non-empty \"parts\" list"},
        {R"({"parts": [{"pivot": [0, 0, 0]}]})", "m.json:1:12: part \"\", field \"name\": every part needs a name (bones are found by it)"},
        {R"({"parts": [{"name": "A", "shapes": [{"primitive": "Teapot"}]}]})",
         "m.json:1:51: part \"A\", field \"shapes.primitive\": expected one of Cube, Sphere, Capsule, Cylinder, Plane, Quad, Dome"},
        {R"({"parts": [{"name": "A", "parent": "B", "shapes": [{"primitive": "Cube"}]}]})",
         "m.json:1:36: part \"A\", field \"parent\": must name a part listed before this one"},
        {R"({"parts": [{"name": "A", "pivot": [0, 0], "shapes": [{"primitive": "Cube"}]}]})",
         "m.json:1:35: part \"A\", field \"pivot\": expected [x, y, z] numbers"},
        {R"({"parts": [{"name": "A", "vertices": [[0,0,0]], "triangles": [0, 0, 3]}]})",
         "m.json:1:69: part \"A\", field \"triangles\": index 3 is not a vertex of this part"},
        {R"({"parts": [{"name": "A"}]})", "m.json:1:12: part \"A\", field \"shapes\": the part has neither shapes nor triangles"},
        {R"({"parts": [{"name": "A", "shapes": [{"primitive": "Cube"}]}, {"name": "A", "shapes": [{"primitive": "Cube"}]}]})",
         "m.json:1:71: part \"A\", field \"name\": two parts have this name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(MeshFile::Parse(c.text, "m.json", error), nullptr) << c.message;
        EXPECT_EQ(error, c.message);
    }
    // A vertex nested a million levels deep stops at the reader's depth limit.
    std::string deep = R"({"parts": [{"name": "A", "vertices": )" + std::string(1000000, '[');
    std::string error;
    EXPECT_EQ(MeshFile::Parse(deep, "m.json", error), nullptr);
    // The vertices list opens at column 38 as the fourth level, inside an object, a list and an
    // object, so level 129, the first past the limit, is at column 163.
    EXPECT_EQ(error, "m.json:1:163: malformed JSON: values nest deeper than 128 levels");
}

// Load, unlike Parse, has no error argument: it logs the problem and returns the shared
// placeholder in place of null, so in both failures here the caller still gets a mesh it can draw.
TEST(MeshFile, AMissingFileIsLoggedAndDrawnAsAMagentaPlaceholder) {
    Engine e;
    e.log().echoProblems = false;
    std::vector<std::string> errors;
    e.log().AddListener([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Error) errors.emplace_back(t);
    });
    TempDir dir;
    MeshPtr missing = MeshFile::Load(dir / "Hero.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Hero.json"), std::string::npos) << errors[0];
    EXPECT_EQ(missing, MeshFile::Placeholder());
    // This file exists and is valid JSON, yet its part has no geometry, so it reaches the
    // placeholder through the parser's error instead of a failed read.
    dir.Write("Broken.json", R"({"parts": [{"name": "A"}]})");
    EXPECT_EQ(MeshFile::Load(dir / "Broken.json"), MeshFile::Placeholder());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("Broken.json:1:12: part \"A\""), std::string::npos) << errors[1];

    GameObject& o = GameObject::Create("Hero");
    o.AddComponent<MeshRenderer>(missing, Material::Create("skin", {0, 1, 0, 1}));
    const DrawList& list = e.Module<RenderSystem>().BuildDrawList(RenderView{});
    ASSERT_EQ(list.drawCalls(), 1u);
    EXPECT_EQ(list.batches()[0]->instances[0].color, glm::vec4(1, 0, 1, 1)) << "magenta whatever the material";
    EXPECT_EQ(list.batches()[0]->shader, ShaderKind::Unlit);
}

TEST(SkinnedMeshRenderer, PartsFollowBonesMadeInThePartTree) {
    Engine e;
    std::string error;
    auto parse = [&](const char* text) {
        MeshPtr m = MeshFile::Parse(text, "skin.json", error);
        // EXPECT, because googletest's ASSERT macros return without a value and cannot be used in
        // a lambda that returns one.
        EXPECT_TRUE(m) << error;
        return m;
    };
    MeshPtr body = parse(R"({"parts": [
        {"name": "Body", "pivot": [0, 1, 0], "shapes": [{"primitive": "Cube"}]},
        {"name": "ArmL", "parent": "Body", "pivot": [-0.5, 1.5, 0], "shapes": [{"primitive": "Cube"}]}]})");
    GameObject& man = GameObject::Create("Man");
    man.transform().SetPosition({10, 0, 0});
    auto& skin = man.AddComponent<SkinnedMeshRenderer>(body);
    ASSERT_EQ(skin.bones().size(), 2u);
    Transform* bodyBone = skin.bones()[0].Get();
    Transform* arm = skin.bones()[1].Get();
    ASSERT_TRUE(bodyBone && arm);
    EXPECT_EQ(arm->parent(), bodyBone) << "bones follow the part tree";
    // Pivots in the file are measured from the mesh's origin, so the arm's local position is
    // (-0.5, 1.5, 0) - (0, 1, 0).
    EXPECT_EQ(arm->localPosition(), glm::vec3(-0.5f, 0.5f, 0)) << "placed at the pivot, relative to the parent part";

    // Draws this renderer alone into a new list and reads the translation, the fourth column, of
    // each batch's first matrix. This relies on each part getting a batch of its own, in part
    // order; the size check below guards the first half of that.
    auto partPositions = [&] {
        DrawList list;
        list.Begin({}, {0, 0, 1});
        skin.Collect(list, RenderView{});
        list.Finish();
        std::vector<glm::vec3> out;
        for (const DrawBatch* b : list.batches()) out.push_back(glm::vec3(b->instances[0].model[3]));
        return out;
    };
    auto before = partPositions();
    ASSERT_EQ(before.size(), 2u);
    // The renderer's x of 10 plus the arm's -0.5, and the body bone's y of 1 plus the arm's 0.5.
    EXPECT_EQ(before[1], glm::vec3(9.5f, 1.5f, 0));
    bodyBone->SetLocalPosition({0, 2, 0});  // an animator lifting the body carries the arm
    auto after = partPositions();
    EXPECT_EQ(after[0], glm::vec3(10, 2, 0));
    EXPECT_EQ(after[1], glm::vec3(9.5f, 2.5f, 0));

    // A skin swap rebinds by name: existing bones are kept, new names get bones.
    MeshPtr armor = parse(R"({"parts": [
        {"name": "Body", "pivot": [0, 1, 0], "shapes": [{"primitive": "Sphere"}]},
        {"name": "Cape", "parent": "Body", "pivot": [0, 1.2, -0.3], "shapes": [{"primitive": "Quad"}]}]})");
    skin.SetSharedMesh(armor);
    EXPECT_EQ(skin.sharedMesh(), armor);
    ASSERT_EQ(skin.bones().size(), 2u);
    // The same Transform as before the swap, so whatever animates it goes on moving the body.
    EXPECT_EQ(skin.bones()[0].Get(), bodyBone);
    ASSERT_TRUE(skin.bones()[1]);
    EXPECT_EQ(skin.bones()[1]->gameObject().name, "Cape");

    // Without bone creation, unbound parts sit at their pivots under the renderer.
    GameObject& statue = GameObject::Create("Statue");
    statue.transform().SetPosition({0, 0, 5});
    auto& fixed = statue.AddComponent<SkinnedMeshRenderer>();
    // Has to be set before the mesh: assigning a mesh is what creates the bones, as the swap above
    // shows for Cape.
    fixed.createMissingBones = false;
    fixed.SetSharedMesh(body);
    // ArmL still has its entry in the list, but an empty one, so code that reads bones() must
    // expect unbound parts.
    EXPECT_FALSE(fixed.bones()[1]);
    EXPECT_EQ(statue.transform().childCount(), 0u);
}

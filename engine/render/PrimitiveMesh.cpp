#include "engine/render/PrimitiveMesh.h"

#include "engine/base/EnumTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// How finely a round shape is cut: `segments` around the y axis, `rows` per quarter arc of a
// rounded end.
struct Detail {
    int segments;
    int rows;
};
// Round shapes far off are drawn coarser: a polygon of n sides strays from its circle by
// 1 - cos(pi / n) of the radius, and each stand-in takes over where that, for the bounding
// sphere's radius, is at most a pixel on the tallest screen played on.
constexpr float kLodErrorPixels = 1.0f;
constexpr float kLodScreenPixels = 2400.0f;
constexpr std::array<Detail, 2> kStandIns = {Detail{12, 3}, Detail{8, 2}};
constexpr std::array<const char*, 7> kNames = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Dome"};

void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    uint32_t base = uint32_t(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

Mesh Cube() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

// Revolves a profile of (radius, y) points with (radial, y) normals about the y axis.
void Revolve(Mesh& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments) {
    const uint32_t base = uint32_t(m.vertices.size());
    const uint32_t rows = uint32_t(profile.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * float(s) / float(segments);
        float c = std::cos(a), sn = std::sin(a);
        for (uint32_t r = 0; r < rows; ++r) {
            glm::vec3 p{profile[r].x * c, profile[r].y, profile[r].x * sn};
            glm::vec3 n = glm::normalize(glm::vec3{normals[r].x * c, normals[r].y, normals[r].x * sn});
            m.vertices.push_back({p, n});
        }
    }
    for (int s = 0; s < segments; ++s)
        for (uint32_t r = 0; r + 1 < rows; ++r) {
            uint32_t i0 = base + uint32_t(s) * rows + r, i1 = i0 + rows;
            for (uint32_t i : {i0, i0 + 1, i1 + 1, i0, i1 + 1, i1}) m.indices.push_back(i);
        }
}

// A flat disc at height y facing `ny` (+1 up, -1 down), counter-clockwise seen from that side.
void Disc(Mesh& m, float radius, float y, float ny, int segments) {
    const uint32_t centre = uint32_t(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * float(s) / float(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0}});
    }
    // The angle turns from +x towards +z, which is clockwise seen from above.
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        for (uint32_t i : {centre, ny > 0.0f ? b : a, ny > 0.0f ? a : b}) m.indices.push_back(i);
    }
}

// A quarter arc from the equator (a = 0) to the pole, as profile rows; `sign` picks the hemisphere.
void Arc(std::vector<glm::vec2>& p, std::vector<glm::vec2>& n, float r, float yCentre, float yRadius, float sign,
         int rows, bool reverse) {
    std::vector<glm::vec2> pp, nn;
    for (int i = 0; i <= rows; ++i) {
        float a = 0.5f * kPi * float(i) / float(rows);
        pp.push_back({r * std::cos(a), yCentre + sign * yRadius * std::sin(a)});
        nn.push_back({std::cos(a) / r, sign * std::sin(a) / yRadius});
    }
    if (reverse) {
        std::reverse(pp.begin(), pp.end());
        std::reverse(nn.begin(), nn.end());
    }
    p.insert(p.end(), pp.begin(), pp.end());
    n.insert(n.end(), nn.begin(), nn.end());
}

Mesh Sphere(Detail d) {
    Mesh m;
    std::vector<glm::vec2> p, n;
    Arc(p, n, 0.5f, 0.0f, 0.5f, -1.0f, d.rows, true);
    Arc(p, n, 0.5f, 0.0f, 0.5f, 1.0f, d.rows, false);
    Revolve(m, p, n, d.segments);
    return m;
}

Mesh Capsule(Detail d) {
    Mesh m;
    std::vector<glm::vec2> p, n;
    Arc(p, n, 0.5f, -0.5f, 0.5f, -1.0f, d.rows, true);
    Arc(p, n, 0.5f, 0.5f, 0.5f, 1.0f, d.rows, false);
    Revolve(m, p, n, d.segments);
    return m;
}

Mesh Cylinder(Detail d) {
    Mesh m;
    Revolve(m, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}}, d.segments);
    Disc(m, 0.5f, 1.0f, 1.0f, d.segments);
    Disc(m, 0.5f, -1.0f, -1.0f, d.segments);
    return m;
}

Mesh Plane() {
    Mesh m;
    AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return m;
}

Mesh Quad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return m;
}

Mesh Dome(Detail d) {
    Mesh m;
    std::vector<glm::vec2> p, n;
    Arc(p, n, 0.5f, 0.0f, 0.4f, 1.0f, d.rows, false);
    Revolve(m, p, n, d.segments);
    Disc(m, 0.5f, 0.0f, -1.0f, d.segments);
    return m;
}

// The whole shapes' cuts. A capsule's ends are halves of a small sphere beside its length;
// domes, which games scatter by the thousand as small props, take fewer cuts, which smooth normals
// hide at their size.
Detail FullDetail(PrimitiveType type) {
    if (type == PrimitiveType::Capsule) return {24, 6};
    if (type == PrimitiveType::Dome) return {20, 5};
    return {24, 8};
}

bool IsRound(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder ||
           type == PrimitiveType::Dome;
}

Mesh MakeShape(PrimitiveType type, Detail d) {
    switch (type) {
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Sphere: return Sphere(d);
        case PrimitiveType::Capsule: return Capsule(d);
        case PrimitiveType::Cylinder: return Cylinder(d);
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
        case PrimitiveType::Dome: return Dome(d);
        case PrimitiveType::None: break;
    }
    return Cube();
}

std::shared_ptr<Mesh> MakeShared(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>(PrimitiveMesh::Make(type));
    if (!IsRound(type)) return mesh;
    for (const Detail d : kStandIns) {
        auto lod = std::make_shared<Mesh>(MakeShape(type, d));
        lod->name = mesh->name;
        const float straying = 1.0f - std::cos(kPi / float(d.segments));
        mesh->lods.push_back({std::move(lod), 2.0f * kLodErrorPixels / (straying * kLodScreenPixels)});
    }
    return mesh;
}

}  // namespace

Mesh PrimitiveMesh::Make(PrimitiveType type) {
    Mesh m = MakeShape(type, FullDetail(type));
    m.name = Name(type);
    return m;
}

const EnumTable& EnumNames(PrimitiveType) {
    static const EnumTable table{"PrimitiveType",
                                 {{"Cube", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4},
                                  {"Quad", 5}, {"Dome", 6}, {"None", 7}}};
    return table;
}

const MeshPtr& PrimitiveMesh::Get(PrimitiveType type) {
    static const MeshPtr none;
    if (type == PrimitiveType::None) return none;
    static std::array<MeshPtr, kNames.size()> made;
    MeshPtr& slot = made[size_t(type)];
    if (!slot) slot = MakeShared(type);
    return slot;
}

std::optional<PrimitiveType> PrimitiveMesh::FromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return PrimitiveType(i);
    return std::nullopt;
}

const char* PrimitiveMesh::Name(PrimitiveType type) {
    return type == PrimitiveType::None ? "None" : kNames[size_t(type)];
}

std::string PrimitiveMesh::NameList() {
    std::string list;
    for (const char* name : kNames) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

}  // namespace engine

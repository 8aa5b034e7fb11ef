/*
 * Turns JSON text into one Mesh whose parts share a single vertex list and a single index list.
 * Load asks the engine's cache, then reads the file and hands the text to Parse, which runs
 * AddPart on the entries in file order; AddPart appends geometry through AddShape and AddTriangles
 * and records the index range they filled. One Context travels down these calls: the first failure
 * writes the error text, and a false return unwinds to Parse, which drops the half-built mesh.
 */
#include "engine/render/MeshFile.h"

#include "engine/content/AssetCache.h"
#include "engine/base/JsonReader.h"
#include "engine/platform/Log.h"
#include "engine/base/SmallFile.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <optional>

namespace engine {

namespace {

// Errors read "FILE:LINE:COLUMN: part "P", field "F": what", pointing at the value at fault.
struct Context {
    const std::string& source;
    std::string& error;
    std::string part;
    // Always returns false, so a reader can report and give up in one return statement. Line and
    // column are left out when the value carries no position.
    bool Fail(const JsonValue& at, const std::string& field, const std::string& what) {
        error = source;
        if (at.pos.line > 0) error += ":" + std::to_string(at.pos.line) + ":" + std::to_string(at.pos.column);
        error += ": part \"" + part + "\", field \"" + field + "\": " + what;
        return false;
    }
};

// The range test runs on the double, since converting one beyond the float range is undefined:
// 1e39 is refused, 3e38 passes.
bool FloatOf(const JsonValue& v, float& out) {
    if (!v.isNumber() || std::fabs(v.number()) > double(std::numeric_limits<float>::max())) return false;
    out = float(v.number());
    return true;
}

bool ReadVecValue(const JsonValue& v, glm::vec3& out) {
    if (!v.isArray() || v.items().size() != 3) return false;
    glm::vec3 r;
    for (int i = 0; i < 3; ++i)
        if (!FloatOf(v.items()[size_t(i)], r[i])) return false;
    out = r;
    return true;
}

// A missing field counts as success and leaves out alone, so the caller's initial value is the
// default; only a present but malformed one fails.
bool ReadVec(Context& c, const JsonValue& obj, const char* field, glm::vec3& out) {
    const JsonValue* v = obj.Find(field);
    if (!v) return true;
    if (!ReadVecValue(*v, out)) return c.Fail(*v, field, "expected [x, y, z] numbers");
    return true;
}

bool ReadColor(Context& c, const JsonValue& obj, uint32_t& out) {
    const JsonValue* v = obj.Find("color");
    if (!v) return true;
    if (!v->isArray() || v->items().size() < 3 || v->items().size() > 4)
        return c.Fail(*v, "color", "expected [r, g, b] or [r, g, b, a] in 0..1");
    // Alpha starts at 1, so [1, 0, 0] packs the same as [1, 0, 0, 1].
    float rgba[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v->items().size(); ++i)
        if (!FloatOf(v->items()[i], rgba[i])) return c.Fail(v->items()[i], "color", "expected numbers in 0..1");
    out = Mesh::PackColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

// color arrives by value as the part's colour; a colour on the shape replaces it for this shape
// only.
bool AddShape(Context& c, const JsonValue& shape, Mesh& into, uint32_t color) {
    if (!shape.isObject()) return c.Fail(shape, "shapes", "each shape must be an object");
    const JsonValue* prim = shape.Find("primitive");
    std::optional<PrimitiveType> type;
    if (!prim || !prim->isString() || !(type = PrimitiveMesh::FromName(prim->string())))
        return c.Fail(prim ? *prim : shape, "shapes.primitive",
                      "expected one of " + PrimitiveMesh::NameList());
    glm::vec3 pos(0.0f), euler(0.0f), scale(1.0f);
    if (!ReadVec(c, shape, "position", pos) || !ReadVec(c, shape, "rotation", euler) ||
        !ReadVec(c, shape, "scale", scale) || !ReadColor(c, shape, color))
        return false;
    // Applied right to left: scale, rotate, move. With position [0, 1, 0], no rotation and scale
    // [2, 2, 2], the point (0.5, 0, 0) goes to (1, 0, 0) and then (1, 1, 0).
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(Transform::EulerToQuat(euler)) *
                        glm::scale(glm::mat4(1.0f), scale);
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale [2, 1, 1]
    // the direction (1, 1, 0) becomes (0.5, 1, 0), not (2, 1, 0).
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    const Mesh& src = *PrimitiveMesh::Get(*type);
    // Taken before the vertices are appended, because the primitive's indices count from 0: with
    // 24 vertices already in the mesh, its index 3 becomes 27.
    const uint32_t base = uint32_t(into.vertices.size());
    for (const MeshVertex& v : src.vertices)
        into.vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(n * v.normal), color});
    for (uint32_t i : src.indices) into.indices.push_back(base + i);
    return true;
}

// The caller must have found "vertices" already, since the result of Find is dereferenced
// unchecked. Indices in the file count from this part's own vertex list, even when shapes came
// before it.
bool AddTriangles(Context& c, const JsonValue& part, Mesh& into, uint32_t color) {
    const JsonValue& verts = *part.Find("vertices");
    const JsonValue* tris = part.Find("triangles");
    if (!verts.isArray()) return c.Fail(verts, "vertices", "expected a list of [x, y, z]");
    if (!tris || !tris->isArray() || tris->items().size() % 3 != 0)
        return c.Fail(tris ? *tris : part, "triangles", "expected a list of vertex indices, three per triangle");
    const size_t count = verts.items().size();
    const uint32_t base = uint32_t(into.vertices.size());
    for (size_t i = 0; i < count; ++i) {
        glm::vec3 p;
        if (!ReadVecValue(verts.items()[i], p))
            return c.Fail(verts.items()[i], "vertices", "entry " + std::to_string(i) + " is not [x, y, z]");
        into.vertices.push_back({p, glm::vec3(0.0f), color});
    }
    for (const JsonValue& t : tris->items()) {
        if (!t.isInteger() || t.integer() < 0 || uint64_t(t.integer()) >= count)
            return c.Fail(t, "triangles", "index " + t.Describe() + " is not a vertex of this part");
        into.indices.push_back(base + uint32_t(t.integer()));
    }
    if (const JsonValue* normals = part.Find("normals")) {
        if (!normals->isArray() || normals->items().size() != count)
            return c.Fail(*normals, "normals", "expected one [x, y, z] per vertex");
        for (size_t i = 0; i < count; ++i) {
            glm::vec3 n;
            if (!ReadVecValue(normals->items()[i], n))
                return c.Fail(normals->items()[i], "normals", "entry " + std::to_string(i) + " is not [x, y, z]");
            into.vertices[base + i].normal = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
        }
        return true;
    }
    // No normals given: each vertex takes the sum of its triangles' face normals.
    for (size_t i = into.indices.size() - tris->items().size(); i < into.indices.size(); i += 3) {
        // The loop starts at this part's first raw index, so normals of shapes already in the part
        // stay as they are.
        MeshVertex* v[3] = {&into.vertices[into.indices[i]], &into.vertices[into.indices[i + 1]], &into.vertices[into.indices[i + 2]]};
        // Left unnormalised: the length is twice the triangle's area, so larger triangles weigh
        // more at a shared vertex. A vertex used by one triangle ends up with that triangle's flat
        // normal.
        glm::vec3 f = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
        for (MeshVertex* x : v) x->normal += f;
    }
    for (size_t i = base; i < into.vertices.size(); ++i) {
        glm::vec3& n = into.vertices[i].normal;
        // A vertex used by no triangle, or only by ones without area, has a zero sum that cannot
        // be normalised, so it points up.
        n = glm::length(n) > 0 && std::isfinite(glm::length(n)) ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    return true;
}

bool AddPart(Context& c, const JsonValue& part, Mesh& mesh, std::map<std::string, int>& names) {
    // Cleared so that an error raised before the name is known does not carry the previous part's
    // name.
    c.part.clear();
    if (!part.isObject()) return c.Fail(part, "parts", "each part must be an object");
    const JsonValue* name = part.Find("name");
    if (!name || !name->isString() || name->string().empty())
        return c.Fail(name ? *name : part, "name", "every part needs a name (bones are found by it)");
    c.part = name->string();
    if (names.count(c.part)) return c.Fail(*name, "name", "two parts have this name");
    MeshPart p;
    p.name = c.part;
    if (!ReadVec(c, part, "pivot", p.pivot)) return false;
    if (const JsonValue* parent = part.Find("parent")) {
        // names holds only finished parts, so a part cannot hang from itself or a later one. A
        // parent's index is therefore smaller than its child's, and the tree has no cycles.
        if (!parent->isString() || !names.count(parent->string()))
            return c.Fail(*parent, "parent", "must name a part listed before this one");
        p.parent = names[parent->string()];
    }
    uint32_t color = 0xffffffffu;
    if (!ReadColor(c, part, color)) return false;
    // Parts lie back to back in the index list: if 36 indices are there and this part adds 12, it
    // records firstIndex 36 and indexCount 12.
    p.firstIndex = uint32_t(mesh.indices.size());
    if (const JsonValue* shapes = part.Find("shapes")) {
        if (!shapes->isArray()) return c.Fail(*shapes, "shapes", "expected a list of shapes");
        for (const JsonValue& s : shapes->items())
            if (!AddShape(c, s, mesh, color)) return false;
    }
    if (part.Find("vertices") && !AddTriangles(c, part, mesh, color)) return false;
    p.indexCount = uint32_t(mesh.indices.size()) - p.firstIndex;
    if (p.indexCount == 0) return c.Fail(part, "shapes", "the part has neither shapes nor triangles");
    // Registered before the push, while the size still equals the index this part is about to get.
    names[p.name] = int(mesh.parts.size());
    mesh.parts.push_back(std::move(p));
    return true;
}

std::string At(const std::string& source, JsonPos pos) {
    return source + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

}  // namespace

MeshPtr MeshFile::Parse(const std::string& text, const std::string& source, std::string& error) {
    JsonValue doc;
    JsonReader::Result r = JsonReader::Parse(text, doc);
    if (!r.ok) {
        error = At(source, r.errorPos) + ": malformed JSON: " + r.error;
        return nullptr;
    }
    const JsonValue* parts = doc.isObject() ? doc.Find("parts") : nullptr;
    if (!parts || !parts->isArray() || parts->items().empty()) {
        error = At(source, parts ? parts->pos : doc.pos) + ": expected an object with a non-empty \"parts\" list";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = source;
    if (const JsonValue* name = doc.Find("name")) {
        if (!name->isString()) {
            error = At(source, name->pos) + ": field \"name\": expected a string, found " + name->Describe();
            return nullptr;
        }
        mesh->name = name->string();
    }
    Context c{source, error, ""};
    std::map<std::string, int> names;
    for (const JsonValue& part : parts->items())
        if (!AddPart(c, part, *mesh, names)) return nullptr;
    return mesh;
}

MeshPtr MeshFile::Load(const std::string& path) {
    // Loaded meshes are shared through the running engine's renderer; without an engine each
    // call reads the file.
    auto* cache = Engine::Instance ? &Engine::Instance->Module<RenderSystem>().meshFiles() : nullptr;
    if (cache)
        if (MeshPtr m = cache->Find(path)) return m;
    std::string text;
    SmallFile::Result read = SmallFile::Read(path, AssetCache::maxFileBytes, text);
    if (!read.ok()) {
        Log::Error("Mesh file \"" + path + "\" cannot be read (" + read.error +
                   "; a wrong path?); drawing a magenta placeholder.");
        return Placeholder();
    }
    std::string error;
    MeshPtr m = Parse(text, path, error);
    if (!m) {
        Log::Error("Mesh file " + error + "; drawing a magenta placeholder.");
        return Placeholder();
    }
    // Only parsed meshes are kept; a placeholder is not, so the next Load of a failed path reads
    // the file again.
    if (cache) cache->Keep(path, m);
    return m;
}

const MeshPtr& MeshFile::Placeholder() {
    // Built on the first call and shared by every failed load, so an edit through one pointer
    // shows in all of them.
    static const MeshPtr m = [] {
        auto p = std::make_shared<Mesh>(PrimitiveMesh::Make(PrimitiveType::Cube));
        p->name = "Missing";
        p->isPlaceholder = true;
        p->SetColor(Mesh::PackColor(1.0f, 0.0f, 1.0f));
        return p;
    }();
    return m;
}

}  // namespace engine

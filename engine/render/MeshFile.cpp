#include "engine/render/MeshFile.h"

#include "engine/platform/Log.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

struct Context {
    const std::string& source;
    std::string& error;
    std::string part;
    bool Fail(const std::string& field, const std::string& what) {
        error = source + ": part \"" + part + "\", field \"" + field + "\": " + what;
        return false;
    }
};

bool ReadVec(Context& c, const json& obj, const char* field, glm::vec3& out) {
    auto it = obj.find(field);
    if (it == obj.end()) return true;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
        return c.Fail(field, "expected [x, y, z] numbers");
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

bool ReadColor(Context& c, const json& obj, uint32_t& out) {
    auto it = obj.find("color");
    if (it == obj.end()) return true;
    if (!it->is_array() || it->size() < 3 || it->size() > 4)
        return c.Fail("color", "expected [r, g, b] or [r, g, b, a] in 0..1");
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number()) return c.Fail("color", "expected numbers in 0..1");
        v[i] = (*it)[i].get<float>();
    }
    out = Mesh::PackColor(v[0], v[1], v[2], v[3]);
    return true;
}

bool AddShape(Context& c, const json& shape, Mesh& into, uint32_t color) {
    if (!shape.is_object()) return c.Fail("shapes", "each shape must be an object");
    auto prim = shape.find("primitive");
    std::optional<PrimitiveType> type;
    if (prim == shape.end() || !prim->is_string() || !(type = PrimitiveMesh::FromName(prim->get<std::string>())))
        return c.Fail("shapes.primitive", "expected one of Cube, Sphere, Capsule, Cylinder, Plane, Quad, Bubble");
    glm::vec3 pos(0.0f), euler(0.0f), scale(1.0f);
    if (!ReadVec(c, shape, "position", pos) || !ReadVec(c, shape, "rotation", euler) ||
        !ReadVec(c, shape, "scale", scale) || !ReadColor(c, shape, color))
        return false;
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(Transform::EulerToQuat(euler)) *
                        glm::scale(glm::mat4(1.0f), scale);
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    const Mesh& src = *PrimitiveMesh::Get(*type);
    const uint32_t base = uint32_t(into.vertices.size());
    for (const MeshVertex& v : src.vertices)
        into.vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(n * v.normal), color});
    for (uint32_t i : src.indices) into.indices.push_back(base + i);
    return true;
}

bool AddTriangles(Context& c, const json& part, Mesh& into, uint32_t color) {
    const json& verts = part["vertices"];
    auto tris = part.find("triangles");
    if (!verts.is_array()) return c.Fail("vertices", "expected a list of [x, y, z]");
    if (tris == part.end() || !tris->is_array() || tris->size() % 3 != 0)
        return c.Fail("triangles", "expected a list of vertex indices, three per triangle");
    const uint32_t base = uint32_t(into.vertices.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        glm::vec3 p;
        if (!ReadVec(c, json{{"v", verts[i]}}, "v", p)) return c.Fail("vertices", "entry " + std::to_string(i) + " is not [x, y, z]");
        into.vertices.push_back({p, glm::vec3(0.0f), color});
    }
    for (const json& t : *tris) {
        if (!t.is_number_unsigned() || t.get<size_t>() >= verts.size())
            return c.Fail("triangles", "index " + t.dump() + " is not a vertex of this part");
        into.indices.push_back(base + t.get<uint32_t>());
    }
    auto normals = part.find("normals");
    if (normals != part.end()) {
        if (!normals->is_array() || normals->size() != verts.size())
            return c.Fail("normals", "expected one [x, y, z] per vertex");
        for (size_t i = 0; i < verts.size(); ++i) {
            glm::vec3 n;
            if (!ReadVec(c, json{{"n", (*normals)[i]}}, "n", n)) return c.Fail("normals", "entry " + std::to_string(i) + " is not [x, y, z]");
            into.vertices[base + i].normal = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
        }
        return true;
    }
    // No normals given: each vertex takes the sum of its triangles' face normals.
    for (size_t i = into.indices.size() - tris->size(); i < into.indices.size(); i += 3) {
        MeshVertex* v[3] = {&into.vertices[into.indices[i]], &into.vertices[into.indices[i + 1]], &into.vertices[into.indices[i + 2]]};
        glm::vec3 f = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
        for (MeshVertex* x : v) x->normal += f;
    }
    for (size_t i = base; i < into.vertices.size(); ++i) {
        glm::vec3& n = into.vertices[i].normal;
        n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    return true;
}

bool AddPart(Context& c, const json& part, Mesh& mesh, std::map<std::string, int>& names) {
    if (!part.is_object()) return c.Fail("parts", "each part must be an object");
    auto name = part.find("name");
    if (name == part.end() || !name->is_string() || name->get<std::string>().empty())
        return c.Fail("name", "every part needs a name (bones are found by it)");
    c.part = name->get<std::string>();
    if (names.count(c.part)) return c.Fail("name", "two parts have this name");
    MeshPart p;
    p.name = c.part;
    if (!ReadVec(c, part, "pivot", p.pivot)) return false;
    if (auto parent = part.find("parent"); parent != part.end()) {
        if (!parent->is_string() || !names.count(parent->get<std::string>()))
            return c.Fail("parent", "must name a part listed before this one");
        p.parent = names[parent->get<std::string>()];
    }
    uint32_t color = 0xffffffffu;
    if (!ReadColor(c, part, color)) return false;
    p.firstIndex = uint32_t(mesh.indices.size());
    if (auto shapes = part.find("shapes"); shapes != part.end()) {
        if (!shapes->is_array()) return c.Fail("shapes", "expected a list of shapes");
        for (const json& s : *shapes)
            if (!AddShape(c, s, mesh, color)) return false;
    }
    if (part.contains("vertices") && !AddTriangles(c, part, mesh, color)) return false;
    p.indexCount = uint32_t(mesh.indices.size()) - p.firstIndex;
    if (p.indexCount == 0) return c.Fail("shapes", "the part has neither shapes nor triangles");
    names[p.name] = int(mesh.parts.size());
    mesh.parts.push_back(std::move(p));
    return true;
}

}  // namespace

MeshPtr MeshFile::Parse(const std::string& text, const std::string& source, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = source + ": not valid JSON";
        return nullptr;
    }
    Context c{source, error, ""};
    if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array() || doc["parts"].empty()) {
        error = source + ": expected an object with a non-empty \"parts\" list";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = doc.value("name", source);
    std::map<std::string, int> names;
    for (const json& part : doc["parts"])
        if (!AddPart(c, part, *mesh, names)) return nullptr;
    return mesh;
}

MeshPtr MeshFile::Load(const std::string& path) {
    // Loaded meshes are shared through the running engine's renderer; without an engine each
    // call reads the file.
    auto* cache = Engine::Instance ? &Engine::Instance->Module<RenderSystem>().meshFiles() : nullptr;
    if (cache)
        if (auto it = cache->find(path); it != cache->end())
            if (MeshPtr m = it->second.lock()) return m;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Mesh file \"" + path + "\" cannot be read (missing, or a wrong path?); drawing a placeholder.");
        return Placeholder();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    MeshPtr m = Parse(ss.str(), path, error);
    if (!m) {
        Log::Error("Mesh file " + error + "; drawing a placeholder.");
        return Placeholder();
    }
    if (cache) (*cache)[path] = m;
    return m;
}

const MeshPtr& MeshFile::Placeholder() {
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

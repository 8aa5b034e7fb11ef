/*
 * Turns registered C++ fields into JSON, choosing compact forms where they lose nothing.
 * WriteFields walks a field table and hands each value to Write, which switches on the field's
 * kind and comes back to itself for list items and, through WriteFields, for records. References
 * are looked up in ids_ and, for objects, in assets_, so the ids must be in place before writing;
 * a target found in neither becomes JSON null. VisitRefs goes through the same nesting but only
 * reports the references that are set.
 */
#include "engine/content/FieldWriter.h"

#include "engine/base/StdCompat.h"
#include "engine/content/AssetCache.h"
#include "engine/scene/Transform.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// "#RRGGBB[AA]" when every channel is exactly a byte value, so the hex form loses nothing.
bool HexColour(const float* c, int n, std::string& out) {
    // The equality test decides: 0.5 scales to 127.5, rounds to 128, and 128/255 is not 0.5, so
    // the colour is refused. NaN passes the range checks but fails here, as it never equals
    // itself. `out` is untouched on false.
    static const char* hex = "0123456789ABCDEF";
    // Room for '#', eight digits and a terminator, so n may be at most 4.
    char text[10] = "#";
    for (int i = 0; i < n; ++i) {
        float scaled = std::round(c[i] * 255.0f);
        if (scaled < 0 || scaled > 255 || float(scaled) / 255.0f != c[i]) return false;
        int b = int(scaled);
        text[1 + 2 * i] = hex[b >> 4];
        text[2 + 2 * i] = hex[b & 15];
    }
    out.assign(text, size_t(1 + 2 * n));
    return true;
}

// With n of 4 and alpha 1 the alpha digits are dropped: {1, 0, 0, 1} gives "#FF0000". If a channel
// is not a byte value, the result is an array of all n numbers, alpha included.
JsonValue Colour(const float* c, int n) {
    std::string s;
    if (n == 4 && c[3] == 1.0f && HexColour(c, 3, s)) return JsonValue::String(s);  // opaque: "#RRGGBB"
    if (HexColour(c, n, s)) return JsonValue::String(s);
    JsonValue a = JsonValue::Array();
    for (int i = 0; i < n; ++i) a.Add(FieldWriter::Float(c[i]));
    return a;
}

JsonValue Numbers(const float* v, int n) {
    JsonValue a = JsonValue::Array();
    for (int i = 0; i < n; ++i) a.Add(FieldWriter::Float(v[i]));
    return a;
}

// Euler angles read back from a quaternion carry float noise (89.99999); authored angles are
// nearly always whole degrees, so snap values that are within a thousandth of one. Angles are
// written in (-180, 180], as people write them (-30 rather than 330).
JsonValue Euler(const glm::quat& q) {
    glm::vec3 e = Transform::QuatToEuler(q);
    for (int i = 0; i < 3; ++i) {
        float r = std::round(e[i]);
        // Snapping comes before the wrap so that 180.0001 becomes 180 and stays there; wrapped
        // first, it would come out near -180.
        if (std::fabs(e[i] - r) < 1e-3f) e[i] = r;
        if (e[i] > 180.0f) e[i] -= 360.0f;
        if (e[i] == 0.0f) e[i] = 0.0f;  // no "-0"
    }
    return Numbers(&e.x, 3);
}

const char* WrapName(CurveWrap mode) {
    switch (mode) {
        case CurveWrap::Loop: return "Loop";
        case CurveWrap::PingPong: return "PingPong";
        default: return "Clamp";
    }
}

// A key with two zero tangents is written as [time, value], otherwise as all four numbers. The
// object form with "keys" is used only when a wrap mode differs from Clamp.
JsonValue CurveJson(const Curve& c) {
    JsonValue a = JsonValue::Array();
    for (const CurveKey& k : c.keys()) {
        float v[4] = {k.time, k.value, k.inTangent, k.outTangent};
        a.Add(Numbers(v, k.inTangent == 0 && k.outTangent == 0 ? 2 : 4));
    }
    if (c.preWrapMode == CurveWrap::Clamp && c.postWrapMode == CurveWrap::Clamp) return a;
    JsonValue o = JsonValue::Object();
    o.Set("keys", std::move(a));
    o.Set("preWrapMode", JsonValue::String(WrapName(c.preWrapMode)));
    o.Set("postWrapMode", JsonValue::String(WrapName(c.postWrapMode)));
    return o;
}

JsonValue GradientJson(const Gradient& g) {
    JsonValue o = JsonValue::Object();
    o.Set("mode", JsonValue::String(g.mode == GradientMode::Fixed ? "Fixed" : "Blend"));
    JsonValue& colours = o.Set("colourKeys", JsonValue::Array());
    for (int i = 0; i < g.colourKeyCount(); ++i) {
        JsonValue k = JsonValue::Array();
        k.Add(FieldWriter::Float(g.colourKey(i).time));
        // Three channels, so a key reads [0.5, "#FF0000"], or holds a nested array when the colour
        // has no exact hex form.
        k.Add(Colour(&g.colourKey(i).colour.x, 3));
        colours.Add(std::move(k));
    }
    JsonValue& alphas = o.Set("alphaKeys", JsonValue::Array());
    for (int i = 0; i < g.alphaKeyCount(); ++i) {
        float v[2] = {g.alphaKey(i).time, g.alphaKey(i).alpha};
        alphas.Add(Numbers(v, 2));
    }
    return o;
}

}  // namespace

// Goes through the float's shortest decimal text: 0.1f becomes "0.1" and then the double 0.1,
// where a direct cast would give 0.10000000149.
JsonValue FieldWriter::Float(float f) {
    char buf[32];
    auto r = stdx::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    stdx::from_chars(buf, r.ptr, d);
    // Whole values become integers, so 2.0f is written as 2. The limit lies just below 2^53, and
    // infinity and NaN fail the finite test, so the cast to int64_t stays in range.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15) return JsonValue::Integer(int64_t(d));
    return JsonValue::Number(d);
}

void FieldWriter::WriteFields(const FieldTable& table, const void* owner, JsonValue& out) const {
    // Inherited fields come first, and fieldOwner is already moved to the base part that holds the
    // field; passing `owner` to Get instead would break the accessor's cast.
    table.ForEach(owner, [&](const Field& f, const void* fieldOwner) { out.Set(f.name, Write(*f.type, f.Get(fieldOwner))); });
}

// `v` must point at the very C++ type that `type` was made for, since the casts are unchecked.
JsonValue FieldWriter::Write(const ValueType& type, const void* v) const {
    switch (type.kind) {
        case FieldKind::Bool: return JsonValue::Bool(*static_cast<const bool*>(v));
        case FieldKind::Int: return JsonValue::Integer(*static_cast<const int32_t*>(v));
        case FieldKind::Int64: return JsonValue::Integer(*static_cast<const int64_t*>(v));
        case FieldKind::Float: return Float(*static_cast<const float*>(v));
        case FieldKind::String: return JsonValue::String(*static_cast<const std::string*>(v));
        case FieldKind::Vec2: return Numbers(&static_cast<const glm::vec2*>(v)->x, 2);
        case FieldKind::Vec3: return Numbers(&static_cast<const glm::vec3*>(v)->x, 3);
        case FieldKind::Rotation: return Euler(*static_cast<const glm::quat*>(v));
        case FieldKind::Colour: return Colour(&static_cast<const glm::vec4*>(v)->x, 4);
        case FieldKind::Enum: {
            int64_t e = type.getEnum(v);
            const EnumEntry* entry = type.enums->FindValue(e);
            // A value without a name in the enum table is kept as its number.
            return entry ? JsonValue::String(entry->name) : JsonValue::Integer(e);
        }
        case FieldKind::Curve: return CurveJson(*static_cast<const Curve*>(v));
        case FieldKind::Gradient: return GradientJson(*static_cast<const Gradient*>(v));
        case FieldKind::List: {
            JsonValue a = JsonValue::Array();
            // `at` takes a mutable list, but the items are only read here.
            void* list = const_cast<void*>(v);
            for (size_t i = 0, n = type.size(v); i < n; ++i) a.Add(Write(type.element(), type.at(list, i)));
            return a;
        }
        case FieldKind::Record: {
            JsonValue o = JsonValue::Object();
            WriteFields(type.record(), v, o);
            return o;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: return Reference(type, v);
        case FieldKind::Settings: {
            const SettingsAsset* a = type.getSettings(v);
            // An asset without a path is written as null, just like a null pointer.
            return a && !a->assetPath().empty() ? JsonValue::String(a->assetPath()) : JsonValue();
        }
        case FieldKind::AssetPath: {
            const auto& p = *static_cast<const AssetPath*>(v);
            return p.empty() ? JsonValue() : JsonValue::String(p.path);
        }
        case FieldKind::LazyTemplate: {
            // The name as read, without building a template the run has not asked for.
            const auto& t = *static_cast<const LazyTemplate*>(v);
            if (!t.path().empty()) return JsonValue::String(t.path());
            const GameObject* root = t.built() ? t.Get() : nullptr;
            std::string path = root && assets_ ? assets_->PathOf(*root) : "";
            return path.empty() ? JsonValue() : JsonValue::String(path);
        }
    }
    return {};
}

// Tries the short owner id, then the target's own id, then a template path for objects. If object
// 4 has two components of the field's type, a reference to the first is written as 4, while the
// second needs an id of its own.
JsonValue FieldWriter::Reference(const ValueType& type, const void* value) const {
    const Object* target = type.getRef(value);
    if (!target) return {};
    if (type.kind == FieldKind::ComponentRef) {
        // The owner's id is the short form when it finds this very component.
        const auto* c = static_cast<const Component*>(target);
        if (type.findOn(c->gameObject()) == c)
            if (auto it = ids_.find(&c->gameObject()); it != ids_.end()) return JsonValue::Integer(it->second);
    }
    if (auto it = ids_.find(target); it != ids_.end()) return JsonValue::Integer(it->second);
    if (type.kind == FieldKind::ObjectRef && assets_) {
        std::string path = assets_->PathOf(*static_cast<const GameObject*>(target));
        if (!path.empty()) return JsonValue::String(path);
    }
    return {};
}

// Calls `f` once per non-null reference, so a target held by two fields is reported twice. `f`
// gets the type of the reference itself, not that of the enclosing list or record.
void FieldWriter::VisitRefs(const ValueType& type, const void* value,
                            const std::function<void(const ValueType&, const Object&)>& f) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (const Object* o = type.getRef(value)) f(type, *o);
            return;
        case FieldKind::List: {
            void* list = const_cast<void*>(value);
            for (size_t i = 0, n = type.size(value); i < n; ++i) VisitRefs(type.element(), type.at(list, i), f);
            return;
        }
        case FieldKind::Record:
            type.record().ForEach(value, [&](const Field& field, const void* owner) {
                VisitRefs(*field.type, field.Get(owner), f);
            });
            return;
        default: return;
    }
}

}  // namespace engine

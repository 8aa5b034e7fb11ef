/*
 * Converts parsed JSON values into C++ fields that type tables describe. ReadFields and Read set
 * the subject and path that errors quote, and Value then picks a reader by the field's kind. Lists
 * and records call back into Value for their parts, extending `path_` on the way in and cutting it
 * back on the way out. Fail and Expect report an error and return false, so a reader can end with
 * their result. References are resolved through the id map and the asset cache.
 */
#include "engine/content/FieldReader.h"

#include "engine/content/AssetCache.h"
#include "engine/content/FieldWriter.h"
#include "engine/content/NameHint.h"
#include "engine/scene/Transform.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// `s` must hold at least two characters, which the length check in ParseHexColour ensures. Both
// must be hex digits: "4G" stops after one and is refused. "80" gives 128 / 255, about 0.502.
bool ParseHexByte(std::string_view s, float& out) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + 2, v, 16);
    if (ec != std::errc() || p != s.data() + 2) return false;
    out = float(v) / 255.0f;
    return true;
}

// "#RRGGBB" or, with alpha allowed, "#RRGGBBAA".
bool ParseHexColour(std::string_view s, glm::vec4& out, bool withAlpha) {
    if (s.empty() || s[0] != '#' || !(s.size() == 7 || (withAlpha && s.size() == 9))) return false;
    glm::vec4 c{0, 0, 0, 1};
    // Seven characters give three rounds and nine give four. "#FF8000" reads the pairs at offsets
    // 1, 3 and 5 as 1, about 0.502 and 0, and alpha keeps its starting value of 1.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
        if (!ParseHexByte(s.substr(1 + i * 2, 2), c[int(i)])) return false;
    out = c;
    return true;
}

// What an error names: the object and component, then the field when there is one.
std::string SubjectOf(std::string_view subject, std::string_view field) {
    std::string s(subject);
    // The leading space is left out when there is no subject, so the text can begin with the
    // field.
    if (!field.empty()) s += (s.empty() ? "field \"" : " field \"") + std::string(field) + "\"";
    return s;
}

}  // namespace

void FieldReader::Error(JsonPos pos, std::string_view subject, std::string_view field, std::string_view message) {
    errors_.Add(file_, pos, SubjectOf(subject, field), message);
}

bool FieldReader::Fail(const JsonValue& json, std::string_view message) {
    Error(json.pos, subject_, path_, message);
    return false;
}

bool FieldReader::Expect(const JsonValue& json, std::string_view what) {
    return Fail(json, "expected " + std::string(what) + ", found " + json.Describe());
}

// Returns no result: a caller learns of failures by comparing the error list's reported() before
// and after. Keys in `reserved` are skipped without an error.
void FieldReader::ReadFields(const FieldTable& table, void* owner, const JsonValue& object, std::string_view subject,
                             std::initializer_list<std::string_view> reserved) {
    subject_ = subject;
    path_.clear();
    ReadMembers(table, owner, object, reserved);
}

// Reads one value outside any table. `field` becomes the start of the path, so an element of a
// list named "points" is reported as "points[2]".
bool FieldReader::Read(const ValueType& type, const JsonValue& json, void* value, std::string_view subject,
                       std::string_view field) {
    subject_ = subject;
    path_ = field;
    return Value(type, json, value);
}

// Reads each member into its field. A field that the JSON doesn't mention keeps its current value,
// and a bad member doesn't stop the ones after it.
void FieldReader::ReadMembers(const FieldTable& table, void* owner, const JsonValue& object,
                           std::initializer_list<std::string_view> reserved) {
    const size_t base = path_.size();
    for (const JsonValue::Member& m : object.members()) {
        bool skip = false;
        for (std::string_view r : reserved) skip = skip || m.key == r;
        if (skip) continue;
        // Drops what the previous member appended. The dot is added only below the top level:
        // inside "waves[1]" the key "count" gives "waves[1].count".
        path_.resize(base);
        if (base) path_ += '.';
        path_ += m.key;
        // Taken afresh from `owner` for each member, because Find receives this pointer and access
        // uses it afterwards; nothing carries over to the next key.
        void* fieldOwner = owner;
        const Field* f = table.Find(m.key, fieldOwner);
        if (!f) {
            std::vector<std::string_view> names;
            table.ForEach(owner, [&](const Field& known, const void*) { names.push_back(known.name); });
            Error(m.keyPos, subject_, path_, table.typeName + " has no such field" + NameHint::DidYouMean(m.key, names));
            continue;
        }
        // The result is ignored on purpose: a failure should not keep the remaining members from
        // being read and reported.
        Value(*f->type, m.value, f->access(fieldOwner));
    }
    path_.resize(base);
}

// Fills `n` consecutive floats at `out`, so the target must have that much room. All items are
// checked before the first is written, which leaves `out` unchanged when the array has the wrong
// length or a bad item.
bool FieldReader::Numbers(const JsonValue& json, float* out, size_t n, std::string_view what) {
    if (!json.isArray() || json.items().size() != n) return Expect(json, what);
    for (const JsonValue& item : json.items()) {
        if (!item.isNumber()) return Expect(json, what);
        // Past the float range a component becomes infinite, and a rotation made of it NaN.
        if (std::fabs(item.number()) > double(std::numeric_limits<float>::max()))
            return Fail(item, item.Describe() + " is too large for a float");
    }
    for (size_t i = 0; i < n; ++i) out[i] = float(json.items()[i].number());
    return true;
}

// `type.kind` alone decides what `value` is cast to, with no check at run time, so the table must
// describe the field's real C++ type.
bool FieldReader::Value(const ValueType& type, const JsonValue& json, void* value) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!json.isBool()) return Expect(json, "true or false");
            *static_cast<bool*>(value) = json.boolean();
            return true;
        case FieldKind::Int:
        case FieldKind::Int64: {
            if (!json.isInteger()) return Expect(json, "an integer");
            int64_t i = json.integer();
            if (type.kind == FieldKind::Int) {
                // The range is tested on the 64-bit value before narrowing: 3000000000 is accepted
                // for an Int64 field and refused for an Int one.
                if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
                    return Fail(json, std::to_string(i) + " does not fit a 32-bit integer");
                *static_cast<int32_t*>(value) = int32_t(i);
            } else {
                *static_cast<int64_t*>(value) = i;
            }
            return true;
        }
        case FieldKind::Float:
            if (!json.isNumber()) return Expect(json, "a number");
            // Compared as a double, before the conversion: 1e39 is a valid JSON number but lies
            // above the largest float, about 3.4e38.
            if (std::fabs(json.number()) > double(std::numeric_limits<float>::max()))
                return Fail(json, json.Describe() + " is too large for a float");
            *static_cast<float*>(value) = float(json.number());
            return true;
        case FieldKind::String:
            if (!json.isString()) return Expect(json, "a string");
            *static_cast<std::string*>(value) = json.string();
            return true;
        // Passes the address of `x` as the start of an array, which relies on the vector's
        // components lying next to each other.
        case FieldKind::Vec2: return Numbers(json, &static_cast<glm::vec2*>(value)->x, 2, "[x, y]");
        case FieldKind::Vec3: return Numbers(json, &static_cast<glm::vec3*>(value)->x, 3, "[x, y, z]");
        case FieldKind::Rotation: {
            // Read into a local first, so that malformed angles leave the field's old rotation in
            // place.
            glm::vec3 e;
            if (!Numbers(json, &e.x, 3, "Euler angles in degrees [x, y, z]")) return false;
            *static_cast<glm::quat*>(value) = Transform::EulerToQuat(e);
            return true;
        }
        case FieldKind::Colour: return Colour(json, *static_cast<glm::vec4*>(value), true);
        case FieldKind::Enum: {
            if (!json.isString()) return Expect(json, "a " + type.name + " name (" + type.enums->NameList() + ")");
            const EnumEntry* e = type.enums->FindName(json.string());
            if (!e)
                return Fail(json, "\"" + json.string() + "\" is not a " + type.name + " (" + type.enums->NameList() + ")");
            type.setEnum(value, e->value);
            return true;
        }
        case FieldKind::Curve: return CurveValue(json, *static_cast<Curve*>(value));
        case FieldKind::Gradient: return GradientValue(json, *static_cast<Gradient*>(value));
        case FieldKind::List: return List(type, json, value);
        case FieldKind::Record: return RecordValue(type, json, value);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: return Reference(type, json, value);
        case FieldKind::Settings: return SettingsRef(type, json, value);
        case FieldKind::AssetPath: return FileRef(json, *static_cast<AssetPath*>(value));
        case FieldKind::LazyTemplate: return LazyReference(json, *static_cast<LazyTemplate*>(value));
    }
    return false;
}

// Without alpha, only "#RRGGBB" or three numbers are accepted and the fourth component is set to
// 1; the colour keys of a gradient are read this way. `out` is written only when the whole colour
// is good.
bool FieldReader::Colour(const JsonValue& json, glm::vec4& out, bool withAlpha) {
    const char* what = withAlpha ? "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1)"
                                 : "a colour (\"#RRGGBB\" or [r, g, b] in 0..1)";
    if (json.isString()) {
        if (!ParseHexColour(json.string(), out, withAlpha)) return Expect(json, what);
        return true;
    }
    glm::vec4 c{0, 0, 0, 1};
    if (!json.isArray() || json.items().size() != (withAlpha ? 4u : 3u)) return Expect(json, what);
    for (size_t i = 0; i < json.items().size(); ++i) {
        const JsonValue& item = json.items()[i];
        if (!item.isNumber()) return Expect(json, what);
        // Array components are not scaled from bytes: [255, 128, 0] is refused at its first item.
        if (item.number() < 0.0 || item.number() > 1.0)
            return Fail(item, "colour components lie in 0..1, found " + item.Describe());
        c[int(i)] = float(item.number());
    }
    out = c;
    return true;
}

// [[time, value], [time, value, inTangent, outTangent], ...], times increasing; or, with wrap
// modes, {"keys": [...], "preWrapMode": "Clamp"|"Loop"|"PingPong", "postWrapMode": ...}.
bool FieldReader::CurveValue(const JsonValue& json, Curve& out) {
    // The object form is handled by WrappedCurveValue, which calls back here for its "keys".
    if (json.isObject()) return WrappedCurveValue(json, out);
    const char* what = "a curve: a list of keys [time, value] or [time, value, inTangent, outTangent], or "
                       "{\"keys\", \"preWrapMode\", \"postWrapMode\"}";
    if (!json.isArray()) return Expect(json, what);
    std::vector<CurveKey> keys;
    keys.reserve(json.items().size());
    for (const JsonValue& k : json.items()) {
        size_t n = k.isArray() ? k.items().size() : 0;
        if (n != 2 && n != 4) return Expect(k, "a curve key [time, value] or [time, value, inTangent, outTangent]");
        // A key of two numbers keeps both tangents at 0, so the curve is flat there: [[0, 0], [1,
        // 1]] eases out of the first key and into the second.
        float v[4] = {0, 0, 0, 0};
        if (!Numbers(k, v, n, "a curve key of numbers")) return false;
        // Equal times are refused too, which keeps the gap that Curve::Evaluate divides by above
        // zero. The times are compared as floats: 16777216 and 16777217 become the same float, so
        // the second key is an error.
        if (!keys.empty() && !(v[0] > keys.back().time))
            return Fail(k, "curve keys must be in increasing time order; this key's time does not come after " +
                               FieldWriter::Float(keys.back().time).Describe());
        keys.push_back({v[0], v[1], v[2], v[3]});
    }
    out = Curve(std::move(keys));
    return true;
}

bool FieldReader::WrappedCurveValue(const JsonValue& json, Curve& out) {
    Curve c;
    // The modes are kept apart from `c` until the end, because reading "keys" replaces the whole
    // curve, modes included. Set directly, a "preWrapMode" written before "keys" would be lost.
    CurveWrap pre = CurveWrap::Clamp, post = CurveWrap::Clamp;
    for (const JsonValue::Member& m : json.members()) {
        if (m.key == "keys") {
            if (!CurveValue(m.value, c)) return false;
        } else if (m.key == "preWrapMode" || m.key == "postWrapMode") {
            CurveWrap& mode = m.key == "preWrapMode" ? pre : post;
            // A value that isn't a string becomes an empty name, which matches no mode and so ends
            // in the same error as a misspelt one.
            const std::string_view name = m.value.isString() ? std::string_view(m.value.string()) : std::string_view();
            if (name == "Clamp") mode = CurveWrap::Clamp;
            else if (name == "Loop") mode = CurveWrap::Loop;
            else if (name == "PingPong") mode = CurveWrap::PingPong;
            else return Expect(m.value, "a wrap mode: \"Clamp\", \"Loop\" or \"PingPong\"");
        } else {
            return Fail(m.value, "a curve has no \"" + m.key + "\"; it takes \"keys\", \"preWrapMode\" and \"postWrapMode\"");
        }
    }
    // "keys" may be absent: the result is then a curve without keys, which evaluates to 0.
    c.preWrapMode = pre;
    c.postWrapMode = post;
    out = std::move(c);
    return true;
}

// {"mode": "Blend"|"Fixed", "colourKeys": [[time, colour], ...], "alphaKeys": [[time, alpha], ...]}
bool FieldReader::GradientValue(const JsonValue& json, Gradient& out) {
    if (!json.isObject()) return Expect(json, "a gradient {\"mode\", \"colourKeys\", \"alphaKeys\"}");
    // Filled aside and copied to `out` only if every part was good. Most errors here clear `ok`
    // and go on, so one pass can report several bad keys.
    Gradient g;
    bool ok = true;
    const size_t base = path_.size();
    for (const JsonValue::Member& m : json.members()) {
        path_.resize(base);
        path_ += "." + m.key;
        const JsonValue& v = m.value;
        if (m.key == "mode") {
            if (v.isString() && v.string() == "Blend") g.mode = GradientMode::Blend;
            else if (v.isString() && v.string() == "Fixed") g.mode = GradientMode::Fixed;
            else ok = Expect(v, "a gradient mode (Blend, Fixed)");
        } else if (m.key == "colourKeys" || m.key == "alphaKeys") {
            bool colours = m.key == "colourKeys";
            if (!v.isArray()) {
                ok = Expect(v, colours ? "a list of [time, colour]" : "a list of [time, alpha]");
                continue;
            }
            // Tested before any key is added, so a list that is too long is reported once and
            // skipped whole.
            if (v.items().size() > size_t(Gradient::kMaxKeys)) {
                ok = Fail(v, "a gradient holds at most 8 " + std::string(colours ? "colour" : "alpha") + " keys, found " +
                                 std::to_string(v.items().size()));
                continue;
            }
            // Starts below every finite time so that the first key passes, and starts again for
            // each list, since colour and alpha keys are ordered separately.
            float last = -std::numeric_limits<float>::infinity();
            for (const JsonValue& k : v.items()) {
                if (!k.isArray() || k.items().size() != 2 || !k.items()[0].isNumber()) {
                    ok = Expect(k, colours ? "a colour key [time, colour]" : "an alpha key [time, alpha]");
                    continue;
                }
                float t = float(k.items()[0].number());
                // Unlike curve keys, gradient keys may share a time. A key out of order doesn't
                // move `last`: for times 0, 0.8, 0.5, 0.6 both of the final two are reported, each
                // measured against 0.8.
                if (t < last) {
                    ok = Fail(k, "gradient keys must be in time order");
                    continue;
                }
                last = t;
                if (colours) {
                    glm::vec4 c;
                    // The fourth component is dropped, as opacity comes from the alpha keys.
                    if (Colour(k.items()[1], c, false)) g.AddColourKey(t, glm::vec3(c));
                    else ok = false;
                } else if (!k.items()[1].isNumber() || k.items()[1].number() < 0 || k.items()[1].number() > 1) {
                    ok = Expect(k.items()[1], "an alpha in 0..1");
                } else {
                    g.AddAlphaKey(t, float(k.items()[1].number()));
                }
            }
        } else {
            // The message itself names the unknown key, so the path goes back to the gradient.
            path_.resize(base);
            ok = Fail(json, "a gradient has no \"" + m.key + "\" (it has mode, colourKeys, alphaKeys)");
        }
    }
    path_.resize(base);
    if (ok) out = g;
    return ok;
}

bool FieldReader::List(const ValueType& type, const JsonValue& json, void* value) {
    if (!json.isArray()) return Expect(json, "a list");
    const ValueType& element = type.element();
    // The list takes the array's length before its elements are read, so that at() has a slot to
    // hand out for each index. An empty array empties the list, and a bad element doesn't undo the
    // new size.
    type.resize(value, json.items().size());
    const size_t base = path_.size();
    bool ok = true;
    for (size_t i = 0; i < json.items().size(); ++i) {
        path_.resize(base);
        path_ += "[" + std::to_string(i) + "]";
        // Value is called before `ok` is tested, so the elements after a bad one are still read
        // and reported.
        ok = Value(element, json.items()[i], type.at(value, i)) && ok;
    }
    path_.resize(base);
    return ok;
}

bool FieldReader::RecordValue(const ValueType& type, const JsonValue& json, void* value) {
    if (!json.isObject()) return Expect(json, "a " + type.name + " record {field: value, ...}");
    // ReadMembers returns nothing, so the record's success is judged by reported(), which also
    // grows when an error line repeats. Fields read before or after a bad one stay written.
    size_t before = errors_.reported();
    ReadMembers(type.record(), value, json, {});
    return errors_.reported() == before;
}

// Null clears the reference, and an integer is an id looked up in this file. A string is accepted
// for an object field only, as the path of a template to load. A component field also takes an
// object's id and then points at the matching component on it.
bool FieldReader::Reference(const ValueType& type, const JsonValue& json, void* value) {
    bool objectRef = type.kind == FieldKind::ObjectRef;
    if (json.isNull()) return type.setRef(value, nullptr);
    if (objectRef && json.isString()) {
        if (std::string bad = AssetCache::CheckPath(json.string()); !bad.empty()) return Fail(json, bad);
        std::string problem;
        const GameObject* root = assets_.Template(json.string(), errors_, problem);
        // `problem` is reported at this field, so that the place naming the template appears among
        // the errors as well as anything wrong inside it.
        if (!root) return Fail(json, problem);
        // The cast only serves to store the pointer: the target is the cache's own template, which
        // it hands out as const, and not a copy made for this field.
        return type.setRef(value, const_cast<GameObject*>(root));
    }
    if (!json.isInteger())
        return Expect(json, objectRef ? "an object id, a template path or null" : "a component or object id, or null");
    const int64_t id = json.integer();
    if (!ids_) return Fail(json, "refers to id " + std::to_string(id) + ", but this file holds no objects");
    auto it = ids_->find(id);
    if (it == ids_->end()) return Fail(json, "no object or component with id " + std::to_string(id) + " in this file");
    Object* target = it->second;
    if (objectRef) {
        // Objects and components share one id map, so an object field has to turn down a
        // component's id explicitly; the message names the object that the component sits on.
        if (auto* c = dynamic_cast<Component*>(target))
            return Fail(json, "id " + std::to_string(id) + " is a component of object \"" + c->name() +
                                  "\"; a GameObject field takes an object id");
        return type.setRef(value, target);
    }
    if (auto* o = dynamic_cast<GameObject*>(target)) {
        Component* c = type.findOn(*o);
        if (!c) return Fail(json, "id " + std::to_string(id) + " is object \"" + o->name + "\", which has no " + type.name);
        return type.setRef(value, c);
    }
    // setRef refuses a component of another type. The cast below relies on the map holding just
    // objects and components, the objects having been dealt with above.
    if (!type.setRef(value, target)) {
        auto* c = static_cast<Component*>(target);
        return Fail(json, "id " + std::to_string(id) + " is a " + std::string(ShortTypeName(c->type().name)) + ", not a " +
                              type.name);
    }
    return true;
}

bool FieldReader::LazyReference(const JsonValue& json, LazyTemplate& out) {
    if (json.isNull()) {
        out = nullptr;
        return true;
    }
    if (!json.isString()) return Expect(json, "a template path or null");
    if (std::string bad = AssetCache::CheckPath(json.string()); !bad.empty()) return Fail(json, bad);
    // With loading on first use turned off, the template is built now and errors inside it surface
    // during this read.
    if (!assets_.templatesOnFirstUse()) {
        std::string problem;
        const GameObject* root = assets_.Template(json.string(), errors_, problem);
        if (!root) return Fail(json, problem);
        out = LazyTemplate(root);
        return true;
    }
    // What is wrong inside the file is found when it is built; that it is missing, now.
    if (!assets_.Exists(json.string())) return Fail(json, assets_.MissingAsset(json.string()));
    // Passes along the file, position and subject of this field for the deferred load. The subject
    // is put together now because `subject_` and `path_` change as reading goes on.
    out.Defer(assets_, json.string(), file_, json.pos, SubjectOf(subject_, path_));
    return true;
}

bool FieldReader::SettingsRef(const ValueType& type, const JsonValue& json, void* value) {
    if (json.isNull()) return type.setSettings(value, nullptr);
    if (!json.isString()) return Expect(json, "the path of a " + type.name + " asset or null");
    if (std::string bad = AssetCache::CheckPath(json.string()); !bad.empty()) return Fail(json, bad);
    std::string problem;
    const SettingsAsset* asset = assets_.Settings(json.string(), errors_, problem);
    if (!asset) return Fail(json, problem);
    // The asset can load well and still be of another type than the field takes; setSettings then
    // returns false, and the message names both types.
    if (!type.setSettings(value, asset))
        return Fail(json, "asset \"" + json.string() + "\" is a " + assets_.SettingsTypeOf(json.string()) + ", not a " +
                              type.name);
    return true;
}

// Stores the path and doesn't load the file. Existence is tested before CheckFile, so a missing
// file gets the missing-asset message. On failure `out` keeps its old path, while null clears it.
bool FieldReader::FileRef(const JsonValue& json, AssetPath& out) {
    if (json.isNull()) {
        out.path.clear();
        return true;
    }
    if (!json.isString()) return Expect(json, "a file path relative to the content folder, or null");
    if (std::string bad = AssetCache::CheckPath(json.string()); !bad.empty()) return Fail(json, bad);
    if (!assets_.Exists(json.string())) return Fail(json, assets_.MissingAsset(json.string()));
    if (std::string bad = assets_.CheckFile(json.string()); !bad.empty()) return Fail(json, bad);
    out.path = json.string();
    return true;
}

}  // namespace engine

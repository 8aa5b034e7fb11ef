#pragma once
// Tweens: starting tweens and chains. Every function returns a handle to finish the set-up
// (ease, delay, completion, real time, relative, return-to-current: TweenHandle.h) and follows
// the rules of TweenRunner.h. With no engine running they start nothing and return an empty handle.
//
// Transform shortcuts key their tweens to the Transform: CancelTweens(transform) kills them, and
// destroying the object ends them silently.
//
// Generic tweens, for properties of other modules (material colours, image fill and colour, group
// alpha...). A shortcut for a new property is one line on top of these:
//
//   TweenHandle TweenColor(MeshRenderer& r, const glm::vec4& to, float seconds) {
//       return TweenColor(&r, to, seconds,
//                         [&r] { return r.material().color; },
//                         [&r](const glm::vec4& c) { r.material().color = c; });
//   }
//
//   - `target` keys the tween (for CancelTweens/FinishTweens) and guards it: `get` and `set` are
//     called only while the target is alive, so they may capture its raw pointer or reference.
//     A null target makes a tween nobody owns (then the captures must outlive it).
//   - `get()` is called once, when the tween begins (after its delay, or at once for
//     ReturnToCurrent); `set(value)` every frame with the eased value and once with the exact end.
//   - Both callables together must fit 48 bytes (a compile error says so otherwise).
//   - Values mix linearly per component (colours in their stored space); eases that overshoot
//     (Back, Elastic) go past the end values, so clamp in `set` if the property cannot.

#include "engine/scene/Transform.h"
#include "engine/tween/TweenAccessor.h"
#include "engine/tween/TweenChain.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRunner.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <utility>

namespace engine {

enum class Axis : unsigned char { X, Y, Z };

// Transform shortcuts.
/// World Y only (x and z are left to others); with Relative(), a vertical move by `y`.
TweenHandle TweenPositionY(Transform& t, float y, float seconds);
/// Uniform local scale.
TweenHandle TweenScale(Transform& t, float to, float seconds);
TweenHandle TweenScale(Transform& t, const glm::vec3& to, float seconds);
/// One axis of the local scale; the other two are not touched.
TweenHandle TweenScaleAxis(Transform& t, Axis axis, float to, float seconds);
/// Turns the forward axis towards world `point` (up hint `worldUp`), aimed when the tween begins.
TweenHandle TweenLookAt(Transform& t, const glm::vec3& point, float seconds, const glm::vec3& worldUp = {0, 1, 0});

// Generic tweens.
template <class Get, class Set>
TweenHandle TweenColor(const Object* target, const glm::vec4& to, float seconds, Get get, Set set);

/// A chain of waits and calls (TweenChain.h); with a target it is killed with it.
TweenChain StartTweenChain(const Object* target = nullptr);

/// Ends every tween and chain of `target` at once, without callbacks. Returns how many.
size_t CancelTweens(const Object& target);
/// Ends every tween of `target` at its end value and runs the chains' remaining calls, then the
/// completion callbacks. Returns how many.
size_t FinishTweens(const Object& target);

// ---------------------------------------------------------------------------------------------
// Implementation of the generic tweens.

namespace tween_detail {

template <class T>
T Unpack(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>) return v.x;
    else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec3(v);
    else return v;
}

template <class T, class Get, class Set>
struct GetSet {
    Get get;
    Set set;
    void Read(glm::vec4& out) const { out = PackTweenValue(T(get())); }
    void Write(const glm::vec4& v) { set(Unpack<T>(v)); }
};

template <class T, class Get, class Set>
TweenHandle Start(const Object* target, TweenValueKind kind, const T& to, float seconds, Get&& get, Set&& set) {
    TweenRunner* runner = TweenRunner::Current();
    if (!runner) return {};
    using S = GetSet<T, std::decay_t<Get>, std::decay_t<Set>>;
    return runner->Start(target, kind, PackTweenValue(to), seconds,
                         TweenAccessor::Of(S{std::forward<Get>(get), std::forward<Set>(set)}));
}

}  // namespace tween_detail

template <class Get, class Set>
TweenHandle TweenColor(const Object* target, const glm::vec4& to, float seconds, Get get, Set set) {
    return tween_detail::Start<glm::vec4>(target, TweenValueKind::Vector4, to, seconds, std::move(get),
                                          std::move(set));
}

}  // namespace engine

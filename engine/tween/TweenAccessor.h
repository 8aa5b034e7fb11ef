#pragma once
// TweenAccessor: how a tween reads and writes its property, type-erased and stored inline (no
// heap). Values travel as a glm::vec4: a float in x, a 3-vector in xyz, a colour in xyzw, a
// rotation as the quaternion's (x, y, z, w).
//
// A state type S provides
//   void Read(glm::vec4& out) const;    the property's current value (when the tween begins)
//   void Write(const glm::vec4& value); the property's new value (every frame)
// and optionally
//   void Aim(glm::vec4& end) const;     turns the stored end value into the real one when the
//                                       tween begins (a look-at turns a point into a rotation)
// and must fit kBytes. Game code does not use this directly: see Tweens.h.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

enum class TweenValueKind : unsigned char { Float, Vector3, Vector4, Rotation };

inline glm::vec4 PackTweenValue(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
inline glm::vec4 PackTweenValue(const glm::vec3& v) { return {v, 0.0f}; }
inline glm::vec4 PackTweenValue(const glm::vec4& v) { return v; }
inline glm::vec4 PackTweenValue(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat UnpackTweenRotation(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

class TweenAccessor {
public:
    static constexpr size_t kBytes = 48;

    TweenAccessor() = default;
    template <class S>
    static TweenAccessor Of(S state) {
        static_assert(sizeof(S) <= kBytes && alignof(S) <= 16,
                      "tween accessor too large: capture a pointer to the target, not a copy of it");
        TweenAccessor a;
        new (a.storage_) S(std::move(state));
        a.ops_ = &OpsFor<S>;
        return a;
    }
    TweenAccessor(TweenAccessor&& other) noexcept { TakeFrom(other); }
    TweenAccessor& operator=(TweenAccessor&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    ~TweenAccessor() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void Read(glm::vec4& out) const { ops_->read(storage_, out); }
    void Write(const glm::vec4& value) { ops_->write(storage_, value); }
    void Aim(glm::vec4& end) const {
        if (ops_->aim) ops_->aim(storage_, end);
    }
    void Reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

private:
    template <class S, class = void>
    struct HasAim : std::false_type {};
    template <class S>
    struct HasAim<S, std::void_t<decltype(std::declval<const S&>().Aim(std::declval<glm::vec4&>()))>>
        : std::true_type {};

    struct Ops {
        void (*read)(const void*, glm::vec4&);
        void (*write)(void*, const glm::vec4&);
        void (*aim)(const void*, glm::vec4&);
        void (*move)(void* from, void* to);
        void (*destroy)(void*);
    };
    template <class S>
    static constexpr Ops OpsFor = {
        [](const void* s, glm::vec4& out) { static_cast<const S*>(s)->Read(out); },
        [](void* s, const glm::vec4& v) { static_cast<S*>(s)->Write(v); },
        HasAim<S>::value ? +[](const void* s, glm::vec4& end) {
            if constexpr (HasAim<S>::value) static_cast<const S*>(s)->Aim(end);
        } : nullptr,
        [](void* from, void* to) {
            new (to) S(std::move(*static_cast<S*>(from)));
            static_cast<S*>(from)->~S();
        },
        [](void* s) { static_cast<S*>(s)->~S(); },
    };
    void TakeFrom(TweenAccessor& other) {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }

    alignas(16) unsigned char storage_[kBytes];
    const Ops* ops_ = nullptr;
};

}  // namespace engine

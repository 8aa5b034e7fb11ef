#pragma once
// ParticleSystem: a particle emitter. Particles are born at the emitter (within `shapeRadius`),
// fly out in a cone of half angle `spread` around the emitter's local up (+y), fall with
// `gravity`, slow with `drag`, and die after their lifetime; their size and colour follow
// curves over their normalised age. They live in world space: moving the emitter leaves
// flying particles where they are.
//
// Control: Play() starts emitting (rate and bursts, timed from the start of the cycle), Stop()
// ends emitting and lets live particles finish, Clear() removes live particles at once.
// `playOnAwake` starts the emitter on its first simulated frame unless Play/Stop/Clear was
// called before, so a component that stops the emitter while the scene is being created keeps
// it silent, and settings made right after AddComponent still count.
//
// Simulation runs in Update on game time (or real time with `useUnscaledTime`); its storage is
// sized by `maxParticles` on the first emission, so steady state allocates nothing.
//
// Looks are content: a template whose root carries a ParticleSystem with its fields and
// material. Scenes name the template; code that builds objects copies the template's emitter
// (the copy constructor) onto its own object.

#include "engine/content/Curve.h"
#include "engine/content/FieldTable.h"
#include "engine/content/Gradient.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

enum class ParticleShape : unsigned char {
    Billboard,  // a square facing the camera (sparkles, smoke)
    Flake,      // a small card tumbling in 3D (confetti)
};

const EnumTable& EnumNames(ParticleShape);

struct ParticleBurst {
    float time = 0.0f;  // seconds after the cycle starts
    int32_t count = 10;
    static const FieldTable& Fields();
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    // ---- emission ----
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.0f;        // seconds of one emission cycle
    float rateOverTime = 0.0f;    // particles per second while emitting
    std::vector<ParticleBurst> bursts{{0.0f, 30}};
    int32_t maxParticles = 500;
    bool useUnscaledTime = false;

    // ---- birth ----
    glm::vec2 startLifetime{1.0f, 1.5f};  // seconds, random in [x, y]
    glm::vec2 startSpeed{3.0f, 5.0f};     // units per second
    glm::vec2 startSize{0.15f, 0.25f};    // world units
    glm::vec2 spinSpeed{0.0f, 0.0f};      // degrees per second (flakes tumble, billboards roll)
    float spread = 30.0f;                 // cone half angle in degrees around local +y
    float shapeRadius = 0.0f;             // birth within this distance of the emitter
    glm::vec4 startColor{1.0f};
    /// When not empty, each particle takes one of these at random instead of startColor.
    std::vector<glm::vec4> palette;

    // ---- over life ----
    float gravity = 0.0f;  // units per second squared, pulling along world -y
    float drag = 0.0f;     // fraction of speed lost per second
    /// Size multiplier over normalised age (0 = birth, 1 = death).
    Curve sizeOverLifetime = Curve::Constant(1.0f);
    /// Multiplies the birth colour over normalised age (no keys: white, opaque).
    Gradient colorOverLifetime;
    ParticleShape shape = ParticleShape::Billboard;

    // ---- control ----
    void Play();
    void Stop();
    void Clear();
    /// Emits `count` particles now, whether playing or not.
    void Emit(int count);
    bool isEmitting() const { return emitting_; }
    /// Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    /// Advances the simulation by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::quat rotation;
        glm::vec3 spinAxis;
        glm::vec4 color;
        float spin;  // degrees per second
        float age;
        float lifetime;
        float size;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void Collect(DrawList& list, const RenderView& view) override;
    /// The box round the live particles (each as a ball of its largest size).
    bool WorldBounds(Bounds& out) override;
    static const FieldTable& Fields();

protected:
    void Awake() override;
    void Update() override;

private:
    float Rand01();
    float Range(glm::vec2 r) { return r.x + (r.y - r.x) * Rand01(); }
    void EmitOne(const glm::vec3& origin, const glm::quat& rotation);
    void EmitWindow(float from, float to, bool inclusiveEnd);

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    uint32_t rng_;
    bool emitting_ = false;
    bool autoPlayDecided_ = false;  // set by the first step, or earlier by Play/Stop/Clear
};

}  // namespace engine

/*
 * Simulates one emitter's particles on the CPU and hands them to the draw list as quads. A
 * Simulate step first settles whether to start by itself, then ages and moves the live particles,
 * and last turns the elapsed span of the emission cycle into births: EmitWindow works out how
 * many, EmitOne fills in one particle. Collect and WorldBounds read the same array afterwards and
 * derive the current size from age over lifetime, which therefore must never be zero. Random
 * choices draw on the emitter's own rng_, so adding or removing a draw in EmitOne changes the look
 * of every later particle.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderView.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Emitters get distinct, repeatable streams, apart from the game's own random numbers so that
// effects never change a run's game logic. Before it wakes an emitter is seeded from its handle;
// once awake, from how many emitters woke before it in the run (RenderSystem::NextEffectSeed), so
// the same run draws the same effects however many other objects (templates, assets) were made
// before them.
uint32_t SeedFor(uint32_t n) { return (n * 2654435761u + 40503u) | 1u; }
// The generation is mixed in high up so that a reused slot gets a new stream: index 5 of
// generation 2 seeds from 5 ^ 2097152 = 2097157.
uint32_t SeedFor(const Object& o) { return SeedFor(o.handle().index ^ (o.handle().generation << 20)); }

// White, so that the tint by the material's colour in Collect leaves particle colours as they are.
MaterialPtr ParticleMaterial() {
    MaterialPtr m = Material::Create("Particles", glm::vec4(1.0f), ShaderKind::Unlit);
    m->renderQueue = Material::kTransparentQueue;
    m->transparent = true;
    return m;
}

}  // namespace

// The numbers must match the order of the enumerators; the unnamed parameter only selects the
// overload.
const EnumTable& EnumNames(ParticleShape) {
    static const EnumTable t{"ParticleShape", {{"Billboard", 0}, {"Flake", 1}}};
    return t;
}

const FieldTable& ParticleBurst::Fields() {
    using F = FieldsOf<ParticleBurst>;
    static const FieldTable table = F::Table({
        F::Member<&ParticleBurst::time>("time"),
        F::Member<&ParticleBurst::count>("count"),
    });
    return table;
}

// Lists the settings only. Live state (particles, cycle time, random stream) stays out of the
// table.
const FieldTable& ParticleSystem::Fields() {
    using F = FieldsOf<ParticleSystem>;
    static const FieldTable table = F::Table({
        F::Member<&ParticleSystem::materialAssets>("materialAssets"),
        F::Member<&ParticleSystem::playOnAwake>("playOnAwake"),
        F::Member<&ParticleSystem::looping>("looping"),
        F::Member<&ParticleSystem::duration>("duration"),
        F::Member<&ParticleSystem::rateOverTime>("rateOverTime"),
        F::Member<&ParticleSystem::bursts>("bursts"),
        F::Member<&ParticleSystem::maxParticles>("maxParticles"),
        F::Member<&ParticleSystem::useUnscaledTime>("useUnscaledTime"),
        F::Member<&ParticleSystem::startLifetime>("startLifetime"),
        F::Member<&ParticleSystem::startSpeed>("startSpeed"),
        F::Member<&ParticleSystem::startSize>("startSize"),
        F::Member<&ParticleSystem::spinSpeed>("spinSpeed"),
        F::Member<&ParticleSystem::spread>("spread"),
        F::Member<&ParticleSystem::shapeRadius>("shapeRadius"),
        F::Member<&ParticleSystem::startColor>("startColor"),
        F::Member<&ParticleSystem::palette>("palette"),
        F::Member<&ParticleSystem::gravity>("gravity"),
        F::Member<&ParticleSystem::drag>("drag"),
        F::Member<&ParticleSystem::sizeOverLifetime>("sizeOverLifetime"),
        F::Member<&ParticleSystem::colorOverLifetime>("colorOverLifetime"),
        F::Member<&ParticleSystem::shape>("shape"),
    });
    return table;
}

void ParticleSystem::Awake() {
    Renderer::Awake();
    // A copy made by Instantiate wakes on its own, so it gets a stream of its own.
    rng_ = Engine::Instance ? SeedFor(Engine::Instance->Module<RenderSystem>().NextEffectSeed()) : SeedFor(*this);
}

// The handle's seed serves particles emitted before Awake, which replaces it. Emitters start out
// sharing one material, made when the first of them is constructed.
ParticleSystem::ParticleSystem() : rng_(SeedFor(*this)) {
    static const MaterialPtr shared = ParticleMaterial();
    SetSharedMaterial(shared);
}

// A xorshift step: a state of zero would stay zero for good, which is why SeedFor sets the lowest
// bit. The top 24 bits fit a float exactly, so the result lies in [0, 1) and never reaches 1.
float ParticleSystem::Rand01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Does nothing while already emitting, so the cycle restarts only after a Stop or once it has run
// out. Live particles are kept.
void ParticleSystem::Play() {
    autoPlayDecided_ = true;
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
}

void ParticleSystem::Stop() {
    autoPlayDecided_ = true;
    emitting_ = false;
}

// Emission goes on if it was running; only the live particles go, and the storage stays reserved.
void ParticleSystem::Clear() {
    autoPlayDecided_ = true;
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rotation = t.rotation();
    for (int i = 0; i < count; ++i) EmitOne(origin, rotation);
}

void ParticleSystem::EmitOne(const glm::vec3& origin, const glm::quat& rotation) {
    // Reserves the whole limit at once, so the pushes below do not reallocate; raising
    // maxParticles later grows the storage at the next birth.
    if (particles_.capacity() < size_t(std::max(1, maxParticles))) particles_.reserve(size_t(std::max(1, maxParticles)));
    // At the limit a birth is dropped, not postponed.
    if (int(particles_.size()) >= maxParticles) return;
    // A direction in the cone: uniform over the cap's area.
    const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Equal steps of the cosine cover equal areas of the cap. With a spread of 30 degrees cosMax
    // is 0.866, and a draw of 0.5 gives c = 0.933, about 21 degrees off the axis.
    const float c = 1.0f - Rand01() * (1.0f - cosMax), s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    const float phi = 6.2831853f * Rand01();
    const glm::vec3 dir = rotation * glm::vec3(s * std::cos(phi), c, s * std::sin(phi));
    // The square root spreads births evenly over the disc: a draw of 0.25 lands at half the
    // radius, and the inner half holds a quarter of the area.
    const float r = shapeRadius * std::sqrt(Rand01()), a = 6.2831853f * Rand01();
    Particle p;
    p.position = origin + rotation * glm::vec3(r * std::cos(a), 0.0f, r * std::sin(a));
    p.velocity = dir * Range(startSpeed);
    // The small offset keeps three draws of exactly 0.5 from giving a zero vector, which cannot be
    // normalised.
    p.rotation = glm::angleAxis(6.2831853f * Rand01(), glm::normalize(glm::vec3(Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f) + glm::vec3(0, 0, 1e-3f)));
    p.spinAxis = glm::normalize(glm::vec3(Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f) + glm::vec3(1e-3f, 0, 0));
    p.spin = Range(spinSpeed) * (Rand01() < 0.5f ? -1.0f : 1.0f);
    // With 4 colours a draw of 0.6 gives 2.4, hence entry 2; the min holds the index to the last
    // entry.
    p.color = palette.empty() ? startColor : palette[std::min(palette.size() - 1, size_t(Rand01() * float(palette.size())))];
    p.age = 0.0f;
    // The floor keeps age / lifetime finite in Collect and WorldBounds when startLifetime is zero.
    p.lifetime = std::max(1e-3f, Range(startLifetime));
    p.size = Range(startSize);
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    const Time& time = Time::Get();
    Simulate(useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (!autoPlayDecided_) {
        autoPlayDecided_ = true;
        if (playOnAwake) Play();
    }
    // Age and move; the dead are swapped out (order inside the system does not matter).
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    // The last particle takes the dead one's place and has not been stepped yet, so i stays put
    // and the loop handles it next. Advancing here would skip its step.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= gravity * dt;
        // The factor is clamped at zero so that a long step stops a particle instead of reversing
        // it: drag 2 keeps 0.8 of the velocity over 0.1 s and none over 1 s.
        p.velocity *= keep;
        p.position += p.velocity * dt;
        if (p.spin != 0.0f) p.rotation = glm::angleAxis(glm::radians(p.spin * dt), p.spinAxis) * p.rotation;
        ++i;
    }
    // Births come after the movement, so new particles are first drawn at age zero where they were
    // born.
    if (!emitting_) return;
    const float to = cycleTime_ + dt;
    if (to < duration) {
        EmitWindow(cycleTime_, to, false);
        cycleTime_ = to;
    } else if (looping && duration > 0.0f) {
        // The step is split at the cycle's end: with duration 1, cycleTime_ 0.9 and dt 0.3 the
        // windows are [0.9, 1) and [0, 0.2).
        EmitWindow(cycleTime_, duration, false);
        cycleTime_ = std::min(to - duration, duration);  // a step longer than a cycle runs one more
        EmitWindow(0.0f, cycleTime_, false);
    } else {
        // The last window includes its end, so a burst timed exactly at the duration still fires.
        // A zero duration also ends here, even when looping, after firing its bursts at time 0.
        EmitWindow(cycleTime_, duration, true);
        emitting_ = false;
    }
}

void ParticleSystem::EmitWindow(float from, float to, bool inclusiveEnd) {
    // Bursts whose time falls in [from, to) of the cycle, and the rate's share of the span.
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rotation = t.rotation();
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && (b.time < to || (inclusiveEnd && b.time <= to)))
            for (int i = 0; i < b.count; ++i) EmitOne(origin, rotation);
    // The fraction of a particle left over is carried to the next window: a rate of 30 at 60 steps
    // a second adds 0.5 a step, one birth every second step.
    rateCarry_ += rateOverTime * std::max(0.0f, to - from);
    for (; rateCarry_ >= 1.0f; rateCarry_ -= 1.0f) EmitOne(origin, rotation);
}

bool ParticleSystem::WorldBounds(Bounds& out) {
    out = Bounds{};
    for (const Particle& p : particles_) {
        // A card of size s reaches at most s * sqrt(2) / 2 from its centre whichever way it turns.
        const float reach = p.size * sizeOverLifetime.Evaluate(p.age / p.lifetime) * 0.75f;
        out.Encapsulate(Bounds::FromCentreExtents(p.position, glm::vec3(std::abs(reach))));
    }
    return true;
}

void ParticleSystem::Collect(DrawList& list, const RenderView& view) {
    if (particles_.empty()) return;
    const Mesh& quad = *PrimitiveMesh::Get(PrimitiveType::Quad);
    const Material& m = MaterialFor(0);
    // One matrix serves all billboards, turning the quad's axes to the camera's.
    const glm::mat4 facing = glm::mat4_cast(view.rotation);
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float size = p.size * sizeOverLifetime.Evaluate(t);
        // A curve that reaches zero or below hides the particle without ending its life.
        if (size <= 0.0f) continue;
        glm::mat4 model;
        if (shape == ParticleShape::Flake) {
            model = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation);
            model = glm::scale(model, glm::vec3(size, size * 0.6f, size));
        } else {
            // Facing the camera, rolled by the particle's spin (a diamond at rest).
            float roll = glm::radians(45.0f + p.spin * p.age);
            // Read from the last factor back: the quad is scaled, rolled about its own z axis,
            // turned to the camera, then moved. Rolling before the turn keeps the spin in the view
            // plane.
            model = glm::translate(glm::mat4(1.0f), p.position) * facing;
            model = glm::rotate(model, roll, glm::vec3(0, 0, 1));
            model = glm::scale(model, glm::vec3(size));
        }
        list.Add(quad, 0, m, model, p.color * colorOverLifetime.Evaluate(t) * m.color);
    }
}

}  // namespace engine

#include "maze/MazeBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/WorldText.h"
#include "engine/platform/Log.h"
#include "maze/MazeFraming.h"
#include "maze/MazeSolver.h"
#include "maze/TunnixArrival.h"
#include "maze/TunnixBubbleBehaviour.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixLevelPart.h"
#include "maze/TunnixLevelPartCameraTarget.h"
#include "maze/TunnixLocker.h"
#include "maze/TunnixWall.h"

#include <algorithm>
#include <cmath>

// Sections: object helpers · cells · sections and lockers · framing · the level

namespace {

using engine::GameObject;
using engine::Transform;

constexpr float kCell = MazeModel::kCellSize;

// The returned reference stays good as long as the parent's tree does. The position is relative to
// the parent, so children of a cell object give offsets from that cell's centre.
GameObject& Child(GameObject& parent, const char* name, const glm::vec3& localPosition = glm::vec3(0.0f)) {
    engine::TemplateObject o = GameObject::CreateTemplate(name);
    o->transform().SetParent(&parent.transform(), false);
    o->transform().SetLocalPosition(localPosition);
    return *o.release();  // owned by the parent's tree
}

// A null material leaves the renderer's own material list untouched. The primitive type is stored
// beside the mesh, so both must change together.
engine::MeshRenderer& Mesh(GameObject& o, engine::PrimitiveType type, const engine::MaterialAsset* material) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMesh(engine::PrimitiveMesh::Get(type));
    r.primitive = type;
    if (material) r.materialAssets = {material};
    return r;
}

// A silent copy of `look` (the emitter on a particle template's root) on `o`: the level plays it
// when its moment comes.
engine::ParticleSystem& Particles(GameObject& o, const engine::ParticleSystem& look) {
    auto& p = o.AddComponent<engine::ParticleSystem>(look);
    p.playOnAwake = false;
    return p;
}

// A solid cell on the walls' layer, rising `height` above the floor (and a little below it).
// Its position is the cell centre, raised to the middle of the block: the slide target (wall
// position − direction × 1.5, at height 0) is then the centre of the cell in front, and a wall
// next to the avatar stands about 1.5 away.
GameObject& WallObject(GameObject& parent, const char* name, const glm::vec3& at, const glm::vec3& size,
                       float height, const engine::MaterialAsset* material) {
    // With height 2 the centre is at 0.75 and the scale is 2.5, so the block runs from -0.5 to 2.
    // The y of `size` is not read; callers pass 0 there.
    GameObject& o = Child(parent, name, at + glm::vec3(0.0f, height * 0.5f - 0.25f, 0.0f));
    o.SetLayer(TunnixPlayer::kWallLayer);
    o.transform().SetLocalScale({size.x, height + 0.5f, size.z});
    Mesh(o, engine::PrimitiveType::Cube, material);
    o.AddComponent<engine::BoxCollider>();
    o.AddComponent<TunnixWall>();
    return o;
}

struct Builder {
    const MazeModel& m;
    const MazeSettings& s;
    const engine::ParticleSystem& sparkle;
    const engine::ParticleSystem& confetti;

    // World position of a cell, not to be mixed up with m.At, which gives the cell's character.
    glm::vec3 At(const MazeCell& c) const { return m.WorldPosition(c); }

    // ----------------------------------------------------------------------------------------
    // Cells

    // A popped dome's base lies this far (world units) above its tile. The depth buffer tells
    // surfaces apart to about d^2 / (near * 2^24): with the cameras' near plane of 0.3 that is
    // 0.0001 at the farthest framing the levels use (about 26 units) and 0.0004 at 50, so 0.02
    // holds with a wide margin at every distance, and it is too thin to see from the side.
    static constexpr float kDomeLift = 0.02f;

    GameObject& Floor(GameObject& parent, const MazeCell& c) {
        // Half the 0.3 thickness below zero puts the top of the tile at height 0, level with the
        // bubble blocks and the bridge planks.
        GameObject& o = Child(parent, "Floor", At(c) + glm::vec3(0.0f, -0.15f, 0.0f));
        o.transform().SetLocalScale({kCell, 0.3f, kCell});
        Mesh(o, engine::PrimitiveType::Cube, s.floorMaterial);
        return o;
    }

    // A bubble: the root holds the trigger and the pop burst; "Block" is the cell's floor tile
    // (or the bridge plank under it), "Dome" the part that flips.
    GameObject& Bubble(GameObject& parent, const glm::vec3& localPosition, engine::Renderer* plank) {
        GameObject& o = Child(parent, "Bubble", localPosition);
        auto& trigger = o.AddComponent<engine::SphereCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetRadius(0.45f);
        trigger.SetCenter({0.0f, 0.2f, 0.0f});
        auto& burst = Particles(o, sparkle);
        auto& bubble = o.AddComponent<TunnixBubbleBehaviour>();
        if (!plank) {
            GameObject& block = Child(o, "Block", {0.0f, -0.15f, 0.0f});
            block.transform().SetLocalScale({kCell, 0.3f, kCell});
            plank = &Mesh(block, engine::PrimitiveType::Cube, s.blockMaterial);
        }
        // The dome's flat base stands a little above the tile: a popped dome flips into the tile
        // and that base becomes the cell's coloured top, which must never share the tile's plane
        // (the two would z-fight in streaks). See kDomeLift.
        GameObject& dome = Child(o, "Dome", {0.0f, kDomeLift, 0.0f});
        dome.transform().SetLocalScale({1.1f, 1.4f, 1.1f});
        bubble.pop = &dome.transform();
        bubble.bubbleRenderer = &Mesh(dome, engine::PrimitiveType::Dome, s.bubbleMaterial);
        bubble.cubeRenderer = plank;
        bubble.particles = &burst;
        return o;
    }

    // A bridge: falls as one piece with the bubble on it.
    GameObject& Bridge(GameObject& parent, const MazeCell& c) {
        GameObject& o = Child(parent, "Bridge", At(c));
        // The plank is a child of its own so that its flattening scale does not reach the bubble,
        // which hangs on the unscaled bridge root. Its top is at height 0, and the 0.96 leaves a
        // narrow gap between neighbouring planks.
        GameObject& plank = Child(o, "Plank", {0.0f, -0.12f, 0.0f});
        plank.transform().SetLocalScale({kCell * 0.96f, 0.24f, kCell * 0.96f});
        engine::MeshRenderer& r = Mesh(plank, engine::PrimitiveType::Cube, s.bridgeMaterial);
        if (m.At(c) == 'b') Bubble(o, glm::vec3(0.0f), &r);
        return o;
    }

    // Floor, bubble or bridge for one floor cell; bridges are appended to `bridges`.
    void Cell(GameObject& parent, const MazeCell& c, std::vector<engine::Ref<GameObject>>* bridges) {
        // 'S' and '.' both end up as plain floor. The arrival passes null for `bridges`: a bridge
        // there is still built, but no locker gets to know it.
        const char ch = m.At(c);
        if (ch == '=' || ch == 'b') {
            GameObject& b = Bridge(parent, c);
            if (bridges) bridges->emplace_back(b);
        } else if (ch == 'o') {
            Bubble(parent, At(c), nullptr);
        } else {
            Floor(parent, c);
        }
    }

    // ----------------------------------------------------------------------------------------
    // Sections and lockers

    bool HorizontalPassage(const MazeCell& p) const { return m.At(p.col - 1, p.row) != '#'; }

    void Locker(GameObject& section, const MazeSection& sec, std::vector<engine::Ref<GameObject>> bridges) {
        GameObject& o = Child(section, "Locker", At(sec.exit));
        auto& locker = o.AddComponent<TunnixLocker>();
        locker.isStartPlatform = sec.isStart;
        locker.bridgeObjects = std::move(bridges);
        GameObject& floor = Child(o, "Floor", {0.0f, -0.15f, 0.0f});  // the passage's own tile
        floor.transform().SetLocalScale({kCell, 0.3f, kCell});
        Mesh(floor, engine::PrimitiveType::Cube, s.floorMaterial);
        locker.wallExit = &WallObject(o, "Exit Wall", glm::vec3(0.0f), {kCell, 0, kCell}, s.wallHeight, s.wallMaterial);
        if (sec.isStart) return;  // the start section has no gate and shows no count
        const bool across = HorizontalPassage(sec.exit);
        const glm::vec3 slab = across ? glm::vec3(0.45f, 0, kCell) : glm::vec3(kCell, 0, 0.45f);
        GameObject& gate = WallObject(o, "Gate", glm::vec3(0.0f), slab, s.wallHeight, s.gateMaterial);
        locker.lockerObject = &gate;
        locker.wallCollider = gate.GetComponent<engine::BoxCollider>();
        GameObject& label = Child(o, "Label", {0.0f, s.labelHeight, 0.0f});
        GameObject& count = Child(label, "Count");
        count.transform().SetLocalEulerAngles({s.cameraPitch, 0.0f, 0.0f});  // faces the rig
        auto& text = count.AddComponent<engine::WorldText>();
        text.size = s.labelSize;
        // The title's outline: dark blue around white digits, readable over the white floor.
        text.outlineWidth = 0.06f * s.labelSize;
        text.outlineColor = {0x1F / 255.0f, 0x3A / 255.0f, 0x68 / 255.0f, 1.0f};
        locker.bubbleTextParent = &label.transform();
        locker.countText = &text;
        GameObject& burst = Child(o, "Unlock Burst", {0.0f, 0.5f, 0.0f});
        locker.unlockParticle = &Particles(burst, sparkle);
    }

    void CameraTrigger(GameObject& section, const MazeSection& sec, const std::vector<glm::vec3>& points) {
        const MazeCameraPose pose = MazeFraming::Frame(points, s.cameraPitch, BuildView());
        GameObject& o = Child(section, "Camera Trigger", At(sec.entry));
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({kCell * 0.9f, 2.0f, kCell * 0.9f});
        auto& trigger = o.AddComponent<TunnixLevelPartCameraTarget>();
        GameObject& target = Child(o, "Camera Pose");
        target.transform().SetPosition(pose.position);
        target.transform().SetRotation(pose.rotation);
        trigger.cameraTarget = &target.transform();
        for (const glm::vec3& p : points) trigger.framedPoints.push_back(p - At(sec.entry));
        trigger.cameraPitch = s.cameraPitch;
        trigger.hudBands = MazeFraming::Bands::Of(s);
    }

    void Section(GameObject& root, const MazeSection& sec, int index, bool last) {
        GameObject& o = Child(root, ("Section " + std::to_string(index)).c_str());
        o.AddComponent<TunnixLevelPart>();
        std::vector<engine::Ref<GameObject>> bridges;
        for (const MazeCell& c : sec.cells) Cell(o, c, &bridges);
        Locker(o, sec, std::move(bridges));
        if (sec.isStart) return;
        std::vector<MazeCell> framed = sec.cells;
        framed.push_back(sec.exit);
        if (last) {
            framed.insert(framed.end(), m.arrivalRegion.begin(), m.arrivalRegion.end());
            framed.push_back(m.arrivalWall);
        }
        std::vector<glm::vec3> points;
        CellPoints(framed, points);
        MazeFraming::CounterPoints(At(sec.exit) + glm::vec3(0.0f, s.labelHeight, 0.0f), s, points);
        CameraTrigger(o, sec, points);
    }

    // ----------------------------------------------------------------------------------------
    // Framing

    // The poses stored in the level are for the 9:16 reference screen; the rig frames again for
    // the screen it runs on (TunnixLevelPartCameraTarget, TunnixLevel).
    MazeFraming::View BuildView() const {
        return MazeFraming::ViewFor(1080, 1920, {}, false, MazeFraming::Bands::Of(s), s.cameraFieldOfView);
    }

    void CellPoints(const std::vector<MazeCell>& cells, std::vector<glm::vec3>& out) const {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const MazeCell& c : cells) {
            const glm::vec3 p = At(c);
            lo = glm::min(lo, glm::vec2(p.x, p.z) - kCell * 0.5f);
            hi = glm::max(hi, glm::vec2(p.x, p.z) + kCell * 0.5f);
        }
        MazeFraming::BoxPoints(lo, hi, s, out);
    }

    // What the start screen frames: the whole level (every section, its gates' counters and the
    // arrival), and the start section with the way out of it (its exit and the cells past it).
    void StartFraming(TunnixLevel& level) const {
        std::vector<MazeCell> all, start;
        for (const MazeSection& sec : m.sections) {
            all.insert(all.end(), sec.cells.begin(), sec.cells.end());
            all.push_back(sec.exit);
            if (sec.isStart) {
                start = sec.cells;
                start.push_back(sec.exit);
                start.push_back(sec.entry);
            }
        }
        all.insert(all.end(), m.arrivalRegion.begin(), m.arrivalRegion.end());
        all.push_back(m.arrivalWall);
        for (size_t i = 0; i + 1 < m.sections.size(); ++i)
            if (m.sections[i].isStart) start.push_back(m.sections[i + 1].entry);  // the first cell past the exit
        CellPoints(all, level.levelPoints);
        for (const MazeSection& sec : m.sections)
            if (!sec.isStart)
                MazeFraming::CounterPoints(At(sec.exit) + glm::vec3(0.0f, s.labelHeight, 0.0f), s, level.levelPoints);
        if (!start.empty()) CellPoints(start, level.startPoints);
        level.cellSize = kCell;
        level.cameraPitch = s.cameraPitch;
        level.hudBands = MazeFraming::Bands::Of(s);
        level.hudBands.top = s.startHudTop;  // the start screen's title and tagline
        level.startCellPixels = s.startCellPixels;
    }

    MazeCameraPose FrameCells(const std::vector<MazeCell>& cells, float closeness) const {
        std::vector<glm::vec3> points;
        CellPoints(cells, points);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& p : points) lo = glm::min(lo, glm::vec2(p.x, p.z)), hi = glm::max(hi, glm::vec2(p.x, p.z));
        MazeCameraPose pose = MazeFraming::Frame(points, s.cameraPitch, BuildView());
        if (closeness != 1.0f) {
            const glm::vec3 centre((lo.x + hi.x) * 0.5f, 0.0f, (lo.y + hi.y) * 0.5f);
            pose.position = centre + (pose.position - centre) * closeness;
        }
        return pose;
    }

    // ----------------------------------------------------------------------------------------
    // The level

    void Arrival(GameObject& root) {
        GameObject& o = Child(root, "Arrival");
        auto& arrival = o.AddComponent<TunnixArrival>();
        for (const MazeCell& c : m.arrivalRegion) Cell(o, c, nullptr);
        std::vector<MazeCell> framed = m.arrivalRegion;
        framed.push_back(m.arrivalWall);
        const MazeCameraPose pose = FrameCells(framed, s.finishCloseness);
        GameObject& target = Child(o, "Finish Pose");
        target.transform().SetPosition(pose.position);
        target.transform().SetRotation(pose.rotation);
        arrival.cameraTarget = &target.transform();
        GameObject& confettiObject = Child(o, "Confetti", At(m.arrivalFloor) + glm::vec3(0.0f, 0.5f, 0.0f));
        arrival.confettiParticle = &Particles(confettiObject, confetti);
    }

    void Walls(GameObject& root) {
        GameObject& walls = Child(root, "Walls");
        for (int r = 0; r < m.height; ++r)
            for (int c = 0; c < m.width; ++c) {
                const char ch = m.At(c, r);
                // Passage cells are skipped because their lockers build the walls there, and void
                // gets no object.
                if (ch != '#' && ch != 'A') continue;
                const bool arrival = ch == 'A';
                GameObject& w = WallObject(walls, arrival ? "Arrival Wall" : "Wall", At({c, r}), {kCell, 0, kCell},
                                           s.wallHeight, arrival ? s.arrivalMaterial : s.wallMaterial);
                w.GetComponent<TunnixWall>()->isArrival = arrival;
            }
    }
};

// The component `T` on the root of the settings' template `field`, or null with the error added.
template <class T>
const T* TemplateRoot(const engine::Ref<GameObject>& ref, const char* field, const char* type, const std::string& file,
                      engine::ContentErrors& errors) {
    const GameObject* root = ref.Get();
    if (const T* found = root ? root->GetComponent<T>() : nullptr) return found;
    errors.Add(file, {}, "", std::string("the maze settings' ") + field + " " +
                                 (root ? std::string("has no ") + type + " on its root" : "is not set") + " (" +
                                 MazeSettings::kPath + ")");
    return nullptr;
}

}  // namespace

engine::TemplateObject MazeBuilder::Build(const MazeModel& model, const MazeSettings& settings, const std::string& file,
                                          engine::ContentErrors& errors) {
    const auto* player = TemplateRoot<TunnixPlayer>(settings.avatarTemplate, "avatarTemplate", "TunnixPlayer", file, errors);
    const auto* sparkle = TemplateRoot<engine::ParticleSystem>(settings.sparkleTemplate, "sparkleTemplate",
                                                               "ParticleSystem", file, errors);
    const auto* confetti = TemplateRoot<engine::ParticleSystem>(settings.confettiTemplate, "confettiTemplate",
                                                                "ParticleSystem", file, errors);
    if (!player || !sparkle || !confetti) return nullptr;
    engine::TemplateObject root = GameObject::CreateTemplate(model.name);
    auto& level = root->AddComponent<TunnixLevel>();
    level.gradientStep = model.gradientStep;
    if (model.gradient.empty()) {
        level.bubbleGraddient = settings.bubbleGradient;
    } else {
        const size_t n = model.gradient.size();
        for (size_t i = 0; i < n; ++i)
            level.bubbleGraddient.AddColourKey(n == 1 ? 0.0f : float(i) / float(n - 1), glm::vec3(model.gradient[i]));
    }
    // The level is lost once the avatar rests where it can no longer win: the solver finds those
    // positions once, here, for every copy of the level.
    MazeTraps traps = MazeTraps::Find(model, kTrapStateLimit, kTrapByteBudget);
    if (!traps.searched())
        engine::Log::Warning("level \"" + model.name + "\" (" + file + "): " +
                             MazeSolver::LimitText(traps.verdict(), kTrapStateLimit, kTrapByteBudget) +
                             ", so a dead end does not end the game");
    if (!traps.empty()) level.traps = std::make_shared<const MazeTraps>(std::move(traps));
    Builder b{model, settings, *sparkle, *confetti};
    b.Walls(*root);
    for (size_t i = 0; i < model.sections.size(); ++i)
        b.Section(*root, model.sections[i], int(i), i + 1 == model.sections.size());
    b.Arrival(*root);
    b.StartFraming(level);
    engine::TemplateObject copy = engine::InstantiateTemplate(player->gameObject());
    copy->transform().SetParent(&root->transform(), false);
    copy->transform().SetLocalPosition(model.WorldPosition(model.start));
    auto* avatar = copy->GetComponent<TunnixPlayer>();
    avatar->avatarType = model.avatar;
    avatar->speed = model.speed;
    copy.release();
    return root;
}

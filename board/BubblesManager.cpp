#include "board/BubblesManager.h"

#include "core/LevelManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

engine::Ref<BubblesManager> BubblesManager::Instance;

namespace {

engine::Trace* ActiveTrace() {
    engine::Engine* e = engine::Engine::Instance;
    if (!e || !e->trace().wanted()) return nullptr;
    return &e->trace();
}

nlohmann::json ColourJson(const glm::vec4& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

glm::vec2 Ground(const Bubble& b) {
    const glm::vec3 p = b.transform().position();
    return {p.x, p.z};
}

// Even-odd rule against the closed trail: a point is inside when a ray towards +x crosses the
// trail's edges an odd number of times. Edges are half-open in z, so a vertex on the ray's line
// is counted once.
template <class Visit>
void ForEachCrossing(std::span<const engine::Ref<Bubble>> loop, float z, Visit visit) {
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        const Bubble* a = loop[i].Get();
        const Bubble* b = loop[(i + 1) % n].Get();
        if (!a || !b) continue;
        const glm::vec2 pa = Ground(*a), pb = Ground(*b);
        if ((pa.y > z) == (pb.y > z)) continue;
        visit(pa.x + (z - pa.y) * (pb.x - pa.x) / (pb.y - pa.y));
    }
}

bool InsideLoop(std::span<const engine::Ref<Bubble>> loop, const glm::vec2& point) {
    bool inside = false;
    ForEachCrossing(loop, point.y, [&](float x) {
        if (x > point.x) inside = !inside;
    });
    return inside;
}

}  // namespace

const engine::FieldTable& BubblesManager::Fields() {
    using F = engine::FieldsOf<BubblesManager>;
    static const engine::FieldTable table = F::Table({
        F::Member<&BubblesManager::bubbleNumber>("bubbleNumber"),
        F::Member<&BubblesManager::bubbleTemplate>("bubbleTemplate"),
        F::Member<&BubblesManager::distanceToCloseLoop>("distanceToCloseLoop"),
    });
    return table;
}

void BubblesManager::Awake() {
    Instance = this;
    if (engine::TweenRunner* runner = engine::TweenRunner::Current())
        runner->SetCapacity(std::max<size_t>(runner->tweenCapacity(), 1250),
                            std::max<size_t>(runner->chainCapacity(), 125));
}

void BubblesManager::Start() { CreateZone(); }

void BubblesManager::CreateZone() {
    const engine::GameObject* tpl = bubbleTemplate.Get();
    if (!tpl || !tpl->GetComponent<Bubble>()) {
        engine::Log::Error("object \"" + gameObject().name + "\": BubblesManager needs a bubbleTemplate with a Bubble; no board is built");
        return;
    }
    // Measure the bubble on a throwaway copy, as a live bubble would be sized.
    engine::GameObject& probe = engine::Instantiate(*tpl);
    const glm::vec3 size = probe.GetComponent<Bubble>()->Size();
    engine::DestroyImmediate(probe);
    const float px = 0.5f * size.x, pz = 0.5f * size.z;

    engine::Transform* container = nullptr;
    if (Vorrel::LevelManager* lm = Vorrel::LevelManager::Instance.Get()) container = lm->gameContainer.Get();
    if (!container) {
        engine::Log::Error("object \"" + gameObject().name + "\": no LevelManager game container; the board's bubbles go under the board");
        container = &transform();
    }
    const float nx = bubbleNumber.x, ny = bubbleNumber.y;
    for (int i = 0; float(i) < nx; ++i) {
        std::vector<engine::Ref<Bubble>>& column = allBubbles.emplace_back();
        for (int j = 0; float(j) < ny; ++j) {
            Bubble* bubble = engine::Instantiate(*tpl, container).GetComponent<Bubble>();
            bubble->OnPopped.Add(this, &BubblesManager::Bubble_OnPopped);
            bubble->SetCell(i, j);
            bubble->transform().SetPosition({px * float(i) - px * nx * 0.5f, 0.0f, pz * float(j) - pz * ny * 0.5f});
            column.emplace_back(bubble);
            ++bubbleCount_;
        }
    }
    ReserveForFill();
}

void BubblesManager::ReserveForFill() {
    // A fill's front holds at most about two cells per column and row, each with one pending
    // step, and every pop runs two tweens for about sixteen waves: room for that up front keeps a
    // large board's fill from growing the pools mid-play.
    engine::TweenRunner* runner = engine::TweenRunner::Current();
    if (!runner || allBubbles.empty()) return;
    const size_t edge = allBubbles.size() + allBubbles[0].size();
    runner->SetCapacity(std::max(runner->tweenCapacity(), 32 * edge), std::max(runner->chainCapacity(), 4 * edge));
}

PoppedBubbleState* BubblesManager::StateOf(const glm::vec4& color) {
    // Keys match bit for bit, so a NaN colour still finds its own state instead of a new one
    // at every pop.
    for (auto& [key, state] : poppedBubbles)
        if (std::memcmp(&key, &color, sizeof color) == 0) return &state;
    return nullptr;
}

void BubblesManager::Bubble_OnPopped(Bubble& bubble, const glm::vec4& color) {
    if (bubble.column() >= 0) ++poppedCount_;
    engine::Trace* trace = ActiveTrace();
    if (trace) trace->Record("board", "pop", {{"col", bubble.column()}, {"row", bubble.row()}, {"colour", ColourJson(color)}});
    PoppedBubbleState* state = StateOf(color);
    if (!state) {
        state = &poppedBubbles.emplace_back(color, PoppedBubbleState{}).second;
        state->distanceToCloseLoop = float(distanceToCloseLoop);
    }
    if (!state->loopStarted) {
        state->Reset();
        state->bubbles.emplace_back(&bubble);
        return;
    }
    PoppedBubbleState::Closed closedOn;
    std::span<const engine::Ref<Bubble>> loop = state->AddPopBubble(bubble, &closedOn);
    if (loop.empty()) return;
    if (trace)
        trace->Record("board", "loop", {{"size", loop.size()}, {"closedOn", closedOn == PoppedBubbleState::Closed::Run ? "run" : "old"}});
    const glm::vec3 centre = GetCenter(loop, state->oldList);
    if (std::isfinite(centre.x) && std::isfinite(centre.z))
        if (Bubble* start = FillStart(loop, centre)) FillCell(*start, color, 0);
    state->loopStarted = false;
}

glm::vec3 BubblesManager::GetCenter(std::span<const engine::Ref<Bubble>> bubbles,
                                    std::span<const engine::Ref<Bubble>> oldList) {
    if (bubbles.empty()) return glm::vec3(0.0f);
    // A sorted copy of the old trail makes the membership test logarithmic; the buffer is kept.
    oldScratch_.clear();
    for (const engine::Ref<Bubble>& b : oldList)
        if (const Bubble* p = b.Get()) oldScratch_.push_back(p);
    std::sort(oldScratch_.begin(), oldScratch_.end());
    float sx = 0.0f, sz = 0.0f;
    for (const engine::Ref<Bubble>& ref : bubbles) {
        const Bubble* b = ref.Get();
        if (!b || std::binary_search(oldScratch_.begin(), oldScratch_.end(), b)) continue;
        const glm::vec3 p = b->transform().position();
        sx += p.x;
        sz += p.z;
    }
    const float count = float(bubbles.size());
    return {sx / count, 0.0f, sz / count};
}

Bubble* BubblesManager::At(int column, int row) const {
    if (column < 0 || size_t(column) >= allBubbles.size()) return nullptr;
    const std::vector<engine::Ref<Bubble>>& c = allBubbles[size_t(column)];
    if (row < 0 || size_t(row) >= c.size()) return nullptr;
    return c[size_t(row)].Get();
}

std::pair<int, int> BubblesManager::NearestCell(const glm::vec3& pos) const {
    int column = -1;
    float best = FLT_MAX;
    for (size_t x = 0; x < allBubbles.size(); ++x) {
        const Bubble* first = allBubbles[x].empty() ? nullptr : allBubbles[x][0].Get();
        if (!first) continue;
        const float d = std::fabs(pos.x - first->transform().position().x);
        if (d <= best) best = d, column = int(x);
    }
    if (column < 0) return {-1, -1};
    int row = -1;
    best = FLT_MAX;
    const std::vector<engine::Ref<Bubble>>& c = allBubbles[size_t(column)];
    for (size_t y = 0; y < c.size(); ++y) {
        const Bubble* b = c[y].Get();
        if (!b) continue;
        const float d = std::fabs(pos.z - b->transform().position().z);
        if (d <= best) best = d, row = int(y);
    }
    return {column, row};
}

void BubblesManager::FillFrom(const glm::vec3& pos, const glm::vec4& color) {
    const auto [column, row] = NearestCell(pos);
    if (Bubble* b = At(column, row)) FillFrom(*b, color);
}

bool BubblesManager::FillFrom(Bubble& bubble, const glm::vec4& color) { return FillCell(bubble, color, 0); }

bool BubblesManager::FillCell(Bubble& bubble, const glm::vec4& color, int wave) {
    if (bubble.popped) return false;
    if (wave == 0) Vorrel::SoundManager::PlaySoundEffect("Fill");
    bubble.Pop(color, true, Vorrel::SoundManager::SemitonesUp(wave));
    const int column = bubble.column(), row = bubble.row();
    if (At(column, row) != &bubble) return false;
    ++poppedCount_;
    if (engine::Trace* trace = ActiveTrace())
        trace->Record("board", "fill", {{"col", column}, {"row", row}, {"wave", wave}});
    // The chain belongs to the board: a board destroyed mid-fill takes its pending steps along.
    engine::StartTweenChain(this).ThenWait(kFillStepSeconds).ThenCall([this, column, row, color, wave] {
        SpreadFrom(column, row, color, wave + 1);
    });
    return true;
}

void BubblesManager::SpreadFrom(int x, int y, const glm::vec4& color, int wave) {
    const int rows = x >= 0 && size_t(x) < allBubbles.size() ? int(allBubbles[size_t(x)].size()) : 0;
    const int columns = int(allBubbles.size());
    // Neighbours in a fixed order: row below, row above, column left, column right. A neighbour
    // destroyed with the level is skipped.
    if (y > 0)
        if (Bubble* b = At(x, y - 1)) FillCell(*b, color, wave);
    if (y < rows - 1)
        if (Bubble* b = At(x, y + 1)) FillCell(*b, color, wave);
    if (x > 0)
        if (Bubble* b = At(x - 1, y)) FillCell(*b, color, wave);
    if (x < columns - 1)
        if (Bubble* b = At(x + 1, y)) FillCell(*b, color, wave);
}

Bubble* BubblesManager::FillStart(std::span<const engine::Ref<Bubble>> loop, const glm::vec3& centre) {
    const auto [column, row] = NearestCell(centre);
    Bubble* start = At(column, row);
    if (!start) return nullptr;
    // A popped centre cell fills nothing (FillCell says so); an unpopped one inside the loop is
    // where the fill starts.
    if (start->popped || InsideLoop(loop, Ground(*start))) return start;

    // The centre fell outside a concave loop: take the nearest unpopped cell inside it, scanning
    // the loop's bounding box one row at a time.
    int c0 = INT32_MAX, c1 = -1, r0 = INT32_MAX, r1 = -1;
    for (const engine::Ref<Bubble>& ref : loop) {
        const Bubble* b = ref.Get();
        if (!b || b->column() < 0) continue;
        c0 = std::min(c0, b->column()), c1 = std::max(c1, b->column());
        r0 = std::min(r0, b->row()), r1 = std::max(r1, b->row());
    }
    Bubble* best = nullptr;
    float bestDistance = FLT_MAX;
    for (int r = r0; r <= r1; ++r) {
        const Bubble* probe = nullptr;
        for (int c = c0; c <= c1 && !probe; ++c) probe = At(c, r);
        if (!probe) continue;
        crossings_.clear();
        ForEachCrossing(loop, Ground(*probe).y, [this](float x) { crossings_.push_back(x); });
        for (int c = c0; c <= c1; ++c) {
            Bubble* b = At(c, r);
            if (!b || b->popped) continue;
            const glm::vec2 p = Ground(*b);
            const auto right = std::count_if(crossings_.begin(), crossings_.end(), [&](float x) { return x > p.x; });
            if (right % 2 == 0) continue;
            const float d = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.z) * (p.y - centre.z);
            if (d < bestDistance) bestDistance = d, best = b;
        }
    }
    return best;
}

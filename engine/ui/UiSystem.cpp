#include "engine/ui/UiSystem.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct UiSystem::WalkState {
    glm::mat4 matrix{1.0f};
    Rect rect;  // this node's rect, the parent rect of its children
    Rect safe;  // the canvas's safe rect in this node's space
    bool mirror = false;  // lay children out mirrored (a right-to-left canvas)
    float alpha = 1.0f;
    bool raycasts = true;
    struct Tint {
        const Graphic* target;
        glm::vec4 color;
    };
    // Controls above (or on) the node whose state colour may apply to a graphic below.
    std::array<Tint, 4> tints{};
    int tintCount = 0;
    UiDrawList* list = nullptr;  // null: hit testing only
};

namespace {

// The UI components of one object, found in one pass, by exact type where the class is known
// (others by cast): the walk visits every element every frame.
struct Parts {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    Selectable* control = nullptr;
};

Parts PartsOf(const GameObject& go) {
    static const ComponentType* const transformType = &ComponentType::Of<Transform>();
    static const ComponentType* const canvasType = &ComponentType::Of<Canvas>();
    static const ComponentType* const rectType = &ComponentType::Of<RectTransform>();
    static const ComponentType* const groupType = &ComponentType::Of<CanvasGroup>();
    static const ComponentType* const imageType = &ComponentType::Of<Image>();
    static const ComponentType* const labelType = &ComponentType::Of<Label>();
    Parts p;
    for (Component* c : go.components()) {
        const ComponentType* t = &c->type();
        if (t == transformType) continue;
        if (t == rectType) p.rect = static_cast<RectTransform*>(c);
        else if (t == imageType || t == labelType) p.graphic = p.graphic ? p.graphic : static_cast<Graphic*>(c);
        else if (t == groupType) p.group = p.group ? p.group : static_cast<CanvasGroup*>(c);
        else if (t == canvasType) p.canvas = static_cast<Canvas*>(c);
        else if (auto* control = p.control ? nullptr : c->As<Selectable>()) p.control = control;
        else if (!p.graphic) p.graphic = c->As<Graphic>();  // a graphic of the game's own
    }
    return p;
}

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine.AddSystem(FramePhase::Input, *this);
    engine.Module<RenderSystem>().AddOverlay(*this, 100);
    overlayRegistered_ = true;
}

UiSystem::~UiSystem() {
    engine_.RemoveSystem(*this);
    if (RenderSystem* r = engine_.FindModule<RenderSystem>(); r && overlayRegistered_) r->RemoveOverlay(*this);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
    layoutDirty_ = true;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    layoutDirty_ = true;
}

void UiSystem::SortCanvases() {
    // An insertion sort: stable, in place, and fast for the handful of canvases a game has.
    // (std::stable_sort takes a temporary buffer from the heap on every call, so every frame.)
    ordered_.assign(canvases_.begin(), canvases_.end());
    for (size_t i = 1; i < ordered_.size(); ++i) {
        Canvas* c = ordered_[i];
        size_t j = i;
        for (; j > 0 && ordered_[j - 1]->sortOrder > c->sortOrder; --j) ordered_[j] = ordered_[j - 1];
        ordered_[j] = c;
    }
}

void UiSystem::WalkCanvas(Canvas& canvas, UiDrawList* list, Hit* hit) {
    WalkState root;
    root.rect = canvas.rect();
    root.safe = canvas.safeRect();
    root.mirror = rightToLeft_;
    root.list = list;
    Walk(canvas.transform(), root, hit);
}

void UiSystem::Walk(Transform& node, const WalkState& parent, Hit* hit) {
    GameObject& go = node.gameObject();
    if (!go.activeSelf()) return;
    const Parts parts = PartsOf(go);
    const bool drawing = parent.list || hit;  // else a layout-only walk: no matrices, no graphics
    WalkState s = parent;
    if (!parts.canvas) {  // the canvas is the root: its own Transform is not applied
        if (parts.rect) {
            const Rect in = parts.rect->LayoutParent(parent.rect, parent.safe);
            s.mirror = parent.mirror && parts.rect->mirrorInRtl();
            parts.rect->ApplyLayout(in, s.mirror);
            s.rect = parts.rect->LocalRectIn(in);
        } else {
            s.rect = Rect{};
        }
        // UI elements move, they do not turn or scale their layout: the safe rect follows the
        // node's offset only.
        const glm::vec2 at(node.localPosition());
        s.safe = {parent.safe.min - at, parent.safe.max - at};
        Selectable* control = parts.control;
        if (drawing) {
            glm::mat4 local = LocalMatrix(node);
            if (control && control->pressed() && control->pressedScale != 1.0f)
                local = local * glm::scale(glm::mat4(1.0f), glm::vec3(control->pressedScale));
            s.matrix = parent.matrix * local;
            if (control && control->isActiveAndEnabled() && s.tintCount < int(s.tints.size()))
                s.tints[size_t(s.tintCount++)] = {control->tintTarget(), control->StateColor()};
        }
    }
    if (CanvasGroup* g = parts.group; g && g->isActiveAndEnabled()) {
        s.alpha = (g->ignoreParentGroups ? 1.0f : s.alpha) * g->alpha;
        s.raycasts = (g->ignoreParentGroups || s.raycasts) && g->blocksRaycasts;
    }
    if (Graphic* graphic = parts.graphic; drawing && graphic && graphic->isActiveAndEnabled()) {
        if (s.list && s.alpha > 0.0f) {
            UiDrawState d{s.matrix, s.rect, glm::vec4(1.0f, 1.0f, 1.0f, s.alpha), s.mirror};
            for (int i = 0; i < s.tintCount; ++i)
                if (s.tints[size_t(i)].target == graphic) d.tint *= s.tints[size_t(i)].color;
            graphic->Populate(*s.list, d);
        }
        if (hit && graphic->raycastTarget && s.raycasts) {
            glm::vec2 p(glm::inverse(s.matrix) * glm::vec4(hit->canvasPoint, 0.0f, 1.0f));
            if (s.rect.Contains(p)) hit->graphic = graphic;  // later in draw order is on top
        }
    }
    for (Transform* child : node.children()) Walk(*child, s, hit);
}

Graphic* UiSystem::HitGraphic(glm::vec2 pixels) {
    SortCanvases();
    Hit hit;
    for (Canvas* c : ordered_) {
        hit.canvasPoint = c->ScreenToCanvas(pixels);
        WalkCanvas(*c, nullptr, &hit);
    }
    return hit.graphic;
}

Selectable* UiSystem::ControlFor(Graphic* graphic) const {
    if (!graphic) return nullptr;
    for (Transform* t = &graphic->transform(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (Selectable* s = go.GetComponent<Selectable>(); s && s->isActiveAndEnabled())
            return s->IsInteractable() ? s : nullptr;
        if (go.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Selectable* UiSystem::HitControl(glm::vec2 pixels) { return ControlFor(HitGraphic(pixels)); }

bool UiSystem::IsTouchOverUi(int fingerId) const {
    for (const Pointer& p : pointers_)
        if (p.fingerId == fingerId) return p.overUi;
    return false;
}

glm::mat4 UiSystem::CanvasMatrix(const Transform& t) const {
    glm::mat4 m(1.0f);
    for (const Transform* n = &t; n && !n->gameObject().GetComponent<Canvas>(); n = n->parent()) m = LocalMatrix(*n) * m;
    return m;
}

const UiDrawList& UiSystem::BuildDrawList() {
    ++drawLists_;
    drawList_.Clear();
    SortCanvases();
    for (Canvas* c : ordered_) WalkCanvas(*c, &drawList_, nullptr);
    return drawList_;
}

void UiSystem::DrawOverlay(int, int) {
    // Canvases lay out for the Application's screen size, which the platform keeps equal to the
    // frame's; the whole canvas maps onto the viewport.
    BuildDrawList();
    if (drawList_.quadCount() == 0) return;
    if (!renderer_) renderer_ = std::make_unique<UiRenderer>();
    const Application& app = engine_.app();
    renderer_->Draw(drawList_, Canvas::SizeFor(app.screenWidth, app.screenHeight));
}

void UiSystem::Layout() {
    const Application& app = engine_.app();
    const LaidOutFor now{app.screenWidth, app.screenHeight, app.safeInsets, app.safeInsetsGiven,
                         engine_.world().hierarchyVersion()};
    if (!layoutDirty_ && now == laidOutFor_) return;
    layoutDirty_ = false;
    laidOutFor_ = now;
    ++layouts_;
    SortCanvases();
    for (Canvas* c : ordered_) WalkCanvas(*c, nullptr, nullptr);
}

void UiSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Layout first, in every mode: game code reads UI positions (headless too), and touches
    // are tested against this frame's rects.
    Layout();
    for (const Touch& touch : engine_.input().touches()) Route(touch);
}

void UiSystem::Route(const Touch& touch) {
    auto found = std::find_if(pointers_.begin(), pointers_.end(),
                              [&](const Pointer& p) { return p.fingerId == touch.fingerId; });
    auto pointerFor = [&](Selectable& c) {
        Canvas* canvas = c.gameObject().GetComponentInParent<Canvas>(true);
        glm::vec2 point = canvas ? canvas->ScreenToCanvas(touch.position) : touch.position;
        glm::vec2 local(glm::inverse(CanvasMatrix(c.transform())) * glm::vec4(point, 0.0f, 1.0f));
        return UiPointer{touch.fingerId, touch.position, local};
    };
    switch (touch.phase) {
    case TouchPhase::Began: {
        if (found != pointers_.end()) pointers_.erase(found);
        Graphic* graphic = HitGraphic(touch.position);
        Selectable* control = ControlFor(graphic);
        pointers_.push_back({touch.fingerId, control, graphic != nullptr});
        if (control) {
            ++control->presses_;
            control->PointerDown(pointerFor(*control));
        }
        break;
    }
    case TouchPhase::Moved:
        if (found != pointers_.end())
            if (Selectable* c = found->control.Get(); c && c->presses_ > 0) c->PointerDrag(pointerFor(*c));
        break;
    case TouchPhase::Stationary:
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
        if (found == pointers_.end()) break;
        Selectable* c = found->control.Get();
        pointers_.erase(found);  // before the handlers run: they may start new UI
        if (!c) break;
        // A control disabled while held lost its presses then: the finger no longer clicks it.
        const bool cancelled = c->presses_ == 0;
        bool inside = !cancelled && touch.phase == TouchPhase::Ended && HitControl(touch.position) == c;
        if (!cancelled) --c->presses_;
        c->PointerUp(pointerFor(*c), inside);
        break;
    }
    }
}

}  // namespace engine

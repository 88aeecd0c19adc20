/*
 * Keeps registries of live cameras, renderers and UI components, and a cached screen layout of the
 * canvases. Layout runs from the platform phase hook, ahead of the pointer events, and again from
 * BuildDrawList; each run first walks the tree against what the last pass recorded and rebuilds
 * only on a difference. That check reads through saved component pointers, so a component leaving
 * its slot must bump slotChanges_. The recording walk and the checking walk must visit objects in
 * the same order. The registries hold raw pointers, so a component has to unregister before it
 * dies.
 */
#include "platform/draw/DrawSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/IRenderer.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Toffola::Platform {

namespace {
// Rectangles that do not meet give an empty result, not a negative size: x ranges 0 to 10 and 20
// to 30 give x0 = 20 and x1 = 10, and the last max lifts x1 to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
}  // namespace

DrawSystem* DrawSystem::Get() {
    if (Instance != nullptr) return Instance;
    if (Engine::Current() == nullptr) return nullptr;
    GameObject* host = GameObject::Create("DrawSystem");
    Object::DontDestroyOnLoad(host);
    // The constructor sets Instance, so later calls take the first return.
    return host->AddComponent<DrawSystem>();
}

DrawSystem::DrawSystem() {
    Instance = this;
    if (Engine* engine = Engine::Current()) {
        // Layout goes first, so that the events are processed against placements that match the
        // current tree and screen size.
        hook_ = engine->AddPhaseHook(FramePhase::Platform, [this, engine] {
            Layout(engine->renderer().screenWidth(), engine->renderer().screenHeight());
            events_.Process(*this, engine->input());
        });
    }
}

DrawSystem::~DrawSystem() {
    // A system that is no longer the current one leaves Instance alone. A hook_ of 0 means that
    // the constructor found no engine and added no hook.
    if (Instance == this) Instance = nullptr;
    if (Engine* engine = Engine::Current(); engine != nullptr && hook_ != 0)
        engine->RemovePhaseHook(hook_);
}

void DrawSystem::Register(Camera* camera) {
    cameras_.push_back(camera);
}
void DrawSystem::Unregister(Camera* camera) {
    std::erase(cameras_, camera);
}
void DrawSystem::Register(Renderer* renderer) {
    // The rising number settles ties in BuildDrawList's sort. A renderer that registers again gets
    // a new one and so draws after its equals.
    renderers_.push_back({renderer, ++sequence_});
}
void DrawSystem::Unregister(Renderer* renderer) {
    std::erase_if(renderers_, [renderer](const Entry& e) { return e.renderer == renderer; });
}
void DrawSystem::Register(Canvas* canvas) {
    ++slotChanges_;
    canvases_.push_back(canvas);
    Node(canvas->gameObject()).canvas = canvas;
}
void DrawSystem::Unregister(Canvas* canvas) {
    ++slotChanges_;
    std::erase(canvases_, canvas);
    Forget(canvas->gameObject(), canvas);
}

const UINode* DrawSystem::FindNode(const GameObject* go) const {
    auto it = nodes_.find(go);
    return it == nodes_.end() ? nullptr : &it->second;
}

// Takes one component out of its object's slots by comparing untyped addresses. The count goes up
// before the slot is cleared, so the next Unchanged returns before Same can read through a pointer
// saved in seen_.
void DrawSystem::Forget(const GameObject* go, const void* component) {
    auto it = nodes_.find(go);
    if (it == nodes_.end()) return;
    ++slotChanges_;
    UINode& n = it->second;
    auto clear = [component](auto*& slot) {
        if (static_cast<const void*>(slot) == component) slot = nullptr;
    };
    clear(n.rect), clear(n.graphic), clear(n.group), clear(n.scroll), clear(n.selectable),
        clear(n.canvas), clear(n.raycaster);
    // An entry with no component left is dropped, so the map keeps no key for an object that may
    // be destroyed next.
    if (!n.rect && !n.graphic && !n.group && !n.scroll && !n.selectable && !n.canvas &&
        !n.raycaster)
        nodes_.erase(it);
}

// Nothing is cached: tags and enabled states are read at each call. Without a tagged camera, the
// order of registering decides.
Camera* DrawSystem::mainCamera() const {
    Camera* first = nullptr;
    for (Camera* camera : cameras_) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->CompareTag("MainCamera")) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

// Pointers stay null for components the object lacks, which tells Same to skip their fields.
// LayoutNode passes a scale of 0, because only a top canvas's scale is compared later.
DrawSystem::Seen DrawSystem::SeenOf(const GameObject* go, const UINode& node, float scale) {
    Seen seen{};
    seen.go = go;
    seen.version = go->transform()->worldVersion();
    seen.scale = scale;
    if (const RectTransform* r = node.rect) {
        seen.rect = r;
        seen.anchorMin = r->anchorMin, seen.anchorMax = r->anchorMax, seen.pivot = r->pivot,
        seen.sizeDelta = r->sizeDelta;
    }
    if (const CanvasGroup* g = node.group) {
        seen.group = g;
        seen.alpha = g->alpha, seen.interactable = g->interactable,
        seen.blocksRaycasts = g->blocksRaycasts;
    }
    if ((seen.raycaster = node.raycaster) != nullptr)
        seen.raycasting = node.raycaster->isActiveAndEnabled();
    return seen;
}

bool DrawSystem::Same(const Seen& was, const GameObject* go) const {
    // Read through the components seen: none has left its slot since, so all are alive.
    // Exact comparisons: Vector2's own equality forgives small differences.
    auto same = [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; };
    const RectTransform* r = was.rect;
    const CanvasGroup* g = was.group;
    // The local position and scale that LayoutNode uses are not compared here; a change in them is
    // noticed only through worldVersion.
    return was.go == go && was.version == go->transform()->worldVersion() &&
           (r == nullptr ||
            (same(r->anchorMin, was.anchorMin) && same(r->anchorMax, was.anchorMax) &&
             same(r->pivot, was.pivot) && same(r->sizeDelta, was.sizeDelta))) &&
           (g == nullptr || (g->alpha == was.alpha && g->interactable == was.interactable &&
                             g->blocksRaycasts == was.blocksRaycasts)) &&
           (was.raycaster == nullptr || was.raycaster->isActiveAndEnabled() == was.raycasting);
}

// Finds the scale and origin that the whole tree below a top canvas is laid out from. With a
// camera at 128 pixels per unit and an object whose world scale is 0.01, one canvas unit covers
// 1.28 pixels.
bool DrawSystem::PlaceRoot(const Canvas& canvas, int screenWidth, int screenHeight, float& scale,
                           Vector2& origin) const {
    scale = canvas.ScaleFactor(screenWidth, screenHeight);
    origin = {0, 0};
    if (canvas.renderMode != Canvas::RenderMode::WorldSpace) return true;
    // Canvas units are the canvas object's local units in the world, seen by the camera.
    Camera* camera = mainCamera();
    if (camera == nullptr) return false;
    const Transform* t = canvas.gameObject()->transform();
    Vector3 at = camera->WorldToScreenPoint(t->position());
    scale = camera->pixelsPerUnit() * std::fabs(t->lossyScale().x);
    origin = {at.x, at.y};
    // A world canvas scaled to nothing is reported as not placeable, so Layout skips it before
    // dividing by its scale.
    return scale > 0;
}

bool DrawSystem::Unchanged(int screenWidth, int screenHeight) const {
    // No component came or went, the same screen, and the same objects walked in the same
    // order reading the same values.
    if (laidOutAt_ != slotChanges_ || screenWidth != laidWidth_ || screenHeight != laidHeight_)
        return false;
    // A cursor into seen_, shared with UnchangedBelow and moved on by one for each object visited.
    std::size_t at = 0;
    for (const Canvas* canvas : roots_) {
        float scale = 1;
        Vector2 origin;
        // Layout records nothing for a canvas it could not place, so while there is such a canvas
        // this answers false and the pass is done again.
        if (at >= seen_.size() || !PlaceRoot(*canvas, screenWidth, screenHeight, scale, origin))
            return false;
        const Seen& was = seen_[at++];
        if (!Same(was, canvas->gameObject()) || was.scale != scale || was.origin.x != origin.x ||
            was.origin.y != origin.y || !UnchangedBelow(canvas->gameObject(), at))
            return false;
    }
    // Entries left over mean that the last pass walked more objects than there are now, for
    // instance a last child that has since been switched off.
    return at == seen_.size();
}

// Goes depth first, parent before children, and skips inactive children just as LayoutNode does. A
// child switched on, removed or moved among its siblings therefore puts a different object at some
// position, and Same fails there.
bool DrawSystem::UnchangedBelow(const GameObject* go, std::size_t& at) const {
    for (int i = 0; i < go->childCount(); ++i) {
        const GameObject* child = go->GetChild(i);
        if (!child->activeInHierarchy()) continue;
        if (at >= seen_.size() || !Same(seen_[at++], child) || !UnchangedBelow(child, at))
            return false;
    }
    return true;
}

// The top canvases are gathered anew at each call, even when the placements stand, because
// Unchanged walks that list. A new sorting order that swaps two canvases thus shows up as
// different objects in seen_.
void DrawSystem::Layout(int screenWidth, int screenHeight) {
    roots_.clear();
    // World-space canvases first (over the world's sprites), then the screen's, each by order;
    // each goes in after its equals, so the order is stable without a sort's scratch buffer.
    const auto before = [](const Canvas* a, const Canvas* b) {
        bool wa = a->renderMode == Canvas::RenderMode::WorldSpace,
             wb = b->renderMode == Canvas::RenderMode::WorldSpace;
        if (wa != wb) return wa;
        return a->sortingOrder < b->sortingOrder;
    };
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled()) continue;
        bool nested = false;
        // A canvas below another registered canvas is no root: LayoutNode reaches it as an
        // ordinary child, and placing it here too would list its graphics twice.
        for (GameObject* up = canvas->gameObject()->parent(); up != nullptr && !nested;
             up = up->parent()) {
            const UINode* node = FindNode(up);
            nested = node != nullptr && node->canvas != nullptr;
        }
        if (!nested)
            roots_.insert(std::upper_bound(roots_.begin(), roots_.end(), canvas, before), canvas);
    }
    if (Unchanged(screenWidth, screenHeight)) return;
    // From here on the cache is rebuilt. The three values stored next are the ones Unchanged tests
    // before it walks anything.
    placements_.clear();
    seen_.clear();
    laidOutAt_ = slotChanges_;
    laidWidth_ = screenWidth;
    laidHeight_ = screenHeight;
    for (Canvas* canvas : roots_) {
        GameObject* go = canvas->gameObject();
        UINode& node = Node(go);
        float scale = 1;
        Vector2 origin;
        if (!PlaceRoot(*canvas, screenWidth, screenHeight, scale, origin)) continue;
        Rect screen(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
        // The screen in canvas units: 720 by 1280 pixels at scale 2 gives 360 by 640.
        Rect local(0, 0, screenWidth / scale, screenHeight / scale);
        if (canvas->renderMode == Canvas::RenderMode::WorldSpace) {
            // A world canvas takes its size from its own box, laid around the pivot: 100 by 50
            // with pivot 0.5 runs from -50 to 50 and from -25 to 25. Without a box it has no size.
            Vector2 size = node.rect != nullptr ? node.rect->sizeDelta : Vector2{0, 0};
            Vector2 pivot = node.rect != nullptr ? node.rect->pivot : Vector2{0.5f, 0.5f};
            local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
            screen = Rect(origin.x + local.x * scale, origin.y + local.y * scale, size.x * scale,
                          size.y * scale);
        }
        canvas->lastScale_ = scale;
        seen_.push_back(SeenOf(go, node, scale));
        seen_.back().origin = origin;
        if (node.rect != nullptr) {
            node.rect->screen_ = screen;
            node.rect->size_ = local.size();
            node.rect->laidOut_ = true;
        }
        float alpha = node.group != nullptr ? node.group->alpha : 1;
        bool interactable = node.group == nullptr || node.group->interactable;
        // A raycaster that is present but off turns this flag off for the whole canvas, since
        // LayoutNode can only narrow it. A canvas without a raycaster keeps it on.
        bool blocks = (node.group == nullptr || node.group->blocksRaycasts) &&
                      (node.raycaster == nullptr || node.raycaster->isActiveAndEnabled());
        if (node.graphic != nullptr && node.graphic->isActiveAndEnabled())
            placements_.push_back(
                {node.graphic, screen, alpha, scale, false, {}, interactable, blocks});
        for (int i = 0; i < go->childCount(); ++i) {
            GameObject* child = go->GetChild(i);
            if (child->activeInHierarchy())
                LayoutNode(child, local, origin, scale, alpha, false, {}, interactable, blocks);
        }
    }
}

// Places one object and then its children. `origin` is the screen position of the parent's local
// zero and `scale` its pixels per unit. Alpha, clip and flags come by value, so what an object
// changes reaches its own subtree and not its siblings.
void DrawSystem::LayoutNode(GameObject* go, Rect parentLocal, Vector2 origin, float scale,
                            float alpha, bool clipped, Rect clip, bool interactable, bool blocks) {
    auto found = nodes_.find(go);
    // Looked up and copied, because Node() would add an empty entry for each plain object in the
    // tree.
    UINode node = found != nodes_.end() ? found->second : UINode{};
    // Recorded before the children, in the order that UnchangedBelow reads back.
    seen_.push_back(SeenOf(go, node, 0));
    Vector3 position = go->transform()->localPosition();
    Vector3 localScale = go->transform()->localScale();
    Rect own;
    Vector2 childOrigin;
    float childScale = scale * localScale.x;
    if (RectTransform* rt = node.rect) {
        // Stretched example on one axis: a parent box from -200 to 200, anchors 0 and 1, pivot 0.5
        // and sizeDelta -20 give span 400, size 380 and an anchor reference of -200 + 0 + 200 = 0,
        // so at position 0 the box runs from -190 to 190.
        Vector2 span = Vector2::Scale(rt->anchorMax - rt->anchorMin, parentLocal.size());
        Vector2 size = span + rt->sizeDelta;
        Vector2 anchorRef = parentLocal.position() +
                            Vector2::Scale(rt->anchorMin, parentLocal.size()) +
                            Vector2::Scale(rt->pivot, span);
        Vector2 pivotAt = anchorRef + Vector2{position.x, position.y};
        // The position is in the parent's units, so it takes the parent's scale; childScale
        // applies only to what lies inside this object.
        childOrigin = origin + pivotAt * scale;
        // In the object's own units with the pivot at zero, which is the point childOrigin gives
        // on the screen.
        own = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
        float s = std::fabs(childScale);
        rt->screen_ = Rect(childOrigin.x + own.x * s, childOrigin.y + own.y * s, own.width * s,
                           own.height * s);
        rt->size_ = size;
        rt->laidOut_ = true;
    } else {
        // An object without a box hands its children the parent's box, shifted back by its own
        // position. At x = 10 under a box starting at -50 it passes on -60, and at local scale 1
        // that is the same place on the screen.
        childOrigin = origin + Vector2{position.x, position.y} * scale;
        own = Rect(parentLocal.x - position.x, parentLocal.y - position.y, parentLocal.width,
                   parentLocal.height);
    }
    float s = std::fabs(childScale);
    Rect screen(childOrigin.x + own.x * s, childOrigin.y + own.y * s, own.width * s,
                own.height * s);
    if (CanvasGroup* group = node.group; group != nullptr && group->isActiveAndEnabled()) {
        // Groups multiply: 0.5 inside 0.5 gives 0.25. The two flags can only be switched off on
        // the way down, never on again.
        alpha *= group->alpha;
        interactable = interactable && group->interactable;
        blocks = blocks && group->blocksRaycasts;
    }
    // Graphics with an alpha of 0 are still placed, so placements() holds them; BuildDrawList is
    // what leaves them out. Those scaled to nothing are dropped here.
    if (node.graphic != nullptr && node.graphic->isActiveAndEnabled() && s > 0)
        placements_.push_back(
            {node.graphic, screen, alpha, s, clipped, clip, interactable, blocks});
    // This comes after the object's own graphic is placed, so a scroll area clips its children but
    // not itself. Inside another clipped area only the common part remains.
    if (ScrollRect* scroll = node.scroll; scroll != nullptr && scroll->isActiveAndEnabled()) {
        clip = clipped ? Intersect(clip, screen) : screen;
        clipped = true;
    }
    for (int i = 0; i < go->childCount(); ++i) {
        GameObject* child = go->GetChild(i);
        if (child->activeInHierarchy())
            LayoutNode(child, own, childOrigin, childScale, alpha, clipped, clip, interactable,
                       blocks);
    }
}

// Without a camera the world renderers are left out, but screen canvases are still listed.
void DrawSystem::BuildDrawList(int screenWidth, int screenHeight, DrawList& out) {
    out.clear();
    if (Camera* camera = mainCamera()) {
        // The pointers lead into renderers_ and hold only until it changes, so the list is
        // refilled at each call.
        sorted_.clear();
        for (const Entry& e : renderers_)
            if (e.renderer->isActiveAndEnabled()) sorted_.push_back(&e);
        std::sort(sorted_.begin(), sorted_.end(), [](const Entry* a, const Entry* b) {
            int la = a->renderer->sortingLayerID(), lb = b->renderer->sortingLayerID();
            if (la != lb) return la < lb;
            if (a->renderer->sortingOrder != b->renderer->sortingOrder)
                return a->renderer->sortingOrder < b->renderer->sortingOrder;
            // No two entries share a sequence number, so the order is fully decided and std::sort,
            // which is not stable, cannot make equals swap between frames.
            return a->sequence < b->sequence;
        });
        DrawContext context{camera, screenWidth, screenHeight, &out};
        for (const Entry* e : sorted_)
            e->renderer->Emit(context);
    }
    // Laid out again because objects may have moved since the phase hook ran; when nothing did,
    // this costs only the comparing walk.
    Layout(screenWidth, screenHeight);
    for (const UIPlacement& place : placements_)
        if (place.alpha > 0) place.graphic->Emit(place, screenHeight, out);
}

}  // namespace Toffola::Platform

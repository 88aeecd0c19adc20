#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/draw/DrawList.h"
#include "platform/ui/EventSystem.h"

namespace Toffola::Platform {

class Camera;
class Canvas;
class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class RectTransform;
class Renderer;
class ScrollRect;
class Selectable;

// The UI components found on one object, so the layout walk and the pointer never search
// components by type.
struct UINode {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    ScrollRect* scroll = nullptr;
    Selectable* selectable = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
};

// One UI graphic placed on the screen by the last layout pass, in drawing order.
struct UIPlacement {
    Graphic* graphic = nullptr;
    Rect screen;  // pixels, bottom-left origin
    float alpha = 1;
    float scale = 1;  // screen pixels per canvas unit
    bool clipped = false;
    Rect clip;  // pixels, bottom-left origin
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The presentation side of one engine: the cameras, world renderers and UI components that are
// live, the layout of the canvases, the pointer's UI events, and the draw list the window's
// renderer draws each frame. It lives on a hidden object that survives scene loads and is made
// by the first camera, renderer or UI component enabled (or by Get()).
class DrawSystem : public Behaviour {
  public:
    static inline DrawSystem* Instance = nullptr;
    // The current engine's draw system, made when there is none; none without an engine.
    static DrawSystem* Get();

    DrawSystem();
    ~DrawSystem() override;

    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    UINode& Node(const GameObject* go) { return nodes_[go]; }
    // Puts a UI component in its object's slot (making the draw system when there is none), and
    // takes it out again; what the components' enable and disable hooks call.
    template <class T>
    static void Enter(T* component, T* UINode::*slot) {
        if (DrawSystem* system = Get()) {
            system->Node(component->gameObject()).*slot = component;
            ++system->slotChanges_;
        }
    }
    static void Leave(Component* component) {
        if (Instance != nullptr) Instance->Forget(component->gameObject(), component);
    }
    const UINode* FindNode(const GameObject* go) const;
    // Clears the slot that holds `component` (any of the node's kinds).
    void Forget(const GameObject* go, const void* component);

    Camera* mainCamera() const;
    EventSystem& events() { return events_; }

    // Places every live canvas's elements for a screen of that size (pixels). The placements
    // of the last pass stand when nothing it read has changed since.
    void Layout(int screenWidth, int screenHeight);
    const std::vector<UIPlacement>& placements() const { return placements_; }
    // Lays out and lists everything to draw, world first (sorted by layer, order, enabling
    // order), then the canvases by their sorting order.
    void BuildDrawList(int screenWidth, int screenHeight, DrawList& out);

  private:
    // What a layout pass read of one object it walked, in walking order: the object, its
    // transform's world version, the fields of its box and group (set directly, with no
    // notice) and whether its raycaster is on (it keeps its slot while off).
    struct Seen {
        const GameObject* go;
        std::uint64_t version;
        const RectTransform* rect;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        const CanvasGroup* group;
        float alpha;
        bool interactable, blocksRaycasts;
        const GraphicRaycaster* raycaster;
        bool raycasting;
        float scale;     // a top canvas's: screen pixels per canvas unit
        Vector2 origin;  // and where its units start on the screen
    };
    static Seen SeenOf(const GameObject* go, const UINode& node, float scale);
    bool Same(const Seen& was, const GameObject* go) const;
    // Screen pixels per canvas unit and where a top canvas's units start; false for a
    // world-space canvas with no camera to see it.
    bool PlaceRoot(const Canvas& canvas, int screenWidth, int screenHeight, float& scale,
                   Vector2& origin) const;
    // True when the canvases, walked as the last pass walked them, read the same.
    bool Unchanged(int screenWidth, int screenHeight) const;
    bool UnchangedBelow(const GameObject* go, std::size_t& at) const;
    void LayoutNode(GameObject* go, Rect parentLocal, Vector2 origin, float scale, float alpha,
                    bool clipped, Rect clip, bool interactable, bool blocks);

    struct Entry {
        Renderer* renderer;
        std::uint64_t sequence;
    };
    std::vector<Camera*> cameras_;
    std::vector<Entry> renderers_;
    std::vector<Canvas*> canvases_;
    std::unordered_map<const GameObject*, UINode> nodes_;
    std::vector<UIPlacement> placements_;
    std::vector<Canvas*> roots_;  // the layout pass's top canvases, kept for its capacity
    std::vector<const Entry*> sorted_;
    std::uint64_t sequence_ = 0;
    std::vector<Seen> seen_;         // by the last layout pass
    std::uint64_t slotChanges_ = 1;  // components entering or leaving their slots
    std::uint64_t laidOutAt_ = 0;    // slotChanges_ at the last pass
    int laidWidth_ = 0, laidHeight_ = 0;
    EventSystem events_;
    int hook_ = 0;
};

}  // namespace Toffola::Platform

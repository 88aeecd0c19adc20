#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

// The scene's UI as the account code touches it: every reference may be unset (a scene without
// that element) or gone (its scene was unloaded), and then nothing happens.
class kt_UI {
  public:
    static void SetText(const Platform::Ref<Platform::Text>& label, const std::string& text) {
        if (auto* l = label.Get()) l->text = text;
    }
    static std::string TextOf(const Platform::Ref<Platform::InputField>& field) {
        const auto* f = field.Get();
        return f ? f->text() : std::string();
    }
    static void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
        if (auto* o = object.Get()) o->SetActive(active);
    }
    template <class T>
    static void SetActive(const Platform::Ref<T>& component, bool active) {
        if (auto* c = component.Get()) c->gameObject()->SetActive(active);
    }
    template <class T>
    static void SetInteractable(const Platform::Ref<T>& control, bool interactable) {
        if (auto* c = control.Get()) c->interactable = interactable;
    }
    // Lays list rows out top down, `rowHeight` canvas units each, and sizes the content to them.
    static void StackRows(Platform::RectTransform* content,
                          const std::vector<Platform::Ref<Platform::GameObject>>& rows,
                          float rowHeight) {
        if (!content) return;
        float y = 0;
        for (const auto& row : rows)
            if (auto* r = row.Get())
                if (auto* rect = r->GetComponent<Platform::RectTransform>()) {
                    rect->anchorMin = {0, 1};
                    rect->anchorMax = {1, 1};
                    rect->pivot = {0.5f, 1};
                    rect->sizeDelta = {0, rowHeight};
                    rect->SetAnchoredPosition({0, -y});
                    y += rowHeight;
                }
        content->sizeDelta = {0, y};
    }
};

}  // namespace Toffola::Accounts

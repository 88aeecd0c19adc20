/*
 * Keeps a selected index within the options, mirrors it in the caption and builds the open list
 * out of ordinary UI objects. A click toggles between Show() and Hide(); each item's button calls
 * SetValue() and then Hide(). `list_` is the only record of being open. Show() also hands the
 * control to the event system, which closes the list on a press elsewhere.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/DrawSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Toffola::Platform {

void Dropdown::SetValueWithoutNotify(int index) {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    RefreshCaption();
}

void Dropdown::SetValue(int index) {
    int before = value_;
    SetValueWithoutNotify(index);
    // Compared after clamping: with three options and value 2, SetValue(9) lands on 2 again and
    // raises nothing.
    if (value_ != before) onValueChanged.Call(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshCaption();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshCaption();
}

void Dropdown::RefreshCaption() const {
    // `options` is public and can shrink without `value_` following, so an index past the end
    // shows a blank caption.
    if (Text* caption = captionText.Get())
        caption->text = value_ < static_cast<int>(options.size())
                            ? options[static_cast<std::size_t>(value_)]
                            : "";
}

void Dropdown::OnPointerClick() {
    if (!IsInteractable()) return;
    if (expanded())
        Hide();
    else
        Show();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshCaption();
}

void Dropdown::OnDisable() {
    // The list hangs under the root canvas, not under this control, so it has to be closed
    // explicitly.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Show() {
    DrawSystem* system = DrawSystem::Instance;
    const UINode* own = system != nullptr ? system->FindNode(gameObject()) : nullptr;
    // The list is placed from the control's screen rectangle, so nothing opens before the first
    // layout.
    if (expanded() || own == nullptr || own->rect == nullptr || !own->rect->laidOut() ||
        options.empty())
        return;
    // The list hangs under the root canvas, last, so it draws over everything on it.
    GameObject* root = nullptr;
    // The walk goes on to the top, so with nested canvases the outermost one wins.
    for (GameObject* g = gameObject(); g != nullptr; g = g->parent()) {
        const UINode* node = system->FindNode(g);
        if (node != nullptr && node->canvas != nullptr) root = g;
    }
    if (root == nullptr) return;
    // Screen pixels divided by this give canvas units: at scale 1.5, a control 300 pixels wide
    // gets a list 200 units wide.
    float scale = own->canvas != nullptr ? own->canvas->scaleFactor()
                                         : system->FindNode(root)->canvas->scaleFactor();
    Rect box = own->rect->screenRect();
    GameObject* list = GameObject::Create("Dropdown List", root);
    auto* listRect = list->AddComponent<RectTransform>();
    float height = itemHeight * static_cast<float>(options.size());
    // Anchored to the canvas's lower-left corner with a top-left pivot, the list hangs down from
    // the control's bottom edge.
    listRect->anchorMin = listRect->anchorMax = {0, 0};
    listRect->pivot = {0, 1};
    listRect->sizeDelta = {box.width / scale, height};
    listRect->SetAnchoredPosition({box.xMin() / scale, box.yMin() / scale});
    auto* panel = list->AddComponent<Image>();
    panel->color = Color::FromBytes(255, 250, 240);
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* item =
            GameObject::Create("Item " + std::to_string(i) + ": " + options[i], list);
        auto* itemRect = item->AddComponent<RectTransform>();
        itemRect->anchorMin = {0, 1};
        itemRect->anchorMax = {1, 1};
        itemRect->pivot = {0.5f, 1};
        itemRect->sizeDelta = {-8, itemHeight - 4};
        // Rows step down by `itemHeight` with a 2-unit margin above and below: at 64, row 1 runs
        // from -66 to -126.
        itemRect->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i) - 2});
        auto* background = item->AddComponent<Image>();
        background->color = static_cast<int>(i) == value_ ? Color::FromBytes(255, 214, 140)
                                                          : Color::FromBytes(255, 244, 226);
        auto* button = item->AddComponent<Button>();
        int index = static_cast<int>(i);
        // `index` is captured by value because `i` moves on. Listeners of onValueChanged run
        // before the list closes.
        button->onClick.Add([this, index] {
            SetValue(index);
            Hide();
        });
        GameObject* label = GameObject::Create("Text", item);
        label->AddComponent<RectTransform>()->Stretch(8);
        auto* text = label->AddComponent<Text>();
        text->text = options[i];
        text->fontSize = static_cast<int>(itemHeight * 0.45f);
        text->color = Color::FromBytes(70, 45, 30);
    }
    list_ = list;
    system->events().SetOpenDropdown(this);
}

void Dropdown::Hide() {
    if (GameObject* list = list_.Get()) Object::Destroy(list);
    // Cleared at once so expanded() is false from here on; calling Hide() again does nothing.
    list_ = nullptr;
}

}  // namespace Toffola::Platform

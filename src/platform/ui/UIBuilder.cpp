/*
 * Assembles ready-made UI objects from a GameObject, a RectTransform and further components. Apart
 * from the canvas, each starts from CreateRect, which makes a child that fills its parent;
 * CreateImage and CreateText add a graphic to it. The composite controls build on these and then
 * wire their parts together. Place gives an object a fixed size and spot; without it the object
 * keeps filling its parent.
 */
#include "platform/ui/UIBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace Toffola::Platform {

namespace {
const Color kInk = Color::FromBytes(74, 46, 34);
const Color kHint = Color::FromBytes(150, 132, 118);
}  // namespace

Canvas* UIBuilder::CreateCanvas(const std::string& name, int sortingOrder,
                                Vector2 referenceResolution) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>()->Stretch();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = referenceResolution;
    return canvas;
}

RectTransform* UIBuilder::CreateRect(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<RectTransform>();
    rect->Stretch();
    return rect;
}

// The anchor also serves as the pivot, so the offset runs from that point of the parent to the
// same point of the object. Adds a RectTransform if the object has none, and replaces any earlier
// stretch.
RectTransform* UIBuilder::Place(GameObject* object, Vector2 anchor, Vector2 size, Vector2 offset) {
    auto* rect = object->GetComponent<RectTransform>();
    if (rect == nullptr) rect = object->AddComponent<RectTransform>();
    rect->Anchor(anchor, size, offset);
    return rect;
}

RectTransform* UIBuilder::Place(Component* component, Vector2 anchor, Vector2 size,
                                Vector2 offset) {
    return Place(component->gameObject(), anchor, size, offset);
}

Image* UIBuilder::CreateImage(const std::string& name, GameObject* parent, SpritePtr sprite,
                              Image::Type type, Color color) {
    auto* image = CreateRect(name, parent)->gameObject()->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->type = type;
    image->color = color;
    return image;
}

Text* UIBuilder::CreateText(const std::string& name, GameObject* parent, const std::string& text,
                            int fontSize, Color color, TextAnchor alignment) {
    auto* label = CreateRect(name, parent)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

Button* UIBuilder::CreateButton(const std::string& name, GameObject* parent, SpritePtr sprite,
                                const std::string& label, int fontSize) {
    Image* face = CreateImage(name, parent, std::move(sprite), Image::Type::Sliced);
    auto* button = face->gameObject()->AddComponent<Button>();
    Text* text = CreateText("Text", face->gameObject(), label, fontSize);
    text->bold = true;
    text->outline = 2;
    // The anchors still span the face, so this leaves 8 units free at left and right and 4 above
    // and below.
    text->GetComponent<RectTransform>()->sizeDelta = {-16, -8};
    return button;
}

InputField* UIBuilder::CreateInputField(const std::string& name, GameObject* parent,
                                        SpritePtr background, const std::string& placeholder,
                                        int fontSize, InputField::ContentType type) {
    Image* box = CreateImage(name, parent, std::move(background), Image::Type::Sliced);
    // targetGraphic stays unset, so Selectable falls back to the box on this same object.
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->contentType = type;
    Text* hint = CreateText("Placeholder", box->gameObject(), placeholder, fontSize, kHint,
                            TextAnchor::MiddleLeft);
    // Hint and text get the same inset, so typed text starts where the hint did.
    hint->GetComponent<RectTransform>()->Stretch(18);
    Text* text = CreateText("Text", box->gameObject(), "", fontSize, kInk, TextAnchor::MiddleLeft);
    text->GetComponent<RectTransform>()->Stretch(18);
    // The field is one line; wrapping would break long input at the box width.
    text->wrap = false;
    field->textComponent = text;
    field->placeholder = hint;
    // Same as the default normalColor, so hovering does not change the box.
    field->highlightedColor = Color::white();
    return field;
}

Toggle* UIBuilder::CreateToggle(const std::string& name, GameObject* parent, SpritePtr box,
                                SpritePtr check, const std::string& label, int fontSize) {
    RectTransform* root = CreateRect(name, parent);
    auto* toggle = root->gameObject()->AddComponent<Toggle>();
    // The whole row takes the pointer: an invisible background.
    auto* hit = root->gameObject()->AddComponent<Image>();
    // Image::Emit returns early at zero alpha, so this adds no draw command.
    hit->color = Color::clear();
    Image* frame = CreateImage("Background", root->gameObject(), std::move(box));
    Place(frame, {0, 0.5f}, {48, 48}, {0, 0});
    Image* mark = CreateImage("Checkmark", frame->gameObject(), std::move(check));
    mark->raycastTarget = false;
    Text* text =
        CreateText("Label", root->gameObject(), label, fontSize, kInk, TextAnchor::MiddleLeft);
    // Stretch comes first because it overwrites the size and position set next.
    text->GetComponent<RectTransform>()->Stretch();
    // In a row 300 wide the label is 236 wide, and moving its centre 32 right makes it span 64 to
    // 300, 16 clear of the box.
    text->GetComponent<RectTransform>()->sizeDelta = {-64, 0};
    text->GetComponent<RectTransform>()->SetAnchoredPosition({32, 0});
    toggle->graphic = mark;
    // Without this, Selectable would tint the invisible background on the root.
    toggle->targetGraphic = frame;
    return toggle;
}

Dropdown* UIBuilder::CreateDropdown(const std::string& name, GameObject* parent,
                                    SpritePtr background, SpritePtr arrow,
                                    const std::vector<std::string>& options, int fontSize) {
    Image* box = CreateImage(name, parent, std::move(background), Image::Type::Sliced);
    auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
    Text* caption =
        CreateText("Label", box->gameObject(), "", fontSize, kInk, TextAnchor::MiddleLeft);
    caption->GetComponent<RectTransform>()->Stretch(18);
    Image* mark = CreateImage("Arrow", box->gameObject(), std::move(arrow));
    mark->raycastTarget = false;
    // With the pivot on its right edge, the arrow ends 16 units inside the box.
    Place(mark, {1, 0.5f}, {32, 32}, {-16, 0});
    dropdown->captionText = caption;
    dropdown->options = options;
    // Chosen last, once the caption and the options it refers to are set.
    dropdown->SetValueWithoutNotify(0);
    return dropdown;
}

ScrollRect* UIBuilder::CreateScrollList(const std::string& name, GameObject* parent,
                                        SpritePtr background, RectTransform** content) {
    Image* frame = CreateImage(name, parent, std::move(background), Image::Type::Sliced);
    auto* scroll = frame->gameObject()->AddComponent<ScrollRect>();
    RectTransform* list = CreateRect("Content", frame->gameObject());
    list->anchorMin = {0, 1};
    list->anchorMax = {1, 1};
    // A top pivot makes the list grow downwards, and raising its y brings lower rows into view.
    list->pivot = {0.5f, 1};
    // The height starts at zero; whoever adds rows must set sizeDelta.y, because ScrollRect takes
    // its range from it.
    list->sizeDelta = {0, 0};
    scroll->content = list;
    if (content != nullptr) *content = list;
    return scroll;
}

}  // namespace Toffola::Platform

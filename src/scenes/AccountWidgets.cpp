/*
 * Makes the UI pieces of the account screens through UIBuilder, looking up their pictures with one
 * helper that gives null when there is no art. Frames, dark layers and button faces then take flat
 * colours, so the same layout works without pictures. Row widgets share a placement helper whose y
 * grows downward, while panels and the logo call UIBuilder::Place directly, where y grows upward.
 * The widgets are not remembered here: the caller gets a pointer and fills, wires or moves the
 * piece itself.
 */
#include "scenes/AccountWidgets.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIBuilder.h"
#include "scenes/GameArt.h"
#include "scenes/OrientationLayout.h"

namespace Toffola::Scenes {

using Platform::GameObject;
using Platform::UIBuilder;
using Platform::Vector2;

// Label's default colour in the header repeats these bytes as a literal, so a change here needs
// the same change there.
const Platform::Color AccountWidgets::kInk = Platform::Color::FromBytes(74, 46, 34);
const Platform::Color AccountWidgets::kLight = Platform::Color::FromBytes(255, 250, 240);

namespace {
// Places an element by its top centre, `position.y` below the parent's top.
void At(Platform::Component* c, Vector2 size, Vector2 position) {
    // Callers count y downward but Place counts it upward, hence the sign flip: a row at {0, 70}
    // gets the offset {0, -70}, 70 units below the parent's top edge.
    UIBuilder::Place(c, {0.5f, 1.0f}, size, {position.x, -position.y});
}
}  // namespace

// The art is borrowed, not owned, and has to outlive this object. Without it the result is null,
// and the callers below pick a plain colour where one is needed.
Platform::SpritePtr AccountWidgets::Sprite(const std::string& name) const {
    return art_ ? art_->Get(name) : nullptr;
}

GameObject* AccountWidgets::Panel(const std::string& name, GameObject* parent,
                                  const std::string& title, Vector2 size, Vector2 anchor,
                                  Vector2 offset) const {
    // White leaves the sprite's own colours as they are; without a sprite the tint is all there is
    // to see, so it becomes kLight.
    auto* frame =
        UIBuilder::CreateImage(name, parent, Sprite("panel"), Platform::Image::Type::Sliced,
                               art_ ? Platform::Color::white() : kLight);
    UIBuilder::Place(frame, anchor, size, offset);
    // An empty title leaves the ribbon out, which gives a plain frame for use inside another
    // panel.
    if (!title.empty()) {
        auto* ribbon = UIBuilder::CreateImage("Header", frame->gameObject(), Sprite("panel_header"),
                                              Platform::Image::Type::Sliced);
        ribbon->raycastTarget = false;
        // The ribbon is 70% of the panel's width and its top stands 30 units above the frame: a
        // panel 680 wide gets a ribbon of 476.
        UIBuilder::Place(ribbon, {0.5f, 1.0f}, {size.x * 0.7f, 76}, {0, 30});
        auto* text = UIBuilder::CreateText("Title", ribbon->gameObject(), title, kTitleSize);
        text->bold = true;
        text->outline = 3;
        text->outlineColor = Platform::Color::FromBytes(110, 20, 60);
    }
    return frame->gameObject();
}

GameObject* AccountWidgets::Popup(const std::string& name, GameObject* parent,
                                  const std::string& title, Vector2 size) const {
    auto* layer =
        UIBuilder::CreateImage(name, parent, Sprite("panel_dark"), Platform::Image::Type::Simple,
                               art_ ? Platform::Color::white() : Platform::Color{0, 0, 0, 0.6f});
    layer->gameObject()->tag = "Popup";
    // Panel's default anchor centres the window. Its pointer is dropped, so a caller reaches the
    // window as the child "Window" of the returned layer.
    Panel("Window", layer->gameObject(), title, size);
    return layer->gameObject();
}

GameObject* AccountWidgets::Background(GameObject* parent) const {
    auto* image = UIBuilder::CreateImage("Background", parent, Sprite("map_bg"));
    image->color = art_ ? Platform::Color::white() : Platform::Color::FromBytes(143, 214, 255);
    return image->gameObject();
}

// The orientation layout is attached here, so a caller can fetch it from the returned root with
// GetComponent. The background is added before the caller can add anything of its own.
GameObject* AccountWidgets::Screen() const {
    auto* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<Platform::Camera>()->backgroundColor =
        Platform::Color::FromBytes(58, 36, 98);
    auto* canvas = UIBuilder::CreateCanvas("Canvas")->gameObject();
    canvas->AddComponent<OrientationLayout>();
    Background(canvas);
    return canvas;
}

GameObject* AccountWidgets::Logo(GameObject* parent, float scale) const {
    auto* root = UIBuilder::CreateRect("Logo", parent);
    // Every length is multiplied by scale, so the proportions hold. At scale 1 the ribbon covers
    // 10 to 140 below the top and the sweets 150 to 228, inside the height of 230.
    UIBuilder::Place(root, {0.5f, 1.0f}, {620 * scale, 230 * scale}, {0, -40 * scale});
    auto* shine = UIBuilder::CreateImage("Ribbon", root->gameObject(), Sprite("panel_header"),
                                         Platform::Image::Type::Sliced);
    shine->raycastTarget = false;
    UIBuilder::Place(shine, {0.5f, 1.0f}, {560 * scale, 130 * scale}, {0, -10 * scale});
    // The font size is cut to a whole number, so a scale of 0.6 gives 57 rather than 57.6.
    auto* name =
        UIBuilder::CreateText("Name", shine->gameObject(), "Toffola", static_cast<int>(96 * scale));
    name->bold = true;
    name->outline = 6 * scale;
    name->outlineColor = Platform::Color::FromBytes(110, 20, 60);
    for (int i = 0; i < GameArt::kColors; ++i) {
        auto* sweet = UIBuilder::CreateImage("Sweet" + std::to_string(i), root->gameObject(),
                                             Sprite("item_" + std::to_string(i)));
        sweet->raycastTarget = false;
        sweet->preserveAspect = true;
        // Centres the row on x = 0. The division is in floats so that an even count is centred
        // too: four sweets would stand at -138, -46, 46 and 138, and the 78 wide pictures leave
        // gaps of 14.
        const float x = (static_cast<float>(i) - (GameArt::kColors - 1) / 2.0f) * 92 * scale;
        UIBuilder::Place(sweet, {0.5f, 1.0f}, {78 * scale, 78 * scale}, {x, -150 * scale});
    }
    return root->gameObject();
}

Platform::Text* AccountWidgets::Label(const std::string& name, GameObject* parent,
                                      const std::string& text, int fontSize, Vector2 size,
                                      Vector2 position, Platform::Color color) const {
    auto* label = UIBuilder::CreateText(name, parent, text, fontSize, color);
    At(label, size, position);
    return label;
}

Platform::InputField* AccountWidgets::Field(const std::string& name, GameObject* parent,
                                            const std::string& placeholder, Vector2 size,
                                            Vector2 position,
                                            Platform::InputField::ContentType type) const {
    auto* field =
        UIBuilder::CreateInputField(name, parent, Sprite("input_field"), placeholder, 28, type);
    At(field, size, position);
    return field;
}

Platform::Button* AccountWidgets::Button(const std::string& name, GameObject* parent,
                                         const std::string& label, const std::string& sprite,
                                         Vector2 size, Vector2 position,
                                         std::function<void()> onClick, int fontSize) const {
    auto* button = UIBuilder::CreateButton(name, parent, Sprite(sprite), label, fontSize);
    At(button, size, position);
    // Opaque when disabled: a see-through sliced face shows its seams.
    button->disabledColor = {0.62f, 0.62f, 0.62f, 1};
    // Without a sprite the face gets one flat green, whatever sprite name was asked for.
    if (!art_)
        if (auto* face = button->GetComponent<Platform::Image>())
            face->color = Platform::Color::FromBytes(76, 196, 78);
    // An empty function is not added, since calling an empty std::function throws.
    if (onClick) button->onClick.Add(std::move(onClick));
    return button;
}

Platform::Toggle* AccountWidgets::Toggle(const std::string& name, GameObject* parent,
                                         const std::string& label, Vector2 size,
                                         Vector2 position) const {
    auto* toggle = UIBuilder::CreateToggle(name, parent, Sprite("toggle_off"), Sprite("toggle_on"),
                                           label, kTextSize);
    At(toggle, size, position);
    return toggle;
}

Platform::Image* AccountWidgets::Icon(const std::string& name, GameObject* parent,
                                      const std::string& sprite, Vector2 size,
                                      Vector2 position) const {
    auto* icon = UIBuilder::CreateImage(name, parent, Sprite(sprite));
    // An icon is decoration and may lie on a button, so it must not catch the pointer itself.
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    At(icon, size, position);
    return icon;
}

Platform::RectTransform* AccountWidgets::List(const std::string& name, GameObject* parent,
                                              Vector2 size, Vector2 position) const {
    // CreateScrollList hands the content back through this pointer. The outer scroll element is
    // the one placed, but the content is returned because that is where rows belong.
    Platform::RectTransform* content = nullptr;
    auto* scroll = UIBuilder::CreateScrollList(name, parent, Sprite("input_field"), &content);
    At(scroll, size, position);
    return content;
}

GameObject* AccountWidgets::Busy(const std::string& name, GameObject* parent,
                                 Vector2 position) const {
    auto* pill =
        UIBuilder::CreateImage(name, parent, Sprite("panel_dark"), Platform::Image::Type::Simple,
                               art_ ? Platform::Color::white() : Platform::Color{0, 0, 0, 0.7f});
    // The pill reaches from -150 to 150: the clock takes -134 to -86 and the text -80 to 140, so
    // neither covers the other.
    At(pill, {300, 64}, position);
    Icon("Clock", pill->gameObject(), "icon_clock", {48, 48}, {-110, 8});
    auto* text =
        Label("Text", pill->gameObject(), "Please wait...", kTextSize, {220, 64}, {30, 0}, kLight);
    text->bold = true;
    // Starts hidden; the caller activates the returned object while it has something to wait for.
    pill->gameObject()->SetActive(false);
    return pill->gameObject();
}

}  // namespace Toffola::Scenes

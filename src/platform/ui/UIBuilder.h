#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/draw/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Toffola::Platform {

class Button;
class Canvas;
class Dropdown;
class GameObject;
class RectTransform;
class ScrollRect;
class Toggle;

// Builds the usual UI pieces for scene builders: each call makes a named object under
// `parent` with a RectTransform that fills the parent (place it with Place) and the parts of
// the piece as children ("Text", "Placeholder", "Checkmark", "Arrow", "Viewport/Content").
class UIBuilder {
  public:
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0,
                                Vector2 referenceResolution = {720, 1280});
    static RectTransform* CreateRect(const std::string& name, GameObject* parent);
    // Anchors the object's box at `anchor` of its parent (0..1 each, also its pivot) with that
    // size and offset in canvas units.
    static RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 size,
                                Vector2 offset = {0, 0});
    static RectTransform* Place(Component* component, Vector2 anchor, Vector2 size,
                                Vector2 offset = {0, 0});

    static Image* CreateImage(const std::string& name, GameObject* parent, SpritePtr sprite,
                              Image::Type type = Image::Type::Simple, Color color = Color::white());
    static Text* CreateText(const std::string& name, GameObject* parent, const std::string& text,
                            int fontSize, Color color = Color::white(),
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    static Button* CreateButton(const std::string& name, GameObject* parent, SpritePtr sprite,
                                const std::string& label, int fontSize = 34);
    static InputField* CreateInputField(
        const std::string& name, GameObject* parent, SpritePtr background,
        const std::string& placeholder, int fontSize = 30,
        InputField::ContentType type = InputField::ContentType::Standard);
    static Toggle* CreateToggle(const std::string& name, GameObject* parent, SpritePtr box,
                                SpritePtr check, const std::string& label, int fontSize = 30);
    static Dropdown* CreateDropdown(const std::string& name, GameObject* parent,
                                    SpritePtr background, SpritePtr arrow,
                                    const std::vector<std::string>& options, int fontSize = 30);
    // A vertical list; rows go under the returned content (anchored at its top).
    static ScrollRect* CreateScrollList(const std::string& name, GameObject* parent,
                                        SpritePtr background, RectTransform** content);
};

}  // namespace Toffola::Platform

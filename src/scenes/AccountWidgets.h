#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/draw/Sprite.h"
#include "platform/ui/InputField.h"

namespace Toffola::Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace Toffola::Platform

namespace Toffola::Scenes {

class GameArt;

// The pieces the account screens are built of, drawn with the game's art (flat boxes without
// it, headless): framed panels with a title ribbon, labelled inputs, buttons, labels, lists.
// Sizes and offsets are canvas units; a column places its rows from the top down.
class AccountWidgets {
  public:
    explicit AccountWidgets(const GameArt* art) : art_(art) {}

    Platform::SpritePtr Sprite(const std::string& name) const;

    // A framed panel of that size at `anchor` of the parent, with its title on a ribbon.
    Platform::GameObject* Panel(const std::string& name, Platform::GameObject* parent,
                                const std::string& title, Platform::Vector2 size,
                                Platform::Vector2 anchor = {0.5f, 0.5f},
                                Platform::Vector2 offset = {0, 0}) const;
    // A dimmed full-screen layer holding a panel (a popup): the layer is returned.
    Platform::GameObject* Popup(const std::string& name, Platform::GameObject* parent,
                                const std::string& title, Platform::Vector2 size) const;
    Platform::GameObject* Background(Platform::GameObject* parent) const;
    // The main camera and the screen's canvas with its background; the canvas root is returned
    // (it carries the orientation layout).
    Platform::GameObject* Screen() const;
    // The game's name with a row of sweets under it.
    Platform::GameObject* Logo(Platform::GameObject* parent, float scale = 1) const;

    Platform::Text* Label(const std::string& name, Platform::GameObject* parent,
                          const std::string& text, int fontSize, Platform::Vector2 size,
                          Platform::Vector2 position,
                          Platform::Color color = Platform::Color::FromBytes(74, 46, 34)) const;
    Platform::InputField* Field(
        const std::string& name, Platform::GameObject* parent, const std::string& placeholder,
        Platform::Vector2 size, Platform::Vector2 position,
        Platform::InputField::ContentType type = Platform::InputField::ContentType::Standard) const;
    Platform::Button* Button(const std::string& name, Platform::GameObject* parent,
                             const std::string& label, const std::string& sprite,
                             Platform::Vector2 size, Platform::Vector2 position,
                             std::function<void()> onClick = {}, int fontSize = 30) const;
    Platform::Toggle* Toggle(const std::string& name, Platform::GameObject* parent,
                             const std::string& label, Platform::Vector2 size,
                             Platform::Vector2 position) const;
    Platform::Image* Icon(const std::string& name, Platform::GameObject* parent,
                          const std::string& sprite, Platform::Vector2 size,
                          Platform::Vector2 position) const;
    // A scrolling list; rows go under the returned content.
    Platform::RectTransform* List(const std::string& name, Platform::GameObject* parent,
                                  Platform::Vector2 size, Platform::Vector2 position) const;
    // A busy indicator: a clock icon with "Please wait..." on a dark pill (inactive).
    Platform::GameObject* Busy(const std::string& name, Platform::GameObject* parent,
                               Platform::Vector2 position) const;

    static constexpr int kTitleSize = 38;
    static constexpr int kTextSize = 28;
    static const Platform::Color kInk;
    static const Platform::Color kLight;

  private:
    const GameArt* art_;
};

}  // namespace Toffola::Scenes

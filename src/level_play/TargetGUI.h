#pragma once

#include <string>

#include "board/SubTargetContainer.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::TargetScripts {

// One target icon: the picture of a thing to collect and the number still needed. Every 0.2 s
// it sets its marks: a check mark once the number reads "0", a cross while the level is being
// lost (PreFailed, GameOver), else the number.
class TargetGUI : public Platform::Behaviour {
  public:
    static constexpr float kMarkPeriod = 0.2f;
    static constexpr float kSize = 90.0f;  // canvas units, square

    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::GameObject> check;
    Platform::Ref<Platform::GameObject> uncheck;
    int color = 0;
    std::string spriteName;

    // The world position of the active icon of colour `color` (or sprite `spriteName`) in the
    // scene's icon group (under its place on the screen once laid out); (0, 0) when there is
    // none.
    static Platform::Vector3 GetTargetGUIPosition(int color);
    static Platform::Vector3 GetTargetGUIPosition(const std::string& spriteName);

    // The scene's pictures for an icon; each one left out falls back to the plain default.
    struct Look {
        Platform::SpritePtr picture;  // none: the picture of the sub-target's template
        Platform::SpritePtr check;    // none: a "V"
        Platform::SpritePtr cross;    // none: an "X"
    };

    // A new icon for `sub` under `parent`: its picture, number, check mark and cross.
    static TargetGUI* Create(Platform::GameObject* parent, const Level::SubTargetContainer& sub,
                             int color, const Look& look = {});
    // The picture of what `sub` collects, from its template; none when it has none.
    static Platform::SpritePtr IconSprite(const Level::SubTargetContainer& sub);

    // The number the icon shows now (the target's count for its sprite).
    std::string CountText() const;
    void SetMarks();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace Toffola::Scripts::TargetScripts

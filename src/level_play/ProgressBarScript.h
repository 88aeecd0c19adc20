#pragma once

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace Toffola::Scripts::Level {

// The level screen's score bar: filled toward the third star threshold, with a mark per star
// placed at its threshold's fraction of the bar and lit once the score reaches it.
class ProgressBarScript : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::Image> fill;  // a filled image
    std::array<Platform::Ref<Platform::GameObject>, 3> starMarks;
    // Each mark's lit picture (shown once lit).
    std::array<Platform::Ref<Platform::GameObject>, 3> litMarks;
    float width = 400.0f;  // the bar's length in canvas units

    float fillAmount = 0.0f;
    std::array<bool, 3> lit{};

    // Empties the bar and places the marks for the level loaded.
    void InitBar();
    // The bar's mark positions along its length, from its left end (the third at the end).
    std::array<float, 3> MarkPositions() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    int subscription_ = -1;
};

}  // namespace Toffola::Scripts::Level

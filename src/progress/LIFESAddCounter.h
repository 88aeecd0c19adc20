#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::Core {

// The life timer label: counts the wallet's RestLifeTimer down while lives are missing and adds
// a life each time it runs out; after a time away the first received server time counts the
// time spent away (restoring every life after long enough).
class LIFESAddCounter : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::Text> text;
    static inline float TimeLeft = 0;
    float TotalTimeForRestLife = 0;
    bool startTimer = false;

    // The offline check: true when the timer may run.
    bool CheckPassedTime();
    void TimeCount(float t);
    // "14:59" (hours setting 0 or less) or "00:14:59"; "   Full" with every life.
    std::string LabelText() const;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace Toffola::Scripts::Core

#pragma once

#include <string>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace Toffola::Platform {

class GameObject;
class Text;

// A choice among options: a click opens a list under the control, a click on an option
// selects it (raising onValueChanged with its index) and closes the list.
class Dropdown : public Selectable {
  public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    CallbackList<int> onValueChanged;
    float itemHeight = 64;  // canvas units

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    bool expanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The option buttons of the open list, for tests and the simulator.
    GameObject* list() const { return list_.Get(); }

    void OnPointerClick() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void RefreshCaption() const;
    int value_ = 0;
    Ref<GameObject> list_;
};

}  // namespace Toffola::Platform

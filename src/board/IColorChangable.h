#pragma once

namespace Toffola::Scripts::Items {

// Told about every colour an item's colour component takes (a nested picture follows it).
class IColorChangable {
  public:
    virtual ~IColorChangable() = default;
    virtual void OnColorChanged(int color) = 0;
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include <string>

namespace Toffola::Platform {

class InputState;

// A source of platform input events (the window's event loop). Pumped once per frame in the
// platform phase, before the queued events are applied.
class IInputDevice {
  public:
    virtual ~IInputDevice() = default;
    // Queue this frame's events into `state` (QueuePointerMove, QueueButton, ...).
    virtual void Pump(InputState& state) = 0;
    // The system clipboard, where the device has one: false leaves `text` alone.
    virtual bool ReadClipboard(std::string& /*text*/) const { return false; }
    virtual void WriteClipboard(const std::string& /*text*/) {}
};

}  // namespace Toffola::Platform

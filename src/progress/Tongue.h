#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider2DContactListener.h"

namespace Toffola::Scripts::GUI {

// The pointer at the wheel's rim: ticks (its clip) each time a peg passes it.
class Tongue : public Platform::Behaviour, public Platform::Collider2DContactListener {
  public:
    std::string clip = "click";
    int ticks() const { return ticks_; }

    void OnCollisionEnter2D(Platform::Collider2D* other) override;
    void OnTriggerEnter2D(Platform::Collider2D* other) override { OnCollisionEnter2D(other); }

  private:
    int ticks_ = 0;
};

}  // namespace Toffola::Scripts::GUI

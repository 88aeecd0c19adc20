#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"

namespace Toffola::Platform {

// A small particle emitter for effects (splashes, sparks, stars): particles start at the object
// within `shapeRadius`, fly out at a random speed and direction, fall with `gravity`, shrink or
// grow and fade from `startColor` to `endColor` over their life. It keeps its own random source,
// so effects never disturb the game's shared one.
class ParticleSystem : public Renderer {
  public:
    SpritePtr sprite;
    float duration = 1.0f;  // seconds of emission per play
    bool loop = false;
    bool playOnAwake = true;
    float emissionRate = 0;  // particles a second while emitting
    int burstCount = 12;     // particles at the start of each play
    int maxParticles = 200;
    float minLifetime = 0.4f, maxLifetime = 0.8f;
    float minSpeed = 1.0f, maxSpeed = 3.0f;
    float minSize = 0.15f, maxSize = 0.3f;  // world units
    float endSizeFactor = 0.3f;
    float shapeRadius = 0.1f;
    float spinSpeed = 180;  // degrees a second, random sign
    Vector2 gravity{0, -4};
    Color startColor = Color::white(), endColor{1, 1, 1, 0};

    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the simulation; called every frame.
    void Simulate(float dt);

    void OnEnable() override;
    void LateUpdate() override;
    void Emit(const DrawContext& context) const override;

  private:
    struct Particle {
        Vector2 position, velocity;
        float age, life, size, rotation, spin;
    };
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace Toffola::Platform

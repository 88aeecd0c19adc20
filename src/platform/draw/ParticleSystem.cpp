/*
 * Keeps a list of live particles in world space, ages and moves them once a frame, and turns each
 * into one tinted, rotated quad. LateUpdate runs Simulate, which moves and removes old particles
 * before it adds new ones through Emit(int); the drawing overload of Emit only reads the list.
 * Since positions are stored in world units, moving the object leaves particles already emitted
 * where they are.
 */
#include "platform/draw/ParticleSystem.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Toffola::Platform {

float ParticleSystem::Random01() {
    // Unsigned overflow wraps modulo 2^32, which this generator relies on. The upper 24 bits are
    // used because the low bits repeat soonest, and 24 bits fit a float exactly, so the result
    // stays below 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform()->position();
    // A full list cuts the batch short: with 195 alive and a cap of 200, a burst of 12 adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        float angle = Random01() * 2 * Mathf::PI;
        float offset = Random01() * shapeRadius;
        float speed = minSpeed + (maxSpeed - minSpeed) * Random01();
        Vector2 dir{std::cos(angle), std::sin(angle)};
        particles_.push_back({Vector2{origin.x, origin.y} + dir * offset, dir * speed, 0,
                              minLifetime + (maxLifetime - minLifetime) * Random01(),
                              minSize + (maxSize - minSize) * Random01(), Random01() * 360,
                              spinSpeed * (Random01() < 0.5f ? -1.0f : 1.0f)});
    }
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Removal comes before emission so that expired particles free their places under the cap.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    elapsed_ += dt;
    // Carries fractions of a particle between frames: at 20 a second and 0.02 s frames the debt
    // grows by 0.4, so the third frame reaches 1.2, emits one and keeps 0.2.
    emitDebt_ += emissionRate * dt;
    int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    if (elapsed_ >= duration) {
        if (loop)
            elapsed_ = 0, Emit(burstCount);
        else
            playing_ = false;
    }
}

void ParticleSystem::LateUpdate() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Emit(const DrawContext& context) const {
    float ppu = context.pixelsPerUnit();
    for (const Particle& p : particles_) {
        // A lifetime of zero counts as fully aged, which avoids dividing by zero.
        float t = p.life > 0 ? p.age / p.life : 1;
        float half = p.size * Mathf::Lerp(1.0f, endSizeFactor, t) * ppu / 2;
        Vector2 centre = context.ToWindow(p.position);
        float c = std::cos(p.rotation * Mathf::Deg2Rad) * half,
              s = std::sin(p.rotation * Mathf::Deg2Rad) * half;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Quad;
        cmd.sprite = sprite.get();
        // At rotation 0, c is half and s is 0, giving (-half, -half), (half, -half), (half, half),
        // (-half, half): clockwise from the top left, as window y grows downwards.
        cmd.corners[0] = centre + Vector2{-c + s, -s - c};
        cmd.corners[1] = centre + Vector2{c + s, s - c};
        cmd.corners[2] = centre + Vector2{c - s, s + c};
        cmd.corners[3] = centre + Vector2{-c - s, -s + c};
        cmd.color = Color::Lerp(startColor, endColor, t);
        cmd.sortingLayer = sortingLayerID();
        cmd.sortingOrder = sortingOrder;
        context.out->push_back(cmd);
    }
}

}  // namespace Toffola::Platform

/*
 * Start launches three coroutines side by side: one push for each of two rings of items, and the
 * particle with its sound. The rings are gathered at once from `square`, which therefore has to be
 * set before Start runs; without it they are empty. Each Push waits, slides the first child of
 * each item out and back, and restores it.
 */
#include "matching/ExplAround.h"

#include <cmath>
#include <cstdlib>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "matching/BonusBoard.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/ParticleSystem.h"

namespace Toffola::Scripts::Items {

void ExplAround::Start() {
    Platform::Object::Destroy(gameObject(), kLifetime);
    // The nearer ring moves first and further. With the default duration the pushes run from about
    // 0.51 to 0.71 s and from 0.63 to 0.83 s, so they overlap and end well before kLifetime.
    StartCoroutine(Push(BonusBoard::Refs(Ring(2)), 0.51f, 0.5f));
    StartCoroutine(Push(BonusBoard::Refs(Ring(3)), 0.63f, 0.3f));
    StartCoroutine(Particle());
}

std::vector<Item*> ExplAround::Ring(int distance) const {
    std::vector<Item*> out;
    const Blocks::Square* centre = square.Get();
    const Level::FieldBoard* field = centre ? centre->GetField() : nullptr;
    if (!field) return out;
    for (int row = centre->row - distance; row <= centre->row + distance; ++row)
        for (int col = centre->col - distance; col <= centre->col + distance; ++col) {
            // A cell is on the border when either offset equals `distance`: distance 2 keeps 16 of
            // 25 cells. Missing squares and squares without an item are skipped below.
            if (std::abs(row - centre->row) != distance && std::abs(col - centre->col) != distance)
                continue;
            const Blocks::Square* s = field->GetSquare(col, row);
            if (Item* it = s ? s->Item() : nullptr) out.push_back(it);
        }
    return out;
}

Platform::Routine ExplAround::Push(std::vector<Platform::Ref<Item>> ring, float after,
                                   float distance) {
    co_await Platform::WaitForSeconds(after);
    const Platform::Vector3 from = transform()->position();
    struct Moved {
        Platform::Ref<Item> item;
        Platform::Ref<Platform::Transform> sprite;
        Platform::Vector3 rest;
        Platform::Vector3 offset;
    };
    std::vector<Moved> moved;
    for (const auto& it : ring) {
        if (!it || it->gameObject()->childCount() == 0) continue;
        Platform::Transform* sprite = it->gameObject()->GetChild(0)->transform();
        Platform::Vector3 dir = it->transform()->position() - from;
        // Depth is dropped before normalising, so it neither tilts nor shortens the push.
        dir.z = 0.0f;
        // An enabled animator could overwrite the position set here, so it stays off until the
        // picture is back at rest.
        if (auto* animator = it->anim.Get()) animator->SetEnabled(false);
        moved.push_back({it, sprite, sprite->localPosition(), dir.normalized() * distance});
    }
    const float half = duration / 2.0f;
    const float began = Platform::Time::time();
    for (float e = 0.0f; e < half; e = Platform::Time::time() - began) {
        // The whole trip takes half of `duration`: with 0.4, k is 0 at the start, 1 at 0.1 s and
        // back near 0 at 0.2 s. A zero duration skips the loop, so nothing divides by zero.
        const float k = std::sin(3.14159265f * e / half);  // out and back
        for (const auto& m : moved)
            if (m.sprite) m.sprite->SetLocalPosition(m.rest + m.offset * k);
        co_await Platform::NextFrame{};
    }
    for (const auto& m : moved) {
        // The last frame drawn rarely lands exactly on k = 0, so the saved position is written
        // back. Both refs are tested again because either object may have gone during the frames.
        if (m.sprite) m.sprite->SetLocalPosition(m.rest);
        if (m.item)
            if (auto* animator = m.item->anim.Get()) animator->SetEnabled(true);
    }
}

Platform::Routine ExplAround::Particle() {
    co_await Platform::WaitForSeconds(startParticle);
    if (auto* particles = GetComponentInChildren<Platform::ParticleSystem>()) particles->Play();
    BonusBoard::PlayOneShot(sound);
}

}  // namespace Toffola::Scripts::Items

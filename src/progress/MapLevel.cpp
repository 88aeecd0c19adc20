/*
 * Shows a level's stars and lock on its map button, reacts to the pointer by scaling, and reports
 * a released tap to LevelsMap. Awake records the resting scale that the pointer effects start from
 * and return to. The highlight is meant to exist once per scene, so placing it here first clears
 * it elsewhere.
 */
#include "progress/MapLevel.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "progress/GuestRecord.h"
#include "progress/LevelsMap.h"

namespace Toffola::Scripts::MapScripts {

using Platform::GameObject;

namespace {
void Show(const Platform::Ref<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
// SetEffect finds earlier highlights by this name and gives it to the new one; the two uses must
// match.
constexpr const char* kEffectName = "IdleEffect";
}  // namespace

void MapLevel::Awake() {
    _originalScale = transform()->localScale();
}

void MapLevel::UpdateState(int starsCount, bool isLocked) {
    StarsCount = starsCount;
    IsLocked = isLocked;
    UpdateStars(isLocked ? 0 : starsCount);
    Show(Lock, isLocked);
    // What the player sees follows the frontier: every level beyond it shows a lock.
    Show(Lock, Number > Core::PlayerRecord::Frontier());
}

// The two sets differ: for n = 2, Star1 and Star2 both show, while of the solid pictures
// SolidStars2 alone does. An n above 3 shows none of the solid ones.
void MapLevel::UpdateStars(int n) {
    Show(Star1, n > 0);
    Show(Star2, n > 1);
    Show(Star3, n > 2);
    const Platform::Ref<GameObject>* solid[] = {&SolidStars0, &SolidStars1, &SolidStars2,
                                                &SolidStars3};
    for (int i = 0; i < 4; ++i)
        Show(*solid[i], i == n);
}

void MapLevel::SetEffect() {
    // Matches are gathered first and destroyed afterwards, so the hierarchy is not altered while
    // it is being walked.
    std::vector<GameObject*> old;
    for (GameObject* root : Platform::SceneManager::GetActiveScene().GetRootGameObjects())
        for (auto* t : root->GetComponentsInChildren<Platform::Transform>(true))
            if (t->gameObject()->name == kEffectName) old.push_back(t->gameObject());
    for (GameObject* effect : old)
        Destroy(effect);
    // The old highlights are already on their way out here, so a missing template leaves the scene
    // without one.
    if (!Platform::Templates::Has(idleEffect)) return;
    GameObject* effect = Platform::Templates::Instantiate(idleEffect, gameObject());
    effect->name = kEffectName;
    effect->transform()->SetLocalPosition({0, 0, 0});
    effect->transform()->SetLocalScale({1.4f, 1.4f, 1});
}

Platform::Vector3 MapLevel::PivotPosition() const {
    const GameObject* pivot = PathPivot.Get();
    return pivot ? pivot->transform()->position() : transform()->position();
}

void MapLevel::ScaleBy(float factor) {
    _isScaled = true;
    // Scales from the resting size, not the current one: a press while hovering gives 0.95, not
    // 1.05 × 0.95.
    transform()->SetLocalScale(_originalScale * factor);
}

void MapLevel::ResetScale() {
    if (!_isScaled) return;
    _isScaled = false;
    transform()->SetLocalScale(_originalScale);
}

void MapLevel::OnPointerEnter() {
    ScaleBy(OverScale);
}

void MapLevel::OnPointerExit() {
    ResetScale();
}

void MapLevel::OnPointerDown() {
    ScaleBy(ClickScale);
}

void MapLevel::OnPointerUp() {
    ResetScale();
    // The scale is reset even when the map ignores clicks, so a button never stays pressed in.
    if (LevelsMap* map = LevelsMap::_instance; map && map->IsClickEnabled)
        map->OnLevelSelected(Number);
}

}  // namespace Toffola::Scripts::MapScripts

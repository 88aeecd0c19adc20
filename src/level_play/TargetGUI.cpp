/*
 * Builds target icons, keeps their number and marks current, and tells callers where an icon lies
 * in the world. Create assembles the parts with both marks hidden. Update then rewrites the text
 * from the target's count, and the repeating SetMarks reads that same text to pick what is
 * visible. Position lookups search the scene's TargetGUIGroup, so an icon missing from its list is
 * not found.
 */
#include "level_play/TargetGUI.h"

#include "board/IColorableComponent.h"
#include "board/LevelData.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetFields.h"
#include "level_play/TargetGUIGroup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

namespace Toffola::Scripts::TargetScripts {

namespace {

// Where the icon is seen in the world: the point of the main camera's view under its place on
// the screen; its own position until it is laid out.
Platform::Vector3 WorldPosition(const TargetGUI& icon) {
    auto* rect = icon.GetComponent<Platform::RectTransform>();
    Platform::Camera* camera = Platform::Camera::main();
    if (!rect || !rect->laidOut() || !camera) return icon.transform()->position();
    const auto centre = rect->screenCenter();
    const auto world = camera->ScreenToWorldPoint({centre.x, centre.y, 0.0f});
    // The camera's depth is dropped, so the point lies in the plane z = 0.
    return {world.x, world.y, 0.0f};
}

// The first active match in the group's order wins. The origin is returned when nothing matches,
// so a caller cannot tell that case from an icon that really stands there.
template <class Match>
Platform::Vector3 IconPosition(Match match) {
    if (auto* group = TargetGUIGroup::Find())
        for (const auto& icon : group->icons)
            if (icon && icon->gameObject()->activeInHierarchy() && match(*icon))
                return WorldPosition(*icon);
    return {0.0f, 0.0f, 0.0f};
}

// A mark over the icon: the scene's picture, else a coloured letter.
Platform::GameObject* Mark(Platform::GameObject* icon, const char* name,
                           const Platform::SpritePtr& sprite, const char* letter,
                           Platform::Color color) {
    // The two builders return different component types, so one branch is cast to give the
    // conditional a common base pointer.
    Platform::Component* mark =
        sprite ? static_cast<Platform::Component*>(
                     Platform::UIBuilder::CreateImage(name, icon, sprite))
               : Platform::UIBuilder::CreateText(name, icon, letter, 36, color);
    Platform::UIBuilder::Place(mark, {0.5f, 0.0f}, {48.0f, 48.0f}, {0.0f, -6.0f});
    mark->gameObject()->SetActive(false);
    return mark->gameObject();
}

}  // namespace

Platform::Vector3 TargetGUI::GetTargetGUIPosition(int color) {
    return IconPosition([color](const TargetGUI& icon) { return icon.color == color; });
}

Platform::Vector3 TargetGUI::GetTargetGUIPosition(const std::string& spriteName) {
    return IconPosition(
        [&spriteName](const TargetGUI& icon) { return icon.spriteName == spriteName; });
}

// Looks through a temporary instance of the template for the sprite named by `extraObject`, and
// settles for the first sprite met. With "item_2" and sprites item_0, item_1 and item_2 it returns
// item_2; if no name matches, it returns item_0.
Platform::SpritePtr TargetGUI::IconSprite(const Level::SubTargetContainer& sub) {
    auto* probe = Platform::Templates::Instantiate(sub.targetTemplate);
    if (!probe) return nullptr;
    Platform::SpritePtr found;
    Platform::SpritePtr first;
    auto consider = [&](const Platform::SpritePtr& sprite) {
        if (!sprite) return;
        if (!first) first = sprite;
        if (!found && sprite->name() == sub.extraObject) found = sprite;
    };
    // Colour sets are visited before renderers, so when both exist the fallback picture comes from
    // a colour set.
    for (auto* colour : probe->GetComponentsInChildren<Items::IColorableComponent>(true))
        for (const auto& set : colour->Sprites)
            for (const auto& sprite : set.Sprites)
                consider(sprite);
    for (auto* renderer : probe->GetComponentsInChildren<Platform::SpriteRenderer>(true))
        consider(renderer->sprite);
    Platform::Object::DestroyImmediate(probe);
    return found ? found : first;
}

TargetGUI* TargetGUI::Create(Platform::GameObject* parent, const Level::SubTargetContainer& sub,
                             int color, const Look& look) {
    auto* rect = Platform::UIBuilder::CreateRect("TargetGUI", parent);
    auto* go = rect->gameObject();
    Platform::UIBuilder::Place(go, {0.5f, 0.5f}, {kSize, kSize});
    auto* icon = go->AddComponent<TargetGUI>();
    icon->color = color;
    icon->spriteName = sub.extraObject;
    // A picture supplied by the scene also spares the template instance that IconSprite would
    // create.
    icon->image = Platform::UIBuilder::CreateImage("Image", go,
                                                   look.picture ? look.picture : IconSprite(sub));
    icon->image->preserveAspect = true;
    Platform::UIBuilder::Place(icon->image.Get(), {0.5f, 0.5f}, {kSize - 24.0f, kSize - 24.0f},
                               {0.0f, 10.0f});
    // The sub-target's own count stands here until the first Update replaces it with the target's
    // count for `spriteName`.
    icon->text = Platform::UIBuilder::CreateText("Text", go, std::to_string(sub.count), 30);
    icon->text->bold = true;
    icon->text->outline = 3.0f;
    Platform::UIBuilder::Place(icon->text.Get(), {0.5f, 0.0f}, {kSize, 36.0f}, {0.0f, -6.0f});
    icon->check =
        Mark(go, "Check", look.check, "<b>V</b>", Platform::Color::FromBytes(60, 200, 80));
    icon->uncheck =
        Mark(go, "Uncheck", look.cross, "<b>X</b>", Platform::Color::FromBytes(220, 50, 50));
    return icon;
}

// Empty when there is no level or target object. SetMarks looks for "0", so an unknown count does
// not read as finished.
std::string TargetGUI::CountText() const {
    const auto* level = TargetFields::PlayLevel();
    auto* target = level ? level->GetTargetObject() : nullptr;
    return target ? std::to_string(target->GetCount(spriteName)) : std::string{};
}

void TargetGUI::SetMarks() {
    // Completion is taken from the displayed text, so the check mark agrees with the number last
    // shown. It also outranks failure: an icon at "0" keeps its check when the level is lost.
    const bool done = text && text->text == "0";
    const auto state = Level::LevelManager::GetGameStatus();
    const bool failing =
        !done && (state == Level::GameState::PreFailed || state == Level::GameState::GameOver);
    if (check) check->SetActive(done);
    if (uncheck) uncheck->SetActive(failing);
    if (text) text->gameObject()->SetActive(!done && !failing);
}

void TargetGUI::OnEnable() {
    // Cancelling first prevents a second repeating call if one is still pending. The name has to
    // match the one given to InvokeRepeating and used in OnDisable.
    CancelInvoke("SetMarks");
    InvokeRepeating([this] { SetMarks(); }, 0.0f, kMarkPeriod, "SetMarks");
}

void TargetGUI::OnDisable() {
    CancelInvoke("SetMarks");
}

void TargetGUI::Update() {
    // This runs on the icon and not on the label, so the string keeps being refreshed while
    // SetMarks hides the label; if the count rises above zero, the number can return.
    if (text) text->text = CountText();
}

}  // namespace Toffola::Scripts::TargetScripts

#include "level_play/TargetGUI.h"

#include "board/IColorableComponent.h"
#include "board/LevelData.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetFields.h"
#include "level_play/TargetGUIGroup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

namespace Toffola::Scripts::TargetScripts {

namespace {

template <class Match>
Platform::Vector3 IconPosition(Match match) {
    if (auto* group = TargetGUIGroup::Find())
        for (const auto& icon : group->icons)
            if (icon && icon->gameObject()->activeInHierarchy() && match(*icon))
                return icon->transform()->position();
    return {0.0f, 0.0f, 0.0f};
}

}  // namespace

Platform::Vector3 TargetGUI::GetTargetGUIPosition(int color) {
    return IconPosition([color](const TargetGUI& icon) { return icon.color == color; });
}

Platform::Vector3 TargetGUI::GetTargetGUIPosition(const std::string& spriteName) {
    return IconPosition(
        [&spriteName](const TargetGUI& icon) { return icon.spriteName == spriteName; });
}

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
                             int color) {
    auto* rect = Platform::UIBuilder::CreateRect("TargetGUI", parent);
    auto* go = rect->gameObject();
    Platform::UIBuilder::Place(go, {0.5f, 0.5f}, {90.0f, 90.0f});
    auto* icon = go->AddComponent<TargetGUI>();
    icon->color = color;
    icon->spriteName = sub.extraObject;
    icon->image = Platform::UIBuilder::CreateImage("Image", go, IconSprite(sub));
    Platform::UIBuilder::Place(icon->image.Get(), {0.5f, 0.5f}, {80.0f, 80.0f});
    icon->text = Platform::UIBuilder::CreateText("Text", go, std::to_string(sub.count), 30);
    Platform::UIBuilder::Place(icon->text.Get(), {0.5f, 0.0f}, {90.0f, 36.0f});
    auto* check = Platform::UIBuilder::CreateText("Check", go, "<b>V</b>", 36,
                                                  Platform::Color::FromBytes(60, 200, 80));
    auto* cross = Platform::UIBuilder::CreateText("Uncheck", go, "<b>X</b>", 36,
                                                  Platform::Color::FromBytes(220, 50, 50));
    icon->check = check->gameObject();
    icon->uncheck = cross->gameObject();
    check->gameObject()->SetActive(false);
    cross->gameObject()->SetActive(false);
    return icon;
}

std::string TargetGUI::CountText() const {
    const auto* level = TargetFields::PlayLevel();
    auto* target = level ? level->GetTargetObject() : nullptr;
    return target ? std::to_string(target->GetCount(spriteName)) : std::string{};
}

void TargetGUI::SetMarks() {
    const bool done = text && text->text == "0";
    const auto state = Level::LevelManager::GetGameStatus();
    const bool failing =
        !done && (state == Level::GameState::PreFailed || state == Level::GameState::GameOver);
    if (check) check->SetActive(done);
    if (uncheck) uncheck->SetActive(failing);
    if (text) text->gameObject()->SetActive(!done && !failing);
}

void TargetGUI::OnEnable() {
    CancelInvoke("SetMarks");
    InvokeRepeating([this] { SetMarks(); }, 0.0f, kMarkPeriod, "SetMarks");
}

void TargetGUI::OnDisable() {
    CancelInvoke("SetMarks");
}

void TargetGUI::Update() {
    if (text) text->text = CountText();
}

}  // namespace Toffola::Scripts::TargetScripts

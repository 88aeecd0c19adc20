/*
 * Assembles the wallet, its clock and the timer label without a full scene, in an order that has
 * everything listening before the server time arrives.
 */
#include "tests/progress/support/WalletWorld.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBuilder.h"

namespace Toffola::Testing {

using Platform::GameObject;

// `date` must be readable, as the parsed value is used directly; 10:00:00 plus 7200 gives
// 12:00:00.
std::string WalletWorld::At(const std::string& date, int plusSeconds) {
    const auto t = Protocol::ServerTimeText::Parse(date);
    return Protocol::ServerTimeText::Format(*t + std::chrono::seconds(plusSeconds));
}

void WalletWorld::Build(std::optional<std::string> date) {
    // Scene settings are set before the objects wake, as a scene builder sets them.
    GameObject* clock = GameObject::Create("ServerTime");
    clock->SetActive(false);
    time_ = clock->AddComponent<Scripts::Core::ServerTime>();
    if (date) time_->TestDate = *date;
    GameObject* holder = GameObject::Create("InitScript");
    wallet_ = holder->AddComponent<Scripts::Core::InitScript>();
    auto* canvas = Platform::UIBuilder::CreateCanvas("Canvas")->gameObject();
    label_ = Platform::UIBuilder::CreateText("Lifes", canvas, "", 30);
    timer_ = label_->gameObject()->AddComponent<Scripts::Core::LIFESAddCounter>();
    timer_->text = label_;
    // Woken last, so `TestDate` is set and the wallet and label already exist.
    clock->SetActive(true);
    // A time is announced a frame after it is received, so one frame would be too few.
    Frames(2);
}

void WalletWorld::Answer(const std::string& date) {
    time_->Receive(date);
    Frames(2);
}

}  // namespace Toffola::Testing

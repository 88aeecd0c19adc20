#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/NullRenderer.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

namespace Toffola::Testing {

// A headless engine with a canvas on a portrait phone screen, and a pointer that clicks as a
// player does (press in one frame, release in the next).
class UiFixture : public ::testing::Test {
  protected:
    explicit UiFixture(int width = 720, int height = 1280) {
        auto renderer = std::make_unique<Platform::NullRenderer>(width, height);
        screen = renderer.get();
        engine.SetRenderer(std::move(renderer));
        canvas = Platform::UIBuilder::CreateCanvas("Canvas")->gameObject();
    }

    static Platform::Vector2 CentreOf(Platform::Component* c) {
        return c->GetComponent<Platform::RectTransform>()->screenCenter();
    }
    void Press(Platform::Vector2 at) {
        Platform::Input::InjectPointerDown(at);
        engine.RunFrame();
    }
    void Release(Platform::Vector2 at) {
        Platform::Input::InjectPointerUp(at);
        engine.RunFrame();
    }
    void Click(Platform::Vector2 at) {
        Press(at);
        Release(at);
    }
    void Click(Platform::Component* c) {
        engine.RunFrame();  // lays the canvas out
        Click(CentreOf(c));
    }

    Platform::Engine engine;
    Platform::NullRenderer* screen = nullptr;
    Platform::GameObject* canvas = nullptr;
};

}  // namespace Toffola::Testing

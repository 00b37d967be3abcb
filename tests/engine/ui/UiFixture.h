#pragma once
// A small UI world for tests: an engine with the UI server, and helpers that build canvases and
// elements the way a scene would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"

namespace uitest {

struct World {
  // With input, the scripted input server samples first in the frame, as the launcher has it.
  explicit World(tv::EngineOptions options = {}, bool withInput = false)
      : engine(std::make_unique<tv::Engine>(options)),
        input(withInput ? tv::Input::install(*engine) : nullptr),
        ui(tv::UiService::install(*engine, 1280, 720)) {}
  std::unique_ptr<tv::Engine> engine;
  tv::Input* input;
  tv::UiService* ui;

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }

  tv::GameObject* canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    tv::GameObject* go = engine->createObject(name);
    go->addComponent<tv::RectTransform>();
    auto* c = go->addComponent<tv::Canvas>();
    c->sortingOrder = sortingOrder;
    return go;
  }

  // An element under a parent: anchors, pivot, anchored position and size.
  tv::GameObject* element(tv::GameObject* parent, const std::string& name, tv::Vec2 aMin, tv::Vec2 aMax, tv::Vec2 pivot,
                          tv::Vec2 pos, tv::Vec2 size) {
    tv::GameObject* go = engine->createObject(name, &parent->transform());
    auto* rt = go->addComponent<tv::RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->setAnchoredPosition(pos);
    rt->sizeDelta = size;
    return go;
  }

  // A centred box at a position (from the parent's centre) with an image.
  tv::GameObject* box(tv::GameObject* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size) {
    tv::GameObject* go = element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    go->addComponent<tv::Image>();
    return go;
  }

  tv::Button* button(tv::GameObject* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size, int* clicks) {
    tv::GameObject* go = box(parent, name, pos, size);
    auto* b = go->addComponent<tv::Button>();
    if (clicks) b->onClick.addListener([clicks] { ++*clicks; });
    return b;
  }

  tv::Text* text(tv::GameObject* parent, const std::string& name, const std::string& s, tv::Vec2 pos, tv::Vec2 size,
                 const std::string& font = "Arial", int fontSize = 24) {
    tv::GameObject* go = element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* t = go->addComponent<tv::Text>();
    t->text = s;
    t->font = font;
    t->fontSize = fontSize;
    return t;
  }

  // Screen point of a canvas position (canvas centred on a 1280 x 720 screen, scale 1).
  static tv::Vec2 at(tv::Vec2 canvasPos) { return canvasPos + tv::Vec2(640, 360); }
};

inline void expectRect(const tv::Rect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 1e-3f) << what;
  EXPECT_NEAR(r.y, y, 1e-3f) << what;
  EXPECT_NEAR(r.width, w, 1e-3f) << what;
  EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

}  // namespace uitest

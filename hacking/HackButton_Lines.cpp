#include "hacking/HackButton_Lines.h"

#include <cmath>

#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hacking/SecurityTerminal.h"
#include "hacking/hackButton.h"

TOVIKA_COMPONENT(HackButton_Lines) {
  r.field("numOfPoints", &HackButton_Lines::numOfPoints);
  r.field("buttonStaticSize", &HackButton_Lines::buttonStaticSize);
}

void HackButton_Lines::start() {
  tv::Engine& e = engine();
  lr = getComponent<tv::LineRenderer>();
  if (!lr) lr = gameObject()->addComponent<tv::LineRenderer>();
  lr->useWorldSpace = false;
  lr->castShadows = false;
  lr->setWidth(0.015f, 0.015f);
  lr->setPositionCount(numOfPoints);
  circleDots.assign(static_cast<size_t>(std::max(0, numOfPoints)), tv::Vec3(0));
  if (tv::GameObject* hb = e.findWithTag("hackButton")) {
    hackButton_rect = hb->getComponent<tv::RectTransform>();
    hackButton_script = hb->getComponent<hackButton>();
  }
  if (tv::Transform* p = transform()->parent()) {
    cam = p->gameObject()->getComponent<tv::Camera>();
    input_script = p->gameObject()->getComponent<Input_script>();
  }
  if (tv::GameObject* ui = e.findWithTag("UI")) canvas = ui->getComponent<tv::Canvas>();
  CollectTerminals();
}

void HackButton_Lines::CollectTerminals() {
  terminals.clear();
  for (SecurityTerminal* t : engine().componentsWithTag<SecurityTerminal>("Collectible")) terminals.emplace_back(t);
}

void HackButton_Lines::update() {
  if (!lr) return;
  // Sections of the campaign stream in and out; their terminals join and leave the ring.
  if (scenes_.Changed(engine())) CollectTerminals();
  unlocking = false;
  for (SecurityTerminal* t : tv::alive(terminals)) unlocking = unlocking || t->unlocking;
  // Set once: switching a renderer off and on again re-lists it with the renderer each frame.
  lr->setEnabled(unlocking);
  if (!unlocking) return;

  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  if (hackButton_rect) {
    const tv::Vec2 a = hackButton_rect->anchoredPosition();
    hackButton_x = a.x * scale;
    hackButton_y = a.y * scale;
    // The button hangs from a screen corner (the right edge here, as with the on-screen stick),
    // so its anchor's share of the screen is added.
    if (cam) {
      hackButton_x += hackButton_rect->anchorMin.x * static_cast<float>(cam->pixelWidth());
      hackButton_y += hackButton_rect->anchorMin.y * static_cast<float>(cam->pixelHeight());
    }
  }
  // Just beyond the near clip: on the camera's own plane the ring would be clipped away.
  if (cam)
    transform()->setPosition(cam->screenToWorldPoint(tv::Vec3(hackButton_x, hackButton_y, cam->nearClip + 0.05f)));

  const bool pressed = hackButton_script && hackButton_script->pressed;
  tv::Random& rnd = engine().random();
  lr->setPositionCount(numOfPoints);
  circleDots.resize(static_cast<size_t>(std::max(0, numOfPoints)));
  for (int i = 0; i < numOfPoints; ++i) {
    const float a = static_cast<float>(i) * 0.31415927f;
    const float r = pressed ? rnd.range(0.8f * buttonStaticSize, buttonStaticSize) : buttonStaticSize;
    circleDots[i] = tv::Vec3(r * std::cos(a), r * std::sin(a), 0);
    lr->setPosition(i, circleDots[i]);
  }
}

/*
 * Works out how many screen pixels a canvas unit takes, finds the topmost canvas of a tree, and
 * signs canvases in and out of the UI service as they are enabled and disabled. A scaler on the
 * same object decides the scale from the screen size; without one the canvas uses its manual
 * factor. The blocks at the end bind the fields to their serialized names.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"

namespace tv {

float CanvasScaler::computeScale(const Vec2& screen) const {
  float s = 1;
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
    case ScaleMode::ConstantPhysicalSize:
      s = scaleFactor;
      break;
    case ScaleMode::ScaleWithScreenSize: {
      // With no usable reference or screen size the scale stays 1, which also keeps zero out of
      // the divisions and logarithms below.
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) break;
      float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Blend in log space, so halfway between matching width and height is fair to both.
          float m = math::clamp01(matchWidthOrHeight);
          // With sx 2 and sy 0.5, a half-way match gives 1, where a plain average would give 1.25.
          s = std::pow(2.0f, (1 - m) * std::log2(sx) + m * std::log2(sy));
          break;
        }
        case ScreenMatchMode::Expand:
          // For an 800x600 reference on a 1600x900 screen, sx is 2 and sy 1.5: Expand takes 1.5,
          // Shrink takes 2.
          s = std::min(sx, sy);
          break;
        case ScreenMatchMode::Shrink:
          s = std::max(sx, sy);
          break;
      }
      break;
    }
  }
  // Zero, negative, NaN and infinite results all fall back to 1.
  return (s > 1e-4f && std::isfinite(s)) ? s : 1.0f;
}

float Canvas::scaleFactor() const {
  if (worldSpace()) return 1;
  if (auto* scaler = getComponent<CanvasScaler>()) return scaler->computeScale(uilayout::screenSize(engine()));
  return manualScaleFactor > 1e-4f ? manualScaleFactor : 1.0f;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* found = this;
  // The walk goes on to the top instead of stopping at the first hit, so the last canvas found is
  // the outermost. A canvas with none above it returns itself, never null.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->getComponent<Canvas>()) found = c;
  return const_cast<Canvas*>(found);
}

void Canvas::onEnable() {
  if (UiService* ui = engine().service<UiService>()) ui->addCanvas(this);
}

void Canvas::onDisable() {
  if (UiService* ui = engine().service<UiService>()) ui->removeCanvas(this);
}

}  // namespace tv

TOVIKA_COMPONENT_NAMED(tv::Canvas, Canvas) {
  r.field("renderMode", &tv::Canvas::renderMode);
  r.field("sortingOrder", &tv::Canvas::sortingOrder);
  // The serialized name differs from the member because scaleFactor is a method of Canvas.
  r.field("scaleFactor", &tv::Canvas::manualScaleFactor);
}

TOVIKA_COMPONENT_NAMED(tv::CanvasScaler, CanvasScaler) {
  r.field("uiScaleMode", &tv::CanvasScaler::uiScaleMode);
  r.field("scaleFactor", &tv::CanvasScaler::scaleFactor);
  r.field("referenceResolution", &tv::CanvasScaler::referenceResolution);
  r.field("screenMatchMode", &tv::CanvasScaler::screenMatchMode);
  r.field("matchWidthOrHeight", &tv::CanvasScaler::matchWidthOrHeight);
  r.field("referencePixelsPerUnit", &tv::CanvasScaler::referencePixelsPerUnit);
}

TOVIKA_COMPONENT_NAMED(tv::CanvasGroup, CanvasGroup) {
  r.field("alpha", &tv::CanvasGroup::alpha);
  r.field("interactable", &tv::CanvasGroup::interactable);
  r.field("blocksRaycasts", &tv::CanvasGroup::blocksRaycasts);
  r.field("ignoreParentGroups", &tv::CanvasGroup::ignoreParentGroups);
}

TOVIKA_COMPONENT_NAMED(tv::RectMask2D, RectMask2D) {}

TOVIKA_COMPONENT_NAMED(tv::Mask, Mask) { r.field("showMaskGraphic", &tv::Mask::showMaskGraphic); }

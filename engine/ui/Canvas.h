#pragma once
// Canvases and the components that shape everything below them: the scaler (reference
// resolution), groups (alpha, interactable, raycast blocking) and rectangular masks.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {

class UiService;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a UI tree. Screen-space canvases cover the screen (camera mode is laid out and
// drawn as an overlay); a world-space canvas is a rectangle in the scene, sized by its own
// RectTransform. Canvases draw in sortingOrder, then in the order they first appeared; a
// canvas below another canvas is part of that canvas.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // Scale used when no CanvasScaler sits beside the canvas.
  float manualScaleFactor = 1;

  // Canvas units to screen pixels.
  float scaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }

  void onEnable() override;
  void onDisable() override;

  uint64_t sequence() const { return sequence_; }

 private:
  friend class UiService;
  uint64_t sequence_ = 0;
};

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // constant pixel size
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
  float referencePixelsPerUnit = 100;

  float computeScale(const Vec2& screen) const;
};

// Fades and locks a subtree: alpha multiplies what is drawn, interactable gates selectables,
// blocksRaycasts lets pointers fall through.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Clips drawing and pointer hits of its children to its own rectangle (on screen).
class RectMask2D : public Component {};
// A mask by the object's own rectangle (the graphic's shape is not used).
class Mask : public RectMask2D {
 public:
  bool showMaskGraphic = true;
};

}  // namespace tv

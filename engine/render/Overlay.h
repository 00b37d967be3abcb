#pragma once
// What the UI hands the renderer each frame: textured, tinted quads, drawn in list order.
// Screen-space quads are in pixels from the bottom-left; world-space quads are drawn with the
// scene's camera after the 3D pass.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace tv {

class Engine;

struct OverlayQuad {
  Vec3 corners[4];  // bottom-left, bottom-right, top-right, top-left
  Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Color color = Color::white();
  const Texture* texture = nullptr;  // null: plain colour
  bool worldSpace = false;
  // Screen-space clip rectangle (x, y, w, h) in pixels; w <= 0 means none.
  Vec4 clip{0, 0, 0, 0};
};

// Leaves out the screen-space quads that a later plain opaque rectangle (untextured, alpha 1,
// not turned) hides wholly, and cuts a plain rectangle that one hides in part down to the strips
// around it: a full-screen dimmer under a panel is blended only where it shows. The picture stays
// the same to the bit (the cuts lie on whole pixels, between pixel centres). World-space quads
// are kept as they are. `scratch` is the caller's, so a frame allocates nothing once it has grown.
void dropHiddenOverlay(std::vector<OverlayQuad>& quads, std::vector<OverlayQuad>& scratch);

// Untextured, fully opaque and in screen space: drawn, it replaces what lies under it exactly.
bool solidColour(const OverlayQuad& q);

// The whole pixels (x0, y0, x1, y1, from the bottom-left) a plain opaque screen-space quad surely
// covers, or an empty rectangle (x0 >= x1) for any other quad.
Vec4 opaqueCover(const OverlayQuad& q);

// The screen of w by h less the rectangles (x0, y0, x1, y1, whole pixels) in `covers`, as
// disjoint rectangles of the same form into `out` (`scratch` is the caller's). Past `maxPieces`
// the remaining covers are let be: what is left out is surely covered, what is kept may be.
void uncoveredRects(int w, int h, const std::vector<Vec4>& covers, std::vector<Vec4>& out, std::vector<Vec4>& scratch,
                    size_t maxPieces = 16);

// Whether a plain opaque screen-space quad covers every pixel of a screen of w by h.
bool coversScreen(const OverlayQuad& q, int w, int h);

class OverlaySource {
 public:
  virtual ~OverlaySource() = default;
  // Appends this frame's quads for a screen of the given size.
  virtual void collectOverlay(Engine& engine, int screenW, int screenH, std::vector<OverlayQuad>& out) = 0;
};

}  // namespace tv

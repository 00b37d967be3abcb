#pragma once
// Full-screen image effects: components on a camera's object that hold the parameters of a
// pass. The backend applies the enabled ones, in the order they were added, after the camera
// has drawn. Headless runs keep them as data.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace tv {

class Camera;

enum class ImageEffectKind {
  Material,
  Glitch,
  Grayscale,
  Bloom,
  CinematicBloom,
  Vignette,
  LensAberration,
  NoiseAndScratches,
  Blur,
  Fisheye,
  MotionBlur,
  ColorCurves,
  Ascii,
  EdgeDetection,
};

class ImageEffect : public Behaviour {
 public:
  virtual ImageEffectKind effectKind() const = 0;
  // Runs each time the camera is about to apply this pass (not in headless runs); subclasses
  // set their parameters here.
  virtual void onRenderImage(Camera&) {}
};

// Draws the picture through a material: its shader reads the picture as "_MainTex" (and
// "_MainTex_TexelSize"), and every parameter of the material by name.
class MaterialEffect : public ImageEffect {
 public:
  std::shared_ptr<Material> material;
  ImageEffectKind effectKind() const override { return ImageEffectKind::Material; }
};

// Flips, shifts and smears the picture. The shader reads "_Intensity", "filterRadius",
// "flip_up", "flip_down", "displace", "scale" and "_DispTex".
class GlitchPass : public ImageEffect {
 public:
  float intensity = 0;
  std::shared_ptr<Texture> displacementMap;
  float filterRadius = 0;  // horizontal smear in pixels (sign picks the direction)
  float flipUp = 0;        // rows below this height (0..1) are mirrored
  float flipDown = 1;      // rows above this height are mirrored
  float displace = 0;      // displacement strength
  float scale = 1;         // zoom of the displacement texture
  ImageEffectKind effectKind() const override { return ImageEffectKind::Glitch; }
};

// Turns the picture to grey, then through a ramp texture (brightness picks the ramp's column).
class GrayscaleEffect : public ImageEffect {
 public:
  std::shared_ptr<Texture> textureRamp;  // null: plain grey
  float rampOffset = 0;                  // -1..1, shifts the lookup
  float effectAmount = 1;                // blend with the original
  ImageEffectKind effectKind() const override { return ImageEffectKind::Grayscale; }
};

// Bright parts bleed light around them; an optional horizontal streak stretches highlights.
// A highlight glow: its threshold counts from the top of the brightness range (the glow starts
// at the threshold's sixth root: 0.28 at 0.81, 0.55 at 0.9, 0 everywhere) and its intensity
// weighs the glow at 0.28 a unit, so a level's 0.28 and 1.25 ring its brightest lines faintly
// and leave the floor and walls as they are.
class BloomEffect : public ImageEffect {
 public:
  float threshold = 0.6f;  // see above; above 1 nothing glows
  float intensity = 0.6f;
  // The brightness where the glow starts, and its weight in the picture, for these settings.
  float glowThreshold() const;
  float glowWeight() const;
  float blurSize = 1;  // spread of the glow
  int blurIterations = 2;
  float lensFlareIntensity = 0;
  float flareStretchWidth = 2.5f;
  ImageEffectKind effectKind() const override { return ImageEffectKind::Bloom; }
};

// A softer, wider bloom with a knee instead of a hard threshold.
class CinematicBloomEffect : public ImageEffect {
 public:
  float threshold = 0.5f;
  float intensity = 0.5f;
  float radius = 2;
  float softKnee = 0.5f;
  ImageEffectKind effectKind() const override { return ImageEffectKind::CinematicBloom; }
};

// Darkened corners, with colour fringes growing toward the edges.
class VignetteEffect : public ImageEffect {
 public:
  float intensity = 0.375f;          // corner darkening
  float chromaticAberration = 0.2f;  // fringe width toward the edges, in percent of the image
  float blur = 0;                    // edge blur, 0..1
  float blurSpread = 0.75f;
  ImageEffectKind effectKind() const override { return ImageEffectKind::Vignette; }
};

// Colour channels pulled apart toward the edges, and barrel distortion. The fringe grows with
// the magnitude of `chromaticAmount`: 0 none, -50 the strongest the game uses.
class LensAberrationEffect : public ImageEffect {
 public:
  float chromaticAmount = 0;
  float distortion = 0;  // -1..1, barrel (positive) or pincushion
  ImageEffectKind effectKind() const override { return ImageEffectKind::LensAberration; }
};

// Film grain and vertical scratches that change a few times a second.
class NoiseAndScratchesEffect : public ImageEffect {
 public:
  bool monochrome = true;
  float grainIntensityMin = 0.1f;
  float grainIntensityMax = 0.2f;
  float grainSize = 2;  // pixels
  float scratchIntensityMin = 0.05f;
  float scratchIntensityMax = 0.25f;
  float scratchFPS = 10;
  ImageEffectKind effectKind() const override { return ImageEffectKind::NoiseAndScratches; }
};

class BlurEffect : public ImageEffect {
 public:
  int iterations = 3;       // 0 leaves the picture sharp
  float blurSpread = 0.6f;  // step between taps, grows each iteration
  ImageEffectKind effectKind() const override { return ImageEffectKind::Blur; }
};

class FisheyeEffect : public ImageEffect {
 public:
  float strengthX = 0.05f;
  float strengthY = 0.05f;
  ImageEffectKind effectKind() const override { return ImageEffectKind::Fisheye; }
};

// Each frame keeps a share of the frames before it.
class MotionBlurEffect : public ImageEffect {
 public:
  float blurAmount = 0.8f;  // 0..0.92, share of the old frames kept
  bool extraBlur = false;
  ImageEffectKind effectKind() const override { return ImageEffectKind::MotionBlur; }
};

// Per-channel curves as points (input, output) in 0..1, joined linearly, then saturation.
class ColorCurvesEffect : public ImageEffect {
 public:
  float saturation = 1;
  std::vector<Vec2> redChannel{{0, 0}, {1, 1}};
  std::vector<Vec2> greenChannel{{0, 0}, {1, 1}};
  std::vector<Vec2> blueChannel{{0, 0}, {1, 1}};
  // The curve's value at x (the first and last points extend flat).
  static float evaluate(const std::vector<Vec2>& curve, float x);
  ImageEffectKind effectKind() const override { return ImageEffectKind::ColorCurves; }
};

// The picture as characters: each cell picks a glyph by its brightness.
class AsciiEffect : public ImageEffect {
 public:
  float cellSize = 8;   // pixels per character cell
  float blend = 1;      // 0: the picture, 1: characters only
  bool colored = true;  // characters take their cell's colour, else `tint`
  Color tint{0.6f, 1.0f, 0.7f, 1};
  float saturation = 1;  // 0: the characters' ink turns grey, 1: as coloured
  ImageEffectKind effectKind() const override { return ImageEffectKind::Ascii; }
};

// Outlines where depth or colour jump.
class EdgeDetectionEffect : public ImageEffect {
 public:
  float sensitivityDepth = 1;
  float sensitivityNormals = 1;  // sensitivity to colour steps (there is no normal buffer)
  float sampleDistance = 1;      // pixels
  float edgesOnly = 0;           // 1: edges over `edgesOnlyBgColor`
  Color edgesOnlyBgColor = Color::white();
  Color edgeColor = Color::black();
  ImageEffectKind effectKind() const override { return ImageEffectKind::EdgeDetection; }
};

}  // namespace tv

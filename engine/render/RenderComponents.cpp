// Scene names and fields of the rendering components.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TubeRenderer.h"

namespace {

// Registers the fields that the renderer types below share, once for each concrete type T, which
// must derive from tv::Renderer. The address of an inherited member has a type belonging to
// Renderer, and the casts turn it into a member pointer of T, which the language allows from base
// to derived. They also spell out each member's type, so changing one in Renderer stops this from
// compiling until the cast follows.
template <class T>
void rendererFields(tv::TypeRegistrar<T>& r) {
  using Materials = std::vector<std::shared_ptr<tv::Material>>;
  r.field("materials", static_cast<Materials T::*>(&tv::Renderer::materials));
  r.field("castShadows", static_cast<bool T::*>(&tv::Renderer::castShadows));
  r.field("receiveShadows", static_cast<bool T::*>(&tv::Renderer::receiveShadows));
  r.field("sortingOrder", static_cast<int T::*>(&tv::Renderer::sortingOrder));
  // One material for the first slot: "material": "materials/wall".
  r.custom("material", [](T& c, const tv::Json& j, tv::BindContext& ctx) {
    // Read into a local first, so a refused value leaves the component's material alone. A JSON
    // null is accepted and passes an empty pointer on to setSharedMaterial.
    std::shared_ptr<tv::Material> m;
    if (!tv::FieldCodec<std::shared_ptr<tv::Material>>::read(j, m, ctx)) return false;
    c.setSharedMaterial(m);
    return true;
  });
}

}  // namespace

// Each block like this one ties a component type to its scene name and lists its fields on the
// registrar r. The key is a string of its own: the member can be renamed without touching scenes,
// but after a change of key, scenes written with the old one no longer reach the member. Codecs
// are chosen by type, so the specialisations in RenderCodecs.h have to be declared before these
// blocks use them.
TOVIKA_COMPONENT_NAMED(tv::Camera, Camera) {
  r.field("orthographic", &tv::Camera::orthographic);
  r.field("orthographicSize", &tv::Camera::orthographicSize);
  r.field("fieldOfView", &tv::Camera::fieldOfView);
  r.field("nearClip", &tv::Camera::nearClip);
  r.field("farClip", &tv::Camera::farClip);
  r.field("backgroundColor", &tv::Camera::backgroundColor);
  // Written as a name in any letter case or as its position: "SolidColor" and 1 mean the same.
  r.field("clearFlags", &tv::Camera::clearFlags);
  r.field("rect", &tv::Camera::rect);
  // Takes an object such as {"name": "coneView", "width": 64, "height": 64}. A material that uses
  // the same name gets the same texture, which is how a camera's picture ends up on a surface.
  r.field("targetTexture", &tv::Camera::targetTexture);
  r.field("depth", &tv::Camera::depth);
  r.field("cullingMask", &tv::Camera::cullingMask);
  r.field("wireframe", &tv::Camera::wireframe);
}

TOVIKA_COMPONENT_NAMED(tv::Light, Light) {
  // "Spot" or 2. Scenes may hold the number, so reordering the light types would change what they
  // mean.
  r.field("type", &tv::Light::type);
  r.field("color", &tv::Light::color);
  r.field("intensity", &tv::Light::intensity);
  r.field("range", &tv::Light::range);
  r.field("spotAngle", &tv::Light::spotAngle);
  r.field("shadows", &tv::Light::shadows);
  // "Low" to "VeryHigh", or 0 to 3; this is a level, not a size in pixels, and a number such as
  // 1024 is refused.
  r.field("shadowResolution", &tv::Light::shadowResolution);
  r.field("shadowStrength", &tv::Light::shadowStrength);
  r.field("shadowBias", &tv::Light::shadowBias);
  r.field("cullingMask", &tv::Light::cullingMask);
}

// Ambient light and fog are fields of a component, so a scene writes them on an object just as it
// does a light.
TOVIKA_COMPONENT_NAMED(tv::SceneLighting, SceneLighting) {
  r.field("ambientSky", &tv::SceneLighting::ambientSky);
  r.field("ambientGround", &tv::SceneLighting::ambientGround);
  r.field("ambientIntensity", &tv::SceneLighting::ambientIntensity);
  r.field("fog", &tv::SceneLighting::fog);
  r.field("fogColor", &tv::SceneLighting::fogColor);
  r.field("fogStart", &tv::SceneLighting::fogStart);
  r.field("fogEnd", &tv::SceneLighting::fogEnd);
}

TOVIKA_COMPONENT_NAMED(tv::ReflectionProbe, ReflectionProbe) {
  r.field("size", &tv::ReflectionProbe::size);
  r.field("intensity", &tv::ReflectionProbe::intensity);
}

// The key is "mesh" but the member is sharedMesh. It is set directly, not through setMesh(), so
// reading it does not mark the filter as having its own copy.
TOVIKA_COMPONENT_NAMED(tv::MeshFilter, MeshFilter) { r.field("mesh", &tv::MeshFilter::sharedMesh); }

// Has no mesh key, because the mesh drawn is that of the filter on the same object.
TOVIKA_COMPONENT_NAMED(tv::MeshRenderer, MeshRenderer) { rendererFields(r); }

// Lists the shared renderer fields again for its own type, although its base class MeshRenderer is
// registered above.
TOVIKA_COMPONENT_NAMED(tv::SkinnedMeshRenderer, SkinnedMeshRenderer) {
  rendererFields(r);
  // Held by the renderer itself, so a character needs no MeshFilter. The key matches the filter's,
  // but the member is a different one.
  r.field("mesh", &tv::SkinnedMeshRenderer::sharedMesh);
  // Bones are references to game objects, kept for scripts to read.
  r.field("rootBone", &tv::SkinnedMeshRenderer::rootBone);
  r.field("bones", &tv::SkinnedMeshRenderer::bones);
  r.field("updateWhenOffscreen", &tv::SkinnedMeshRenderer::updateWhenOffscreen);
}

// Shares several keys with TrailRenderer, from startWidth to endColor, but each type binds its own
// members. A key added to one has to be added to the other as well if both should have it.
TOVIKA_COMPONENT_NAMED(tv::LineRenderer, LineRenderer) {
  rendererFields(r);
  r.field("positions", &tv::LineRenderer::positions);
  r.field("startWidth", &tv::LineRenderer::startWidth);
  r.field("endWidth", &tv::LineRenderer::endWidth);
  r.field("widthMultiplier", &tv::LineRenderer::widthMultiplier);
  r.field("startColor", &tv::LineRenderer::startColor);
  r.field("endColor", &tv::LineRenderer::endColor);
  r.field("useWorldSpace", &tv::LineRenderer::useWorldSpace);
  r.field("origin", &tv::LineRenderer::origin);
  r.field("loop", &tv::LineRenderer::loop);
  r.field("tileTexture", &tv::LineRenderer::tileTexture);
}

// Has no positions key, unlike LineRenderer: the scene gives a time and a minimum vertex distance
// in place of a list of points.
TOVIKA_COMPONENT_NAMED(tv::TrailRenderer, TrailRenderer) {
  rendererFields(r);
  r.field("time", &tv::TrailRenderer::time);
  r.field("startWidth", &tv::TrailRenderer::startWidth);
  r.field("endWidth", &tv::TrailRenderer::endWidth);
  r.field("widthMultiplier", &tv::TrailRenderer::widthMultiplier);
  r.field("startColor", &tv::TrailRenderer::startColor);
  r.field("endColor", &tv::TrailRenderer::endColor);
  r.field("minVertexDistance", &tv::TrailRenderer::minVertexDistance);
  r.field("emitting", &tv::TrailRenderer::emitting);
}

TOVIKA_COMPONENT_NAMED(tv::SpriteRenderer, SpriteRenderer) {
  rendererFields(r);
  // Either a path or an inline object with a texture and, if wanted, rect, pivot and
  // pixelsPerUnit, so one sheet can serve many sprites without a file for each.
  r.field("sprite", &tv::SpriteRenderer::sprite);
  r.field("color", &tv::SpriteRenderer::color);
  r.field("flipX", &tv::SpriteRenderer::flipX);
  r.field("flipY", &tv::SpriteRenderer::flipY);
}

TOVIKA_COMPONENT_NAMED(tv::TubeRenderer, TubeRenderer) {
  rendererFields(r);
  // Each entry is an object such as {"point": [0, 1, 0], "radius": 0.5}; its colour, left out
  // here, stays at the default.
  r.field("vertices", &tv::TubeRenderer::vertices);
  r.field("sides", &tv::TubeRenderer::sides);
  r.field("caps", &tv::TubeRenderer::caps);
}

// awake() may start playing at once, and that reads playOnAwake, burstCount, the shape and the
// start ranges. Values set after awake() therefore miss the first burst, and a randomSeed set
// after the first draw is never used.
TOVIKA_COMPONENT_NAMED(tv::ParticleSystem, ParticleSystem) {
  rendererFields(r);
  r.field("duration", &tv::ParticleSystem::duration);
  r.field("looping", &tv::ParticleSystem::looping);
  r.field("playOnAwake", &tv::ParticleSystem::playOnAwake);
  // This and the other start ranges take a number or a pair: 5 gives each particle 5 seconds, [1,
  // 3] a value between 1 and 3 picked at spawn.
  r.field("startLifetime", &tv::ParticleSystem::startLifetime);
  r.field("startSpeed", &tv::ParticleSystem::startSpeed);
  r.field("startSize", &tv::ParticleSystem::startSize);
  // One colour or an array of two, as in [[1, 0, 0, 1], [1, 1, 0, 1]]. A single random share
  // blends all the channels, so particles get shades on the line from red to yellow and no others.
  r.field("startColor", &tv::ParticleSystem::startColor);
  r.field("startRotation", &tv::ParticleSystem::startRotation);
  r.field("angularVelocity", &tv::ParticleSystem::angularVelocity);
  r.field("gravityModifier", &tv::ParticleSystem::gravityModifier);
  r.field("drag", &tv::ParticleSystem::drag);
  // "Local" particles follow the object when it moves; "World" ones stay where they were spawned.
  r.field("simulationSpace", &tv::ParticleSystem::simulationSpace);
  r.field("maxParticles", &tv::ParticleSystem::maxParticles);
  // Per second, and fractions count: 0.5 spawns one particle every two seconds.
  r.field("emissionRate", &tv::ParticleSystem::emissionRate);
  // Spent when playing starts, not on each loop.
  r.field("burstCount", &tv::ParticleSystem::burstCount);
  r.field("shape", &tv::ParticleSystem::shape);
  // Used by the cone shape alone and clamped there to 0 to 90 degrees.
  r.field("shapeAngle", &tv::ParticleSystem::shapeAngle);
  r.field("shapeRadius", &tv::ParticleSystem::shapeRadius);
  r.field("boxSize", &tv::ParticleSystem::boxSize);
  // Multiplies the start colour instead of replacing it: a red start with a blue end fades to
  // black.
  r.field("endColor", &tv::ParticleSystem::endColor);
  r.field("endSizeScale", &tv::ParticleSystem::endSizeScale);
  r.field("useUnscaledTime", &tv::ParticleSystem::useUnscaledTime);
  // Zero does not mean a random seed: it derives one from the object's name, so runs repeat.
  r.field("randomSeed", &tv::ParticleSystem::randomSeed);
}

TOVIKA_COMPONENT_NAMED(tv::TextMesh, TextMesh) {
  rendererFields(r);
  r.field("text", &tv::TextMesh::text);
  r.field("fontSize", &tv::TextMesh::fontSize);
  r.field("characterSize", &tv::TextMesh::characterSize);
  r.field("lineSpacing", &tv::TextMesh::lineSpacing);
  r.field("color", &tv::TextMesh::color);
  // Read as a number from 0, upper-left, to 8, lower-right, whereas the alignment below also takes
  // a name such as "Center".
  r.field("anchor", &tv::TextMesh::anchor);
  r.field("alignment", &tv::TextMesh::alignment);
}

// ---------------------------------------------------------------- image effects

TOVIKA_COMPONENT_NAMED(tv::MaterialEffect, MaterialEffect) { r.field("material", &tv::MaterialEffect::material); }

// The effects from here on derive no shared list the way renderers do: a key such as "intensity"
// is registered separately by each effect that has it.
TOVIKA_COMPONENT_NAMED(tv::GlitchPass, GlitchPass) {
  r.field("intensity", &tv::GlitchPass::intensity);
  r.field("displacementMap", &tv::GlitchPass::displacementMap);
  r.field("filterRadius", &tv::GlitchPass::filterRadius);
  r.field("flipUp", &tv::GlitchPass::flipUp);
  r.field("flipDown", &tv::GlitchPass::flipDown);
  r.field("displace", &tv::GlitchPass::displace);
  r.field("scale", &tv::GlitchPass::scale);
}

TOVIKA_COMPONENT_NAMED(tv::GrayscaleEffect, GrayscaleEffect) {
  r.field("textureRamp", &tv::GrayscaleEffect::textureRamp);
  r.field("rampOffset", &tv::GrayscaleEffect::rampOffset);
  r.field("effectAmount", &tv::GrayscaleEffect::effectAmount);
}

TOVIKA_COMPONENT_NAMED(tv::BloomEffect, BloomEffect) {
  r.field("threshold", &tv::BloomEffect::threshold);
  r.field("intensity", &tv::BloomEffect::intensity);
  r.field("blurSize", &tv::BloomEffect::blurSize);
  r.field("blurIterations", &tv::BloomEffect::blurIterations);
  r.field("lensFlareIntensity", &tv::BloomEffect::lensFlareIntensity);
  r.field("flareStretchWidth", &tv::BloomEffect::flareStretchWidth);
}

// Has only threshold and intensity in common with BloomEffect, so a scene that changes from one to
// the other must rewrite the remaining keys.
TOVIKA_COMPONENT_NAMED(tv::CinematicBloomEffect, CinematicBloomEffect) {
  r.field("threshold", &tv::CinematicBloomEffect::threshold);
  r.field("intensity", &tv::CinematicBloomEffect::intensity);
  r.field("radius", &tv::CinematicBloomEffect::radius);
  r.field("softKnee", &tv::CinematicBloomEffect::softKnee);
}

TOVIKA_COMPONENT_NAMED(tv::VignetteEffect, VignetteEffect) {
  r.field("intensity", &tv::VignetteEffect::intensity);
  r.field("chromaticAberration", &tv::VignetteEffect::chromaticAberration);
  r.field("blur", &tv::VignetteEffect::blur);
  r.field("blurSpread", &tv::VignetteEffect::blurSpread);
}

TOVIKA_COMPONENT_NAMED(tv::LensAberrationEffect, LensAberrationEffect) {
  r.field("chromaticAmount", &tv::LensAberrationEffect::chromaticAmount);
  r.field("distortion", &tv::LensAberrationEffect::distortion);
}

TOVIKA_COMPONENT_NAMED(tv::NoiseAndScratchesEffect, NoiseAndScratchesEffect) {
  r.field("monochrome", &tv::NoiseAndScratchesEffect::monochrome);
  // The two ends are separate keys with plain members, not one [min, max] value like the particle
  // ranges.
  r.field("grainIntensityMin", &tv::NoiseAndScratchesEffect::grainIntensityMin);
  r.field("grainIntensityMax", &tv::NoiseAndScratchesEffect::grainIntensityMax);
  r.field("grainSize", &tv::NoiseAndScratchesEffect::grainSize);
  r.field("scratchIntensityMin", &tv::NoiseAndScratchesEffect::scratchIntensityMin);
  r.field("scratchIntensityMax", &tv::NoiseAndScratchesEffect::scratchIntensityMax);
  r.field("scratchFPS", &tv::NoiseAndScratchesEffect::scratchFPS);
}

TOVIKA_COMPONENT_NAMED(tv::BlurEffect, BlurEffect) {
  // Called "iterations" here but "blurIterations" in BloomEffect; the keys are not
  // interchangeable.
  r.field("iterations", &tv::BlurEffect::iterations);
  r.field("blurSpread", &tv::BlurEffect::blurSpread);
}

TOVIKA_COMPONENT_NAMED(tv::FisheyeEffect, FisheyeEffect) {
  r.field("strengthX", &tv::FisheyeEffect::strengthX);
  r.field("strengthY", &tv::FisheyeEffect::strengthY);
}

TOVIKA_COMPONENT_NAMED(tv::MotionBlurEffect, MotionBlurEffect) {
  r.field("blurAmount", &tv::MotionBlurEffect::blurAmount);
  r.field("extraBlur", &tv::MotionBlurEffect::extraBlur);
}

TOVIKA_COMPONENT_NAMED(tv::ColorCurvesEffect, ColorCurvesEffect) {
  // Separate from the "saturation" of AsciiEffect below, so with both effects in use each value is
  // set on its own component.
  r.field("saturation", &tv::ColorCurvesEffect::saturation);
  r.field("redChannel", &tv::ColorCurvesEffect::redChannel);
  r.field("greenChannel", &tv::ColorCurvesEffect::greenChannel);
  r.field("blueChannel", &tv::ColorCurvesEffect::blueChannel);
}

TOVIKA_COMPONENT_NAMED(tv::AsciiEffect, AsciiEffect) {
  r.field("cellSize", &tv::AsciiEffect::cellSize);
  r.field("blend", &tv::AsciiEffect::blend);
  r.field("colored", &tv::AsciiEffect::colored);
  r.field("tint", &tv::AsciiEffect::tint);
  r.field("saturation", &tv::AsciiEffect::saturation);
}

TOVIKA_COMPONENT_NAMED(tv::EdgeDetectionEffect, EdgeDetectionEffect) {
  r.field("sensitivityDepth", &tv::EdgeDetectionEffect::sensitivityDepth);
  r.field("sensitivityNormals", &tv::EdgeDetectionEffect::sensitivityNormals);
  r.field("sampleDistance", &tv::EdgeDetectionEffect::sampleDistance);
  r.field("edgesOnly", &tv::EdgeDetectionEffect::edgesOnly);
  r.field("edgesOnlyBgColor", &tv::EdgeDetectionEffect::edgesOnlyBgColor);
  r.field("edgeColor", &tv::EdgeDetectionEffect::edgeColor);
}

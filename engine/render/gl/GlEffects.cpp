// Image effects: each enabled effect on a camera is one or more full-screen passes over the
// camera's picture, in the order the effects were added.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/gl/GlRenderer.h"

namespace tv::gl {

namespace {
const UniformInfo* findUniform(const Program& p, const char* name) {
  for (auto& u : p.uniforms)
    if (u.name == name) return &u;
  return nullptr;
}
void setF(const Program& p, const char* n, float v) {
  if (auto* u = findUniform(p, n)) glUniform1f(u->location, v);
}
void setV(const Program& p, const char* n, const Vec4& v) {
  if (auto* u = findUniform(p, n)) {
    if (u->type == GL_FLOAT_VEC2)
      glUniform2fv(u->location, 1, glm::value_ptr(v));
    else if (u->type == GL_FLOAT_VEC3)
      glUniform3fv(u->location, 1, glm::value_ptr(v));
    else
      glUniform4fv(u->location, 1, glm::value_ptr(v));
  }
}
void setTex(const Program& p, const char* n, GLuint tex) {
  if (auto* u = findUniform(p, n); u && u->unit >= 0) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u->unit));
    glBindTexture(GL_TEXTURE_2D, tex);
    glActiveTexture(GL_TEXTURE0);
  }
}
Vec4 v4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Whether the effect, as set for this frame, changes the picture at all.
bool changesPicture(const ImageEffect& e) {
  switch (e.effectKind()) {
    case ImageEffectKind::Material:
      return static_cast<const MaterialEffect&>(e).material != nullptr;
    case ImageEffectKind::Bloom: {
      auto& b = static_cast<const BloomEffect&>(e);
      return b.intensity > 0 || b.lensFlareIntensity > 0;
    }
    case ImageEffectKind::CinematicBloom:
      return static_cast<const CinematicBloomEffect&>(e).intensity > 0;
    case ImageEffectKind::LensAberration: {
      auto& l = static_cast<const LensAberrationEffect&>(e);
      return l.chromaticAmount != 0 || l.distortion != 0;  // nothing pulled apart, nothing bent
    }
    case ImageEffectKind::Blur:
      return static_cast<const BlurEffect&>(e).iterations > 0;
    default:
      return true;
  }
}

// Effects whose last pass may draw straight into a larger target, reading the picture filtered:
// they look at the picture only through its texture coordinates, and no more often than a plain
// copy would. The vignette and the lens read it three times for their colour fringes: on a
// software rasterizer they cost less at the picture's own size, scaled up by a copy afterwards
// (the campaign's frame while its lens flashes: 6.3 ms for the pass before, 1.6 + 2.7 after).
bool drawsScaled(ImageEffectKind k) {
  return k == ImageEffectKind::Bloom || k == ImageEffectKind::CinematicBloom || k == ImageEffectKind::Grayscale ||
         k == ImageEffectKind::ColorCurves || k == ImageEffectKind::Blur;
}

uint64_t curveHash(const ColorCurvesEffect& e) {
  uint64_t h = 1469598103934665603ull;
  for (const auto* c : {&e.redChannel, &e.greenChannel, &e.blueChannel}) {
    for (const Vec2& p : *c) {
      uint32_t bits[2];
      std::memcpy(bits, &p, sizeof(bits));
      for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    }
    h = (h ^ 0xABCDu) * 1099511628211ull;
  }
  return h;
}
}  // namespace

void GlRenderer::runPass(Program& p, GLuint src, int w, int h, Target& dst, const Material* mat) {
  glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
  glViewport(0, 0, dst.w, dst.h);
  glUseProgram(p.id);
  if (mat) setMaterialUniforms(p, *mat, nullptr);
  setTex(p, "_MainTex", src);
  setV(p, "_MainTex_TexelSize",
       Vec4(1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h), static_cast<float>(w), static_cast<float>(h)));
  float t = static_cast<float>(engine_.time().time());
  setV(p, "u_Time", Vec4(t, std::sin(t), std::cos(t), engine_.time().deltaTime()));
  setV(p, "u_RealTime", Vec4(static_cast<float>(engine_.time().realtimeSinceStartup()), 0, 0, 0));
  setV(p, "u_ScreenSize",
       Vec4(static_cast<float>(dst.w), static_cast<float>(dst.h), 1.0f / static_cast<float>(dst.w),
            1.0f / static_cast<float>(dst.h)));
}

bool GlRenderer::applyEffects(Camera& cam, const std::vector<ImageEffect*>& effects, Target& target, const Vec4& vp,
                              Target* scaleUpInto) {
  const int x = static_cast<int>(vp.x), y = static_cast<int>(vp.y), w = static_cast<int>(vp.z),
            h = static_cast<int>(vp.w);
  if (w <= 0 || h <= 0) return false;
  // Forget the history of effects that are gone.
  for (auto it = histories_.begin(); it != histories_.end();) {
    if (!it->second.owner) {
      glDeleteFramebuffers(1, &it->second.target.fbo);
      glDeleteTextures(1, &it->second.target.color);
      it = histories_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = luts_.begin(); it != luts_.end();) {
    if (!it->second.owner) {
      glDeleteTextures(1, &it->second.tex);
      it = luts_.erase(it);
    } else {
      ++it;
    }
  }
  ensureTarget(fxA_, w, h, false);
  const int hw = std::max(1, w / 2), hh = std::max(1, h / 2), qw = std::max(1, w / 4), qh = std::max(1, h / 4);
  glDisable(GL_SCISSOR_TEST);
  // A camera filling its target (the usual case) has its passes read and write the target itself
  // by turns, which spares copying the picture out and back: two screen-sized passes on a
  // software rasterizer. Effects that read the target's depth keep it out of the turns.
  bool inPlace = x == 0 && y == 0 && w == target.w && h == target.h;
  for (ImageEffect* e : effects)
    if (e->isActiveAndEnabled() &&
        (e->effectKind() == ImageEffectKind::EdgeDetection || e->effectKind() == ImageEffectKind::Material))
      inPlace = false;
  // This frame's parameters first (onRenderImage, in order), then only the effects that change
  // the picture, so the last pass is known before the first one runs.
  std::vector<ImageEffect*>& run = effectsScratch_;
  run.clear();
  for (ImageEffect* e : effects) {
    if (!e->isActiveAndEnabled()) continue;
    e->onRenderImage(cam);
    if (e->isActiveAndEnabled() && changesPicture(*e)) run.push_back(e);
  }
  // The cheap quality's small picture is scaled up by the last pass itself, drawing into the
  // screen: one screen-sized pass and one wait for the rasterizer fewer.
  const bool scaleUp = scaleUpInto && inPlace && !run.empty() && drawsScaled(run.back()->effectKind());
  Target* src = &target;
  Target* dst = &fxA_;
  if (!inPlace) {
    ensureTarget(fxB_, w, h, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fxA_.fbo);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    src = &fxA_;
    dst = &fxB_;
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  auto get = [&](const char* n) { return shaders_->get(n); };
  auto blurPass = [&](Target& a, Target& b, float spread, int iterations) {
    Program* blur = get("ImageEffects/Blur");
    for (int k = 0; k < iterations; ++k) {
      float s = spread * (1.0f + static_cast<float>(k) * 0.5f);
      runPass(*blur, a.color, a.w, a.h, b);
      setV(*blur, "u_Direction", Vec4(s, 0, 0, 0));
      drawFullscreen();
      runPass(*blur, b.color, b.w, b.h, a);
      setV(*blur, "u_Direction", Vec4(0, s, 0, 0));
      drawFullscreen();
    }
  };

  // A lone glow the next pass adds to the picture itself (the cheap quality), or 0.
  GLuint pendingGlow = 0;
  float pendingGlowWeight = 0;
  for (size_t i = 0; i < run.size(); ++i) {
    ImageEffect* e = run[i];
    const bool hasNext = i + 1 < run.size();
    const ImageEffectKind nextKind = hasNext ? run[i + 1]->effectKind() : e->effectKind();
    Target& out = scaleUp && !hasNext ? *scaleUpInto : *dst;
    bool wrote = true;
    switch (e->effectKind()) {
      case ImageEffectKind::Material: {
        auto* me = static_cast<MaterialEffect*>(e);
        Program* p = get(me->material->shader.c_str());
        glBindFramebuffer(GL_FRAMEBUFFER, dst->fbo);
        glViewport(0, 0, w, h);
        glUseProgram(p->id);
        setMaterialUniforms(*p, *me->material, nullptr);
        setTex(*p, "_MainTex", src->color);
        setV(*p, "_MainTex_TexelSize",
             Vec4(1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h), static_cast<float>(w),
                  static_cast<float>(h)));
        drawFullscreen();
        break;
      }
      case ImageEffectKind::Glitch: {
        auto* g = static_cast<GlitchPass*>(e);
        Program* p = get("ImageEffects/Glitch");
        runPass(*p, src->color, w, h, *dst);
        setF(*p, "_Intensity", g->intensity);
        setF(*p, "filterRadius", g->filterRadius);
        setF(*p, "flip_up", g->flipUp);
        setF(*p, "flip_down", g->flipDown);
        setF(*p, "displace", g->displace);
        setF(*p, "scale", g->scale);
        setTex(*p, "_DispTex", g->displacementMap ? textureId(g->displacementMap.get()) : noiseTex_);
        drawFullscreen();
        break;
      }
      case ImageEffectKind::Grayscale: {
        auto* g = static_cast<GrayscaleEffect*>(e);
        Program* p = get("ImageEffects/Grayscale");
        runPass(*p, src->color, w, h, out);
        setTex(*p, "_RampTex", g->textureRamp ? textureId(g->textureRamp.get()) : whiteTex_);
        setF(*p, "u_HasRamp", g->textureRamp ? 1.0f : 0.0f);
        setF(*p, "_RampOffset", g->rampOffset);
        setF(*p, "u_Amount", math::clamp01(g->effectAmount));
        drawFullscreen();
        break;
      }
      case ImageEffectKind::Bloom:
      case ImageEffectKind::CinematicBloom: {
        bool cine = e->effectKind() == ImageEffectKind::CinematicBloom;
        float threshold, intensity, spread, knee, flare = 0, stretch = 0;
        int iterations;
        if (cine) {
          auto* b = static_cast<CinematicBloomEffect*>(e);
          threshold = b->threshold;
          intensity = b->intensity;
          spread = std::max(0.5f, b->radius);
          knee = math::clamp01(b->softKnee);
          iterations = 2;
        } else {
          auto* b = static_cast<BloomEffect*>(e);
          threshold = b->glowThreshold();
          intensity = b->glowWeight();
          spread = std::max(0.25f, b->blurSize);
          knee = 0.05f;
          iterations = std::clamp(b->blurIterations, 1, 6);
          flare = b->lensFlareIntensity;
          stretch = b->flareStretchWidth;
        }
        ensureTarget(fxHalfA_, hw, hh, false);
        ensureTarget(fxHalfB_, hw, hh, false);
        ensureTarget(fxQuarterA_, qw, qh, false);
        ensureTarget(fxQuarterB_, qw, qh, false);
        const bool oneLevel = !cine && flare <= 0;
        // The cheap quality gathers and blurs a single glow at a quarter of the picture, half the
        // texels apart (as far on the screen): a glow is soft anyway, and a software rasterizer
        // pays for every pixel it blurs.
        const bool quarter = cheap_ && oneLevel;
        Target& glow = quarter ? fxQuarterA_ : fxHalfA_;
        Target& glowScratch = quarter ? fxQuarterB_ : fxHalfB_;
        Program* pre = get("ImageEffects/BloomPrefilter");
        runPass(*pre, src->color, w, h, glow);
        setF(*pre, "u_Threshold", threshold);
        setF(*pre, "u_Knee", knee);
        setF(*pre, "u_Reach", quarter ? 1.0f : 0.5f);
        drawFullscreen();
        // The cheap quality blurs once, a little wider: about the same glow in half the passes.
        if (cheap_ && iterations > 1) {
          spread *= 1.0f + 0.5f * static_cast<float>(iterations - 1);
          iterations = 1;
        }
        Target* glowOut = &glow;
        if (quarter) {
          // So small a glow blurs both ways in one pass: a second would cost more in its start
          // (the rasterizer's threads waiting on the first) than in its pixels.
          Program* blur2 = shaders_->get("ImageEffects/Blur", "#define TV_BOTH_AXES 1\n");
          runPass(*blur2, glow.color, glow.w, glow.h, glowScratch);
          setV(*blur2, "u_Direction", Vec4(spread * 0.5f, spread * 0.5f, 0, 0));
          drawFullscreen();
          glowOut = &glowScratch;
        } else {
          blurPass(glow, glowScratch, spread, iterations);
        }
        // A second, wider level: the cinematic glow, or the streak of highlights.
        Program* copy = get("ImageEffects/Copy");
        if (cine || flare > 0) {
          runPass(*copy, fxHalfA_.color, hw, hh, fxQuarterA_);
          drawFullscreen();
        }
        float second = 0;
        if (cine) {
          blurPass(fxQuarterA_, fxQuarterB_, spread, 2);
          second = intensity;
        } else if (flare > 0) {
          Program* streak = get("ImageEffects/Streak");
          runPass(*streak, fxQuarterA_.color, qw, qh, fxQuarterB_);
          setF(*streak, "u_Stretch", std::max(0.5f, stretch));
          drawFullscreen();
          runPass(*copy, fxQuarterB_.color, qw, qh, fxQuarterA_);
          drawFullscreen();
          second = flare;
        }
        // The cheap quality's lone glow followed by a vignette or lens pass is added there.
        if (quarter && hasNext &&
            (nextKind == ImageEffectKind::Vignette || nextKind == ImageEffectKind::LensAberration)) {
          pendingGlow = glowOut->color;
          pendingGlowWeight = intensity;
          wrote = false;
          break;
        }
        Program* comp = oneLevel ? shaders_->get("ImageEffects/BloomComposite", "#define TV_ONE_LEVEL 1\n")
                                 : get("ImageEffects/BloomComposite");
        runPass(*comp, src->color, w, h, out);
        setTex(*comp, "_BloomTex", glowOut->color);
        setTex(*comp, "_BloomTex2", fxQuarterA_.color);
        setV(*comp, "u_Weights", Vec4(intensity, second, 0, 0));
        drawFullscreen();
        break;
      }
      case ImageEffectKind::Vignette: {
        auto* v = static_cast<VignetteEffect*>(e);
        const float blur = math::clamp01(v->blur);
        // The edge blur and the glow only in the programs that have them.
        static const char* const kDefines[4] = {"", "#define TV_BLUR 1\n", "#define TV_GLOW 1\n",
                                                "#define TV_BLUR 1\n#define TV_GLOW 1\n"};
        Program* p = shaders_->get("ImageEffects/Vignette", kDefines[(blur > 0 ? 1 : 0) + (pendingGlow ? 2 : 0)]);
        runPass(*p, src->color, w, h, out);
        setF(*p, "u_Intensity", v->intensity);
        setF(*p, "u_Chromatic", v->chromaticAberration);
        setF(*p, "u_Blur", blur);
        setF(*p, "u_BlurSpread", v->blurSpread);
        if (pendingGlow) {
          setTex(*p, "_BloomTex", pendingGlow);
          setF(*p, "u_GlowWeight", pendingGlowWeight);
          pendingGlow = 0;
        }
        drawFullscreen();
        break;
      }
      case ImageEffectKind::LensAberration: {
        auto* l = static_cast<LensAberrationEffect*>(e);
        Program* p = pendingGlow ? shaders_->get("ImageEffects/LensAberration", "#define TV_GLOW 1\n")
                                 : get("ImageEffects/LensAberration");
        runPass(*p, src->color, w, h, out);
        setF(*p, "u_Chromatic", l->chromaticAmount);
        setF(*p, "u_Distortion", math::clamp(l->distortion, -1.0f, 1.0f));
        if (pendingGlow) {
          setTex(*p, "_BloomTex", pendingGlow);
          setF(*p, "u_GlowWeight", pendingGlowWeight);
          pendingGlow = 0;
        }
        drawFullscreen();
        break;
      }
      case ImageEffectKind::NoiseAndScratches: {
        auto* n = static_cast<NoiseAndScratchesEffect*>(e);
        Program* p = get("ImageEffects/NoiseAndScratches");
        runPass(*p, src->color, w, h, *dst);
        setV(*p, "u_Grain",
             Vec4(n->grainIntensityMin, n->grainIntensityMax, std::max(0.5f, n->grainSize),
                  n->monochrome ? 1.0f : 0.0f));
        // Scratches jump a few times a second, the same on every run of the fixed clock.
        float fps = std::max(0.1f, n->scratchFPS);
        float step = std::floor(static_cast<float>(engine_.time().time()) * fps);
        setV(*p, "u_Scratch", Vec4(n->scratchIntensityMin, n->scratchIntensityMax, step, 0));
        setTex(*p, "u_NoiseTex", noiseTex_);
        drawFullscreen();
        break;
      }
      case ImageEffectKind::Blur: {
        auto* b = static_cast<BlurEffect*>(e);
        const float spread = std::max(0.0f, b->blurSpread) * 2.0f;
        const int iterations = std::min(b->iterations, 10);
        Program* copy = get("ImageEffects/Copy");
        if (cheap_ && iterations > 0) {
          // The cheap quality blurs as wide (the half-size passes' spreads add as squares), on a
          // picture halved again while a pass would step more than a texel and a quarter: the
          // same soft backdrop from a few small passes instead of many half-size ones, each of
          // them a wait for the rasterizer.
          float reach = 0;
          for (int k = 0; k < iterations; ++k) reach += std::pow(1.0f + static_cast<float>(k) * 0.5f, 2.0f);
          float total = spread * std::sqrt(reach);  // in half-size texels
          Target* level = &fxHalfA_;
          Target* other = &fxHalfB_;
          int lw = hw, lh = hh;
          ensureTarget(fxHalfA_, hw, hh, false);
          runPass(*copy, src->color, w, h, fxHalfA_);
          drawFullscreen();
          Target* smaller[2][2] = {{&fxQuarterA_, &fxQuarterB_}, {&fxEighthA_, &fxEighthB_}};
          for (int d = 0; d < 2 && total > 2.5f; ++d) {
            const int sw = std::max(1, lw / 2), sh = std::max(1, lh / 2);
            ensureTarget(*smaller[d][0], sw, sh, false);
            runPass(*copy, level->color, lw, lh, *smaller[d][0]);
            drawFullscreen();
            level = smaller[d][0], other = smaller[d][1], lw = sw, lh = sh;
            total *= 0.5f;
          }
          ensureTarget(*other, lw, lh, false);
          const int pairs = std::max(1, static_cast<int>(std::ceil(total * total / 1.5625f)));
          const float step = total / std::sqrt(static_cast<float>(pairs));
          Program* blur = get("ImageEffects/Blur");
          for (int k = 0; k < pairs; ++k) {
            runPass(*blur, level->color, lw, lh, *other);
            setV(*blur, "u_Direction", Vec4(step, 0, 0, 0));
            drawFullscreen();
            runPass(*blur, other->color, lw, lh, *level);
            setV(*blur, "u_Direction", Vec4(0, step, 0, 0));
            drawFullscreen();
          }
          runPass(*copy, level->color, lw, lh, out);
          drawFullscreen();
          break;
        }
        ensureTarget(fxHalfA_, hw, hh, false);
        ensureTarget(fxHalfB_, hw, hh, false);
        runPass(*copy, src->color, w, h, fxHalfA_);
        drawFullscreen();
        blurPass(fxHalfA_, fxHalfB_, spread, iterations);
        runPass(*copy, fxHalfA_.color, hw, hh, *dst);
        drawFullscreen();
        break;
      }
      case ImageEffectKind::Fisheye: {
        auto* f = static_cast<FisheyeEffect*>(e);
        Program* p = get("ImageEffects/Fisheye");
        runPass(*p, src->color, w, h, *dst);
        setV(*p, "u_Strength", Vec4(f->strengthX, f->strengthY, 0, 0));
        drawFullscreen();
        break;
      }
      case ImageEffectKind::MotionBlur: {
        auto* m = static_cast<MotionBlurEffect*>(e);
        History& hist = histories_[e];
        hist.owner = Ref<Component>(e);
        bool fresh = hist.target.w != w || hist.target.h != h;
        ensureTarget(hist.target, w, h, false);
        Program* copy = get("ImageEffects/Copy");
        if (fresh) {
          runPass(*copy, src->color, w, h, hist.target);
          drawFullscreen();
        }
        Program* p = get("ImageEffects/MotionBlur");
        runPass(*p, src->color, w, h, *dst);
        setTex(*p, "_HistoryTex", hist.target.color);
        setF(*p, "u_Amount", math::clamp(m->blurAmount, 0.0f, 0.92f));
        setF(*p, "u_Extra", m->extraBlur ? 1.0f : 0.0f);
        drawFullscreen();
        runPass(*copy, dst->color, w, h, hist.target);
        drawFullscreen();
        break;
      }
      case ImageEffectKind::ColorCurves: {
        auto* c = static_cast<ColorCurvesEffect*>(e);
        Lut& lut = luts_[e];
        lut.owner = Ref<Component>(e);
        uint64_t hash = curveHash(*c);
        if (!lut.tex || lut.hash != hash) {
          uint8_t px[256 * 4];
          for (int i = 0; i < 256; ++i) {
            float xv = static_cast<float>(i) / 255.0f;
            px[i * 4 + 0] =
                static_cast<uint8_t>(math::clamp01(ColorCurvesEffect::evaluate(c->redChannel, xv)) * 255 + 0.5f);
            px[i * 4 + 1] =
                static_cast<uint8_t>(math::clamp01(ColorCurvesEffect::evaluate(c->greenChannel, xv)) * 255 + 0.5f);
            px[i * 4 + 2] =
                static_cast<uint8_t>(math::clamp01(ColorCurvesEffect::evaluate(c->blueChannel, xv)) * 255 + 0.5f);
            px[i * 4 + 3] = 255;
          }
          if (!lut.tex) glGenTextures(1, &lut.tex);
          glBindTexture(GL_TEXTURE_2D, lut.tex);
          glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
          lut.hash = hash;
        }
        Program* p = get("ImageEffects/ColorCurves");
        runPass(*p, src->color, w, h, out);
        setTex(*p, "_LutTex", lut.tex);
        setF(*p, "u_Saturation", std::max(0.0f, c->saturation));
        drawFullscreen();
        break;
      }
      case ImageEffectKind::Ascii: {
        auto* a = static_cast<AsciiEffect*>(e);
        Program* p = get("ImageEffects/Ascii");
        runPass(*p, src->color, w, h, *dst);
        setTex(*p, "_GlyphTex", textureId(asciiGlyphs_.get()));
        setF(*p, "u_Cell", std::max(2.0f, a->cellSize));
        setF(*p, "u_Blend", math::clamp01(a->blend));
        setF(*p, "u_Colored", a->colored ? 1.0f : 0.0f);
        setV(*p, "u_Tint", v4(a->tint));
        setF(*p, "u_Saturation", math::clamp01(a->saturation));
        drawFullscreen();
        break;
      }
      case ImageEffectKind::EdgeDetection: {
        auto* ed = static_cast<EdgeDetectionEffect*>(e);
        Program* p = get("ImageEffects/EdgeDetection");
        runPass(*p, src->color, w, h, *dst);
        setTex(*p, "u_DepthTexture", target.depth ? target.depth : whiteTex_);
        setV(*p, "u_DepthRect",
             Vec4(static_cast<float>(x) / static_cast<float>(target.w),
                  static_cast<float>(y) / static_cast<float>(target.h),
                  static_cast<float>(w) / static_cast<float>(target.w),
                  static_cast<float>(h) / static_cast<float>(target.h)));
        setV(*p, "u_Clip", Vec4(cam.nearClip, cam.farClip, cam.orthographic ? 1.0f : 0.0f, target.depth ? 1.0f : 0.0f));
        setV(*p, "u_Sensitivity",
             Vec4(ed->sensitivityDepth, ed->sensitivityNormals, std::max(0.5f, ed->sampleDistance),
                  math::clamp01(ed->edgesOnly)));
        setV(*p, "u_BgColor", v4(ed->edgesOnlyBgColor));
        setV(*p, "u_EdgeColor", v4(ed->edgeColor));
        drawFullscreen();
        break;
      }
    }
    if (wrote) std::swap(src, dst);
  }
  if (!scaleUp && src != &target) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
    glBlitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  return scaleUp;
}

}  // namespace tv::gl

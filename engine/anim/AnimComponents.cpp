// Scene names and fields of the animation components, and how their values are read.
#include "engine/anim/AnimCodecs.h"
#include "engine/anim/IKSolver.h"
#include "engine/core/Engine.h"
#include "engine/scene/Resources.h"

namespace tv {

bool FieldCodec<std::shared_ptr<AnimatorController>>::read(const Json& j, std::shared_ptr<AnimatorController>& out,
                                                           BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!ctx.engine) return false;
  if (j.is_string()) {
    out = AnimatorController::load(ctx.engine->resources(), j.get<std::string>());
    if (!out) ctx.report("no animator controller \"" + j.get<std::string>() + "\"");
    return true;
  }
  if (j.is_object()) {
    out = AnimatorController::fromJson(ctx.engine->resources(), j, ctx.objectPath);
    return true;
  }
  return false;
}

bool FieldCodec<std::shared_ptr<AnimationClip>>::read(const Json& j, std::shared_ptr<AnimationClip>& out,
                                                      BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!ctx.engine) return false;
  if (j.is_string()) {
    out = AnimationClip::load(ctx.engine->resources(), j.get<std::string>());
    if (!out) ctx.report("no clip \"" + j.get<std::string>() + "\"");
    return true;
  }
  if (j.is_object()) {
    out = AnimationClip::fromJson(j, ctx.objectPath);
    return true;
  }
  return false;
}

bool FieldCodec<AnimatorUpdateMode, void>::read(const Json& j, AnimatorUpdateMode& out, BindContext&) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v < 0 || v > 1) return false;
    out = static_cast<AnimatorUpdateMode>(v);
    return true;
  }
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  if (s == "Normal" || s == "normal" || s == "scaled")
    out = AnimatorUpdateMode::Normal;
  else if (s == "UnscaledTime" || s == "unscaled" || s == "realtime")
    out = AnimatorUpdateMode::UnscaledTime;
  else
    return false;
  return true;
}

}  // namespace tv

TOVIKA_COMPONENT_NAMED(tv::Animator, Animator) {
  r.field("controller", &tv::Animator::controller);
  r.field("speed", &tv::Animator::speed);
  r.field("updateMode", &tv::Animator::updateMode);
}

TOVIKA_COMPONENT_NAMED(tv::IKSolver, IKSolver) {
  r.field("target", &tv::IKSolver::target);
  r.field("chainLength", &tv::IKSolver::chainLength);
  r.field("iterations", &tv::IKSolver::iterations);
  r.field("tolerance", &tv::IKSolver::tolerance);
  r.field("weight", &tv::IKSolver::weight);
  r.field("angleLimits", &tv::IKSolver::angleLimits);
}

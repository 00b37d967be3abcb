// Scene names and fields of the animation components, and how their values are read.
#include "engine/anim/AnimCodecs.h"
#include "engine/anim/IKSolver.h"
#include "engine/core/Engine.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {
// A resource field: null clears it, a name loads the resource, an object describes one inline.
template <class T, class ByName, class Inline>
bool readResource(const Json& j, std::shared_ptr<T>& out, BindContext& ctx, const char* what, ByName byName,
                  Inline inlined) {
  // Clearing needs no resources, so it comes before the engine check.
  if (j.is_null()) {
    out.reset();
    return true;
  }
  // Both loader callbacks use ctx.engine without testing it, so they must not run when it is null.
  if (!ctx.engine) return false;
  if (j.is_string()) {
    out = byName(j.get<std::string>());
    // An unknown name is reported, yet the read counts as done and the field ends up null. False
    // is kept for a value of the wrong kind or a missing engine.
    if (!out) ctx.report(std::string("no ") + what + " \"" + j.get<std::string>() + "\"");
    return true;
  }
  if (j.is_object()) {
    out = inlined(j);
    return true;
  }
  // Numbers, booleans and lists end here with the field's old value untouched.
  return false;
}
}  // namespace

bool FieldCodec<std::shared_ptr<AnimatorController>>::read(const Json& j, std::shared_ptr<AnimatorController>& out,
                                                           BindContext& ctx) {
  return readResource(
      j, out, ctx, "animator controller",
      [&](const std::string& n) { return AnimatorController::load(ctx.engine->resources(), n); },
      [&](const Json& d) { return AnimatorController::fromJson(ctx.engine->resources(), d, ctx.objectPath); });
}

// For an inline clip, the object's path serves as its name unless the JSON gives one, and it
// identifies the clip in warnings.
bool FieldCodec<std::shared_ptr<AnimationClip>>::read(const Json& j, std::shared_ptr<AnimationClip>& out,
                                                      BindContext& ctx) {
  return readResource(
      j, out, ctx, "clip", [&](const std::string& n) { return AnimationClip::load(ctx.engine->resources(), n); },
      [&](const Json& d) { return AnimationClip::fromJson(d, ctx.objectPath); });
}

bool FieldCodec<AnimatorUpdateMode, void>::read(const Json& j, AnimatorUpdateMode& out, BindContext&) {
  // Only whole numbers count; 1.0 is stored as a floating value and is refused further down.
  if (j.is_number_integer()) {
    int v = j.get<int>();
    // Checked before the cast, so the field can't take a value outside the two modes. On failure
    // it keeps what it had.
    if (v < 0 || v > 1) return false;
    out = static_cast<AnimatorUpdateMode>(v);
    return true;
  }
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  // Spelling and case must match exactly: \"normal\" is accepted, \"NORMAL\" is not.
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
  // The strings are the keys scenes use, so a member can be renamed freely but changing its string
  // breaks existing scenes. The controller and updateMode values are read by the codecs above.
  r.field("controller", &tv::Animator::controller);
  r.field("speed", &tv::Animator::speed);
  r.field("updateMode", &tv::Animator::updateMode);
  r.field("applyRootMotion", &tv::Animator::applyRootMotion);
}

TOVIKA_COMPONENT_NAMED(tv::IKSolver, IKSolver) {
  r.field("target", &tv::IKSolver::target);
  r.field("chainLength", &tv::IKSolver::chainLength);
  r.field("iterations", &tv::IKSolver::iterations);
  r.field("tolerance", &tv::IKSolver::tolerance);
  r.field("weight", &tv::IKSolver::weight);
  r.field("angleLimits", &tv::IKSolver::angleLimits);
}

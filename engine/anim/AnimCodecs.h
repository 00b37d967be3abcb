#pragma once
// How scenes write animation values: a controller or clip by resource path (or inline), and
// the update mode by name ("Normal", "UnscaledTime") or number.
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Registry.h"

namespace tv {

template <>
struct FieldCodec<std::shared_ptr<AnimatorController>> {
  static bool read(const Json& j, std::shared_ptr<AnimatorController>& out, BindContext& ctx);
  static void remap(std::shared_ptr<AnimatorController>&, const CloneContext&) {}
};
template <>
struct FieldCodec<std::shared_ptr<AnimationClip>> {
  static bool read(const Json& j, std::shared_ptr<AnimationClip>& out, BindContext& ctx);
  static void remap(std::shared_ptr<AnimationClip>&, const CloneContext&) {}
};
template <>
struct FieldCodec<AnimatorUpdateMode, void> {
  static bool read(const Json& j, AnimatorUpdateMode& out, BindContext& ctx);
  static void remap(AnimatorUpdateMode&, const CloneContext&) {}
};

}  // namespace tv

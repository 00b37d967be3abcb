#pragma once
// Runs a controller's state machine on an object and poses its named children from the clips.
// The animation service advances it after the frame's updates, by scaled frame time or, in
// unscaled mode, by real time (so it moves while the game's time stands still).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {

class AnimationService;
class GameObject;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;          // empty when nothing plays
  int shortNameHash = 0;     // Animator::stringToHash(name)
  float normalizedTime = 0;  // whole loops count in the integer part
  float length = 0;          // seconds of one loop
  float speed = 1;           // the state's own speed with its parameter
  bool loop = false;
  bool isName(const std::string& n) const { return n == name; }
};

class Animator : public Component {
 public:
  ~Animator() override;

  std::shared_ptr<AnimatorController> controller;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // The base layer's clips walk the object along its forward by their forwardSpeed (blended
  // through a cross-fade), so a figure moves exactly as far as its feet say.
  bool applyRootMotion = false;

  static int stringToHash(const std::string& name);

  // Parameters. Unknown names log a line once and read as 0 / false.
  void setFloat(const std::string& name, float v);
  float getFloat(const std::string& name) const;
  void setInt(const std::string& name, int v);
  int getInt(const std::string& name) const;
  void setBool(const std::string& name, bool v);
  bool getBool(const std::string& name) const;
  // A trigger stays set until a transition that asks for it fires (which clears it) or reset.
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool hasParameter(const std::string& name) const;

  // Switches a layer to a state at once (layer -1: the first layer that has it). Asking for the
  // state already playing changes nothing, unless a normalized time is given, which jumps there.
  void play(const std::string& state, int layer = -1, float normalizedTime = std::numeric_limits<float>::quiet_NaN());
  // Blends into a state over `duration` seconds (the state already playing is left alone).
  void crossFade(const std::string& state, float duration, int layer = -1);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  AnimatorStateInfo getCurrentAnimatorStateInfo(int layer = 0) const;
  AnimatorStateInfo getNextAnimatorStateInfo(int layer = 0) const;
  bool isInTransition(int layer = 0) const;

  // One step of `dt` seconds (already picked by the update mode): advance, take at most one
  // transition per layer, pose the objects.
  void update(float dt);
  // Puts the controller's defaults back and starts every layer in its default state.
  void rebuild();

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  AnimationService* registeredWith = nullptr;

 private:
  struct LayerRun {
    int current = -1;
    float time = 0;  // seconds into the current state
    int next = -1;
    float nextTime = 0;
    float fadeElapsed = 0, fadeDuration = 0;
  };
  const AnimatorLayer* layerDef(int i) const;
  float stateLength(const AnimatorState& s) const;
  float stateSpeed(const AnimatorState& s) const;
  AnimatorStateInfo info(int layer, int state, float time) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  void consumeTriggers(const AnimatorTransition& t);
  void startTransition(int layer, int to, float duration);
  void applyPose();
  void applyRootMotion_(float d);
  GameObject* bound(const std::string& path);
  float* param(const std::string& name, bool warn) const;

  const AnimatorController* builtFor_ = nullptr;
  std::vector<LayerRun> layers_;
  mutable std::unordered_map<std::string, float> params_;
  mutable std::vector<std::string> warned_;
  std::unordered_map<std::string, Ref<GameObject>> bindings_;
};

}  // namespace tv

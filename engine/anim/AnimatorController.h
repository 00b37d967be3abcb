#pragma once
// The state machine an animator runs: parameters, and per layer its states (a clip each) and
// the transitions between them.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace tv {

class Resources;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // bools and triggers: non-zero is set
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                // normalized time of `from` at which it may fire
  float duration = 0;                // seconds of cross-fade; 0 switches at once
  bool canTransitionToSelf = false;  // an any-state transition into the state already playing
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // null: a state that poses nothing
  float speed = 1;
  std::string speedParameter;  // a float parameter multiplying the speed, if named
};

struct AnimatorLayer {
  std::string name = "Base Layer";
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  float weight = 1;
  int stateIndex(const std::string& name) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  // Building in code.
  AnimatorController& addParameter(const std::string& n, AnimatorParameterType t, float defaultValue = 0);
  AnimatorState& addState(const std::string& n, std::shared_ptr<AnimationClip> clip = nullptr, int layer = 0);
  AnimatorTransition& addTransition(const std::string& from, const std::string& to, int layer = 0);
  const AnimatorParameter* parameter(const std::string& n) const;

  // { "parameters": { "walk": "int", "speed": {"type": "float", "default": 1}, "hit": "trigger" },
  //   "layers": [ { "name": "Base", "default": "idle",
  //     "states": [ { "name": "idle", "clip": "animations/idle", "speed": 1, "speedParameter": "speed" } ],
  //     "transitions": [ { "from": "idle" (or "any"), "to": "walk",
  //       "conditions": [ ["walk", "equals", 1], ["hit"] ], "exitTime": 0.9, "duration": 0.1 } ] } ] }
  // A single layer may be written at the top ("default", "states", "transitions"). A clip is a
  // resource path or an inline clip. Bad entries log a line and are skipped.
  static std::shared_ptr<AnimatorController> fromJson(Resources& res, const nlohmann::json& j, const std::string& what);
  static std::shared_ptr<AnimatorController> load(Resources& res, const std::string& path);
};

}  // namespace tv

/*
 * Builds the description of a state machine that Animator plays, either by add calls from code or
 * from JSON. States, parameters and transitions refer to each other by name, so fromJson reads
 * parameters first and then, in each layer, states before transitions, to check names against what
 * is already there. Entries it cannot use are logged and skipped, and input that is not an object
 * yields an empty controller rather than null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {
// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char may hold.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Leaves t unset when it returns false, so callers must not use t then.
bool parseType(const std::string& s, AnimatorParameterType& t) {
  std::string l = lower(s);
  if (l == "float")
    t = AnimatorParameterType::Float;
  else if (l == "int")
    t = AnimatorParameterType::Int;
  else if (l == "bool")
    t = AnimatorParameterType::Bool;
  else if (l == "trigger")
    t = AnimatorParameterType::Trigger;
  else
    return false;
  return true;
}

// Accepts words in any case or the comparison sign; m keeps its value when the text is unknown.
bool parseMode(const std::string& s, ConditionMode& m) {
  std::string l = lower(s);
  if (l == "if" || l == "true")
    m = ConditionMode::If;
  else if (l == "ifnot" || l == "false")
    m = ConditionMode::IfNot;
  else if (l == "greater" || l == ">")
    m = ConditionMode::Greater;
  else if (l == "less" || l == "<")
    m = ConditionMode::Less;
  else if (l == "equals" || l == "==")
    m = ConditionMode::Equals;
  else if (l == "notequal" || l == "!=")
    m = ConditionMode::NotEqual;
  else
    return false;
  return true;
}
}  // namespace

// Exact, case-sensitive match; the first one wins and -1 means not found.
int AnimatorLayer::stateIndex(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Naming an existing parameter again changes it in place, so names stay unique. Returns the
// controller so calls can be chained.
AnimatorController& AnimatorController::addParameter(const std::string& n, AnimatorParameterType t, float d) {
  for (auto& p : parameters)
    if (p.name == n) {
      p.type = t;
      p.defaultValue = d;
      return *this;
    }
  parameters.push_back({n, t, d});
  return *this;
}

// Creates the layers up to the index: layer 2 on an empty controller makes three. A negative index
// means layer 0. For a name already present only the clip is replaced; speed and speedParameter
// stay. The reference points into a vector, so finish with it before adding another state to the
// layer.
AnimatorState& AnimatorController::addState(const std::string& n, std::shared_ptr<AnimationClip> clip, int layer) {
  layer = std::max(0, layer);
  while (static_cast<int>(layers.size()) <= layer) layers.emplace_back();
  auto& l = layers[static_cast<size_t>(layer)];
  int i = l.stateIndex(n);
  if (i >= 0) {
    l.states[static_cast<size_t>(i)].clip = std::move(clip);
    return l.states[static_cast<size_t>(i)];
  }
  l.states.push_back({n, std::move(clip), 1, ""});
  return l.states.back();
}

// Names are not checked here; Animator skips a transition whose target it cannot find. Repeated
// calls append, and earlier transitions are tried first. The reference holds only until the
// layer's next addTransition.
AnimatorTransition& AnimatorController::addTransition(const std::string& from, const std::string& to, int layer) {
  layer = std::max(0, layer);
  while (static_cast<int>(layers.size()) <= layer) layers.emplace_back();
  auto& l = layers[static_cast<size_t>(layer)];
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  l.transitions.push_back(t);
  return l.transitions.back();
}

const AnimatorParameter* AnimatorController::parameter(const std::string& n) const {
  for (auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(Resources& res, const nlohmann::json& j,
                                                                 const std::string& what) {
  auto c = std::make_shared<AnimatorController>();
  c->name = what;
  auto warn = [&](const std::string& s) { logger().warn("animator controller \"" + what + "\": " + s); };
  if (!j.is_object()) {
    warn("not a JSON object");
    return c;
  }
  if (j.contains("parameters")) {
    const auto& ps = j["parameters"];
    if (!ps.is_object())
      warn("\"parameters\" is not an object");
    else
      for (auto it = ps.begin(); it != ps.end(); ++it) {
        AnimatorParameterType t;
        float d = 0;
        // Two forms are read: "speed": "float" starts at 0, while "speed": {"type": "float",
        // "default": 1.5} brings its own start value.
        if (it.value().is_string()) {
          if (!parseType(it.value().get<std::string>(), t)) {
            warn("parameter \"" + it.key() + "\" has an unknown type");
            continue;
          }
        } else if (it.value().is_object() && it.value().contains("type") && it.value()["type"].is_string() &&
                   parseType(it.value()["type"].get<std::string>(), t)) {
          // The contains check matters: operator[] on a const json must not be given a missing
          // key.
          const auto& dv = it.value().contains("default") ? it.value()["default"] : nlohmann::json();
          if (dv.is_number())
            d = dv.get<float>();
          else if (dv.is_boolean())
            d = dv.get<bool>() ? 1.0f : 0.0f;
        } else {
          warn("parameter \"" + it.key() + "\" has no type");
          continue;
        }
        c->addParameter(it.key(), t, d);
      }
  }
  auto readLayer = [&](const nlohmann::json& lj, int index) {
    while (static_cast<int>(c->layers.size()) <= index) c->layers.emplace_back();
    // This reference stays valid through the addState calls below because the layer already
    // exists, so c->layers does not grow.
    auto& layer = c->layers[static_cast<size_t>(index)];
    if (lj.contains("name") && lj["name"].is_string()) layer.name = lj["name"].get<std::string>();
    if (lj.contains("weight") && lj["weight"].is_number()) layer.weight = lj["weight"].get<float>();
    if (lj.contains("default") && lj["default"].is_string()) layer.defaultState = lj["default"].get<std::string>();
    if (lj.contains("states") && lj["states"].is_array()) {
      for (auto& sj : lj["states"]) {
        if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
          warn("a state has no name");
          continue;
        }
        std::shared_ptr<AnimationClip> clip;
        if (sj.contains("clip")) {
          if (sj["clip"].is_string())
            clip = AnimationClip::load(res, sj["clip"].get<std::string>());
          else if (sj["clip"].is_object())
            clip = AnimationClip::fromJson(sj["clip"], what + "/" + sj["name"].get<std::string>());
          // The state is still added without a clip, so transitions to it keep working; Animator
          // treats it as one second long.
          if (!clip) warn("state \"" + sj["name"].get<std::string>() + "\" has no usable clip");
        }
        // A second entry with the same name updates the first: its clip is replaced, and speed
        // changes only if given again.
        AnimatorState& st = c->addState(sj["name"].get<std::string>(), clip, index);
        if (sj.contains("speed") && sj["speed"].is_number()) st.speed = sj["speed"].get<float>();
        if (sj.contains("speedParameter") && sj["speedParameter"].is_string())
          st.speedParameter = sj["speedParameter"].get<std::string>();
      }
    }
    if (lj.contains("transitions") && lj["transitions"].is_array()) {
      for (auto& tj : lj["transitions"]) {
        if (!tj.is_object() || !tj.contains("to") || !tj["to"].is_string()) {
          warn("a transition has no \"to\" state");
          continue;
        }
        std::string from = tj.contains("from") && tj["from"].is_string() ? tj["from"].get<std::string>() : "";
        // An empty from means any state, so a missing from and "Any" come to the same thing.
        if (lower(from) == "any") from.clear();
        std::string to = tj["to"].get<std::string>();
        // All states of the layer are read by now, so their order in the JSON does not matter.
        if (layer.stateIndex(to) < 0) {
          warn("transition to unknown state \"" + to + "\"");
          continue;
        }
        AnimatorTransition t;
        t.from = from;
        t.to = to;
        if (tj.contains("exitTime") && tj["exitTime"].is_number()) {
          // Giving an exitTime is what turns it on; without one, only the conditions decide.
          t.hasExitTime = true;
          t.exitTime = tj["exitTime"].get<float>();
        }
        // A negative duration becomes 0, which Animator takes as an immediate switch.
        if (tj.contains("duration") && tj["duration"].is_number())
          t.duration = std::max(0.0f, tj["duration"].get<float>());
        if (tj.contains("canTransitionToSelf") && tj["canTransitionToSelf"].is_boolean())
          t.canTransitionToSelf = tj["canTransitionToSelf"].get<bool>();
        if (tj.contains("conditions") && tj["conditions"].is_array()) {
          for (auto& cj : tj["conditions"]) {
            AnimatorCondition cond;
            bool ok = false;
            // Short form: ["speed", ">", 0.1], or just ["jump"], which keeps the condition's
            // default mode. A third element that is not a number rejects the condition.
            if (cj.is_array() && !cj.empty() && cj[0].is_string()) {
              cond.parameter = cj[0].get<std::string>();
              ok = true;
              if (cj.size() >= 2) ok = cj[1].is_string() && parseMode(cj[1].get<std::string>(), cond.mode);
              if (ok && cj.size() >= 3) {
                if (cj[2].is_number())
                  cond.threshold = cj[2].get<float>();
                else
                  ok = false;
              }
            } else if (cj.is_object() && cj.contains("parameter") && cj["parameter"].is_string()) {
              cond.parameter = cj["parameter"].get<std::string>();
              ok = !cj.contains("mode") ||
                   (cj["mode"].is_string() && parseMode(cj["mode"].get<std::string>(), cond.mode));
              if (cj.contains("threshold") && cj["threshold"].is_number())
                cond.threshold = cj["threshold"].get<float>();
            }
            if (!ok) {
              warn("a condition of the transition to \"" + to + "\" cannot be read");
              continue;
            }
            // Only a warning: the condition is kept, and the parameter reads as 0 when it is
            // tested.
            if (!c->parameter(cond.parameter)) warn("a condition names unknown parameter \"" + cond.parameter + "\"");
            t.conditions.push_back(cond);
          }
        }
        layer.transitions.push_back(t);
      }
    }
    // With the name cleared, Animator::rebuild falls back to state 0.
    if (!layer.defaultState.empty() && layer.stateIndex(layer.defaultState) < 0) {
      warn("default state \"" + layer.defaultState + "\" does not exist; the first state plays");
      layer.defaultState.clear();
    }
  };
  if (j.contains("layers") && j["layers"].is_array()) {
    int i = 0;
    for (auto& lj : j["layers"]) {
      // The index moves on only for objects, so a bad entry leaves no gap: an object, a number and
      // an object become layers 0 and 1.
      if (lj.is_object())
        readLayer(lj, i++);
      else
        warn("a layer is not an object");
    }
  } else {
    // Without a layers array the top-level object itself is read as the base layer, so simple
    // controllers can put states and transitions beside parameters.
    readLayer(j, 0);
  }
  return c;
}

// Goes through the resource cache under the path, which also becomes the controller's name. Null
// when the JSON cannot be loaded.
std::shared_ptr<AnimatorController> AnimatorController::load(Resources& res, const std::string& path) {
  return res.cached<AnimatorController>(path, [&res](const std::string& p) -> std::shared_ptr<AnimatorController> {
    auto j = loadJsonAsset(res, p, "animator controller");
    return j ? fromJson(res, *j, p) : nullptr;
  });
}

}  // namespace tv

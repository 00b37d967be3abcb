/*
 * Tests build a scene with box and kinematic, put a ContactLog on whichever object should listen,
 * then call step and compare the strings it gathered. Moving an object logs nothing by itself;
 * entries appear once a frame runs.
 */
#pragma once
// A small world for physics and navigation tests: boxes, bodies and a behaviour that writes down
// the contacts it is told about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace phystest {

// Seconds per frame: a kinematic body moved 0.1 before each step reports a velocity of 6.
constexpr float kStep = 1.0f / 60.0f;

// Writes "kind:phase:other" for every contact hook it gets.
class ContactLog : public tv::Behaviour {
 public:
  // Oldest first and not cleared between steps, so back() is the latest event.
  std::vector<std::string> seen;
  void onCollisionEnter(const tv::Collision& c) override { add("collision", "enter", c.gameObject); }
  void onCollisionStay(const tv::Collision& c) override { add("collision", "stay", c.gameObject); }
  void onCollisionExit(const tv::Collision& c) override { add("collision", "exit", c.gameObject); }
  void onTriggerEnter(tv::Collider& c) override { add("trigger", "enter", c.gameObject()); }
  void onTriggerStay(tv::Collider& c) override { add("trigger", "stay", c.gameObject()); }
  void onTriggerExit(tv::Collider& c) override { add("trigger", "exit", c.gameObject()); }
  int count(const std::string& entry) const {
    int n = 0;
    for (auto& s : seen) n += s == entry;
    return n;
  }
  bool has(const std::string& entry) const { return count(entry) > 0; }

 private:
  void add(const char* kind, const char* phase, tv::GameObject* other) {
    // The name is copied into the entry, which stays readable after the other object is destroyed.
    seen.push_back(std::string(kind) + ":" + phase + ":" + (other ? other->name : "?"));
  }
};

// pos is the centre and size the full extent: y -0.5 with height 1 puts the top at 0. Without a
// body added, two resting boxes report no contact.
inline tv::GameObject* box(tv::Engine& e, const std::string& name, const tv::Vec3& pos, const tv::Vec3& size,
                           int layer = 0, bool trigger = false) {
  tv::GameObject* go = e.createObject(name);
  go->layer = layer;
  go->transform().setPosition(pos);
  auto* c = go->addComponent<tv::BoxCollider>();
  c->setSize(size);
  c->setIsTrigger(trigger);
  return go;
}

inline tv::RigidBody* kinematic(tv::GameObject* go) {
  auto* rb = go->addComponent<tv::RigidBody>();
  rb->isKinematic = true;
  // A test that later clears isKinematic must turn this back on for the body to fall.
  rb->useGravity = false;
  return rb;
}

inline void step(tv::Engine& e, int n = 1) {
  for (int i = 0; i < n; ++i) e.frame(kStep);
}

}  // namespace phystest

#pragma once
// An engine server (physics, navigation, input, audio, rendering, web...). The engine calls
// each one at its place in the frame, in the order they were added.
namespace tv {

class Engine;
struct Scene;
class GameObject;

class Service {
 public:
  virtual ~Service() = default;
  virtual void beginFrame(Engine&) {}                 // 1: input is sampled
  virtual void physicsStep(Engine&, float /*dt*/) {}  // 2: after fixedUpdate: simulate, contacts
  virtual void afterUpdate(Engine&, float /*dt*/) {}  // 4: agents, animators (before lateUpdate)
  virtual void render(Engine&) {}                     // 5: draw
  virtual void endFrame(Engine&) {}                   // 5: after deferred destroys
  virtual void sceneLoaded(Engine&, Scene&) {}
  virtual void sceneUnloading(Engine&, Scene&) {}
  virtual void shutdown(Engine&) {}
};

}  // namespace tv

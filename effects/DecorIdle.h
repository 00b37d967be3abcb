#pragma once
// A decoration that lacks what the scene should have given it (arms, an animator, a text...)
// says so once and then idles instead of failing every frame.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace decor {

class IdleNotice {
 public:
  // True (and one log line, the first time) when `ok` is false.
  bool missing(tv::Behaviour& b, bool ok, const char* type, const char* what) {
    if (ok) return false;
    if (!logged_) {
      logged_ = true;
      b.engine().log().warn(std::string(type) + " on " + b.gameObject()->name + ": no " + what + ", it stays still");
    }
    return true;
  }

 private:
  bool logged_ = false;
};

}  // namespace decor

namespace decor {

// A transform and every transform below it, depth first, the root first.
inline void subtree(tv::Transform* t, std::vector<tv::Transform*>& out) {
  out.push_back(t);
  for (int i = 0; i < t->childCount(); ++i) subtree(t->child(i), out);
}

}  // namespace decor

namespace decor {

// A copy of a template object of the scene under `parent`, switched on (templates are usually
// kept switched off so they do not show themselves).
inline tv::GameObject* copyOf(tv::Engine& e, tv::GameObject* tpl, tv::Transform* parent) {
  tv::GameObject* c = e.clone(tpl, parent);
  c->setActive(true);
  return c;
}

}  // namespace decor

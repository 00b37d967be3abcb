/*
 * Finds a node's two neighbours among its siblings at start, records their world positions, and
 * draws a four-point line from them. Update counts frames and calls Randomize again whenever a
 * random threshold is passed, so colour, width and jitter changes on the parent show at the next
 * redraw.
 */
#include "effects/Letters_LineScript.h"

#include "effects/Letter_Line_Parent.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Letters_LineScript) {}

void Letters_LineScript::start() {
  lr = gameObject()->getComponent<tv::LineRenderer>();
  line_parent = gameObject()->getComponentInParent<Letter_Line_Parent>();
  tv::Transform* parent = transform()->parent();
  if (!parent) return;
  const int n = parent->childCount();
  int a = 0;
  while (a < n && parent->child(a) != transform()) ++a;
  tv::GameObject* self = gameObject();
  tv::GameObject* prev = a >= 1 ? parent->child(a - 1)->gameObject() : self;
  tv::GameObject* next = a + 1 < n ? parent->child(a + 1)->gameObject() : prev;
  if (a == 1) prev = next;  // sibling 0 is not a node: the first node bends back from its next
  // A name containing "start" or "end" makes the node its own neighbour on that side, which
  // shrinks that arm to nothing but jitter.
  if (self->name.find("start") != std::string::npos) prev = self;
  if (self->name.find("end") != std::string::npos) next = self;
  connectedNodes = {tv::Ref<tv::GameObject>(prev), tv::Ref<tv::GameObject>(next)};
  // Neighbour positions are sampled only here; a neighbour that moves later is not followed.
  for (int i = 0; i < 2; ++i) nodePositions_orig[i] = nodePositions_new[i] = connectedNodes[i]->transform().position();
  if (lr) {
    lr->setWidth(0.1f, 0.1f);
    lr->useWorldSpace = false;
    lr->setPositionCount(vertexCount);
  }
  counterThreshold = engine().random().range(0, 10);
  Randomize();
}

void Letters_LineScript::Randomize() {
  if (idle.missing(*this, lr && line_parent, "Letters_LineScript", "line renderer or letter parent")) return;
  lr->setColors(line_parent->col, line_parent->col);
  lr->setWidth(line_parent->startWidth, line_parent->endWidth);
  randomAmount = line_parent->randomAmount;
  const float r = randomAmount;
  const tv::Vec3 own = transform()->position();
  // The line is in local space, so neighbours become offsets from this node, which itself is zero.
  points = {nodePositions_new[0] - own, tv::Vec3(0), nodePositions_new[1] - own, tv::Vec3(0)};
  tv::Random& rng = engine().random();
  for (int i = 0; i < vertexCount; ++i)
    lr->setPosition(i, points[static_cast<size_t>(i)] + rng.range(tv::Vec3(-r, -r, -r), tv::Vec3(r, r, r)));
}

void Letters_LineScript::update() {
  // A threshold of 0 redraws on the next frame and 9 on the tenth.
  if (++resetCounter > counterThreshold) {
    Randomize();
    resetCounter = 0;
    counterThreshold = engine().random().range(0, 10);
  }
}

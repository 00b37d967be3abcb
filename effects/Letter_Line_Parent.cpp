/*
 * Registers the stroke values by name so they can be set per letter; it runs no logic.
 */
#include "effects/Letter_Line_Parent.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Letter_Line_Parent) {
  r.field("startWidth", &Letter_Line_Parent::startWidth);
  r.field("endWidth", &Letter_Line_Parent::endWidth);
  r.field("randomAmount", &Letter_Line_Parent::randomAmount);
  r.field("col", &Letter_Line_Parent::col);
}

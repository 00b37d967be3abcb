/*
 * Binds the names scene data can use to Probe's members, and has clones copy setInCode, which has
 * no name there.
 */
#include "CoreFixture.h"

using coretest::Probe;

TOVIKA_COMPONENT_NAMED(coretest::Probe, Probe) {
  r.field("speed", &Probe::speed);
  r.field("count", &Probe::count);
  r.field("flag", &Probe::flag);
  r.field("label", &Probe::label);
  r.field("offset", &Probe::offset);
  r.field("tint", &Probe::tint);
  r.field("other", &Probe::other);
  r.field("others", &Probe::others);
  r.copies(&Probe::setInCode);
}

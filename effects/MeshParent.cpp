/*
 * Registers the setters under names so they can be called by name, and loads the initial look at
 * start.
 */
#include "effects/MeshParent.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(MeshParent) {
  r.method("SetSolid", &MeshParent::SetSolid);
  r.method("SetNoise", &MeshParent::SetNoise);
  r.method("SetLine", &MeshParent::SetLine);
  r.method("SetLineTrans", &MeshParent::SetLineTrans);
  r.method("SetR", &MeshParent::SetR);
  r.method("SetG", &MeshParent::SetG);
  r.method("SetB", &MeshParent::SetB);
}

// Values set before start runs are overwritten here, so a setter must be called afterwards to
// last.
void MeshParent::start() {
  SolidTranslucency = 0.176655f;
  noiseSize = 0.03110209f;
  lineThickness = 0.0775957f;
  lineTranslucency = 0.2386386f;
  r = g = b = 1;
}

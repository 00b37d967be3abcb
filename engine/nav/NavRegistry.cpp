// Scene names and fields of the navigation components.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"

// Each string is the key a scene uses for the field, so renaming the C++ member leaves scenes
// alone while changing the string breaks them.
TOVIKA_COMPONENT_NAMED(tv::NavMeshAgent, NavMeshAgent) {
  r.field("speed", &tv::NavMeshAgent::speed);
  r.field("angularSpeed", &tv::NavMeshAgent::angularSpeed);
  r.field("acceleration", &tv::NavMeshAgent::acceleration);
  r.field("stoppingDistance", &tv::NavMeshAgent::stoppingDistance);
  r.field("autoBraking", &tv::NavMeshAgent::autoBraking);
  r.field("radius", &tv::NavMeshAgent::radius);
  r.field("height", &tv::NavMeshAgent::height);
  r.field("baseOffset", &tv::NavMeshAgent::baseOffset);
  r.field("avoidancePriority", &tv::NavMeshAgent::avoidancePriority);
  r.field("obstacleAvoidanceType", &tv::NavMeshAgent::obstacleAvoidanceType);
  r.field("updatePosition", &tv::NavMeshAgent::updatePosition);
  r.field("updateRotation", &tv::NavMeshAgent::updateRotation);
  r.field("isStopped", &tv::NavMeshAgent::isStopped);
}

TOVIKA_COMPONENT_NAMED(tv::NavMeshObstacle, NavMeshObstacle) {
  r.field("shape", &tv::NavMeshObstacle::shape);
  r.field("center", &tv::NavMeshObstacle::center);
  r.field("size", &tv::NavMeshObstacle::size);
  r.field("radius", &tv::NavMeshObstacle::radius);
  r.field("height", &tv::NavMeshObstacle::height);
  r.field("carving", &tv::NavMeshObstacle::carving);
  r.field("carveOnlyStationary", &tv::NavMeshObstacle::carveOnlyStationary);
  r.field("moveThreshold", &tv::NavMeshObstacle::moveThreshold);
  r.field("timeToStationary", &tv::NavMeshObstacle::timeToStationary);
}

TOVIKA_COMPONENT_NAMED(tv::NavMeshModifier, NavMeshModifier) {
  r.field("ignoreFromBuild", &tv::NavMeshModifier::ignoreFromBuild);
  r.field("cellSize", &tv::NavMeshModifier::cellSize);
}

// These values sit one level down, in the component's settings struct, where a pointer to a
// component member can't reach them, so each key gets a custom setter.
TOVIKA_COMPONENT_NAMED(tv::NavMeshSettings, NavMeshSettings) {
  // Turns a pointer to a float setting into the setter for its key. The inner lambda copies m,
  // since it is kept after num has returned.
  auto num = [](float tv::NavBuildSettings::*m) {
    return [m](tv::NavMeshSettings& c, const tv::Json& j, tv::BindContext&) {
      // Anything but a number is refused before the write, so the setting keeps the value it had.
      if (!j.is_number()) return false;
      c.settings.*m = j.get<float>();
      return true;
    };
  };
  r.custom("agentRadius", num(&tv::NavBuildSettings::agentRadius));
  r.custom("agentHeight", num(&tv::NavBuildSettings::agentHeight));
  r.custom("agentMaxClimb", num(&tv::NavBuildSettings::agentMaxClimb));
  r.custom("agentMaxSlope", num(&tv::NavBuildSettings::agentMaxSlope));
  r.custom("cellSize", num(&tv::NavBuildSettings::cellSize));
  r.custom("cellHeight", num(&tv::NavBuildSettings::cellHeight));
  r.custom("tileSize", [](tv::NavMeshSettings& c, const tv::Json& j, tv::BindContext&) {
    // Stricter than num: a value stored as floating point, such as 64.0, is refused even though it
    // is whole, so no fraction is cut off silently.
    if (!j.is_number_integer()) return false;
    c.settings.tileSize = j.get<int>();
    return true;
  });
}

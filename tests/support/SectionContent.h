#pragma once
// What a player can reach and read in a campaign section, checked on the loaded section after its
// navigation bake: every thing a player must walk into is reachable from the section's
// checkpoint, every checkpoint stands on the walkable mesh, the boss arena's restart point lies
// inside its fence, and every world text that shows in play lies in the default camera's view,
// faces it and overlaps no other text showing with it.
//
// The kinds come from tests/fixtures/content/section_kinds.json (by registered type name), the
// sections from the scene files: a new section or a new kind needs no change here.
#include <map>
#include <string>
#include <vector>

#include "support/SectionRun.h"

namespace tv {
class Collider;
class Component;
}  // namespace tv

namespace tv::test {

// "split_N" for every campaign section with a scene file, the robot-dance dream included.
std::vector<std::string> contentSections();
// The checkpoint a section's run loads at: its own, or for a section past the last checkpoint the
// last one, beside which it streams.
int contentCheckpoint(const std::string& section);

struct SectionContent : SectionRun {
  // The campaign loaded at the section's checkpoint, streamed in and baked.
  explicit SectionContent(const std::string& section);

  // One line per fault: "<scene>: <object>: <what>, <distance>".
  std::vector<std::string> reachFaults();
  std::vector<std::string> checkpointFaults();
  std::vector<std::string> textFaults();

  std::string name;  // "split_N"
  // What the checks looked at, by kind ("reach InfoTerminal_script" 2, "text" 7, ...).
  std::map<std::string, int> checked;

  // The avatar's body standing on a mesh point: its collider's reach round and above its pivot,
  // and the pivot's height over the mesh.
  struct Body {
    float radius = 0.3f, bottom = 0, top = 1;
    float pivotOverMesh = 0;
    tv::Collider* collider = nullptr;
  };
  // Where a walk from the checkpoint first stands in a thing (a mesh point), when one does.
  struct Reached {
    bool ok = false;
    tv::Vec3 at{0};
  };
  Body body;
  std::map<const tv::Component*, Reached> reached;
};

}  // namespace tv::test

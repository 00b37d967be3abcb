#pragma once
#include <string>
#include <vector>

namespace tv {

class GameObject;

// A loaded scene: its roots in order. An object knows its own scene, which may differ from the
// active one.
struct Scene {
  std::string name;
  std::string path;     // description file, relative to assets/
  int buildIndex = -1;  // -1 for scenes made at run time
  int handle = 0;
  bool isLoaded = false;
  bool persistent = false;  // the scene of objects kept across loads
  std::vector<GameObject*> roots;
};

}  // namespace tv

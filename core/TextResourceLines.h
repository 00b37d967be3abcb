#pragma once
// Waits for a text resource that a scene names and splits it into lines (a record display starts
// refreshing once its table text is there).
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace tv {
class Engine;
}

class TextResourceLines {
 public:
  // Looks again every frame's worth of scaled time until the resource reads, then fills `lines`
  // (line feeds split it, empty lines kept) and sets `loaded`. Run it on the owner of both.
  static tv::Routine Await(tv::Engine& engine, std::string path, std::vector<std::string>& lines, bool& loaded);
};

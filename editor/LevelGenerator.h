#pragma once
// The endless mode's random layout: fills a LevelLayout from the run counter (the terminals
// hacked so far), harder as it grows. Pure: the random source comes in, so a seed replays a level.
#include <optional>
#include <string>
#include <vector>

#include "editor/LevelLayout.h"
#include "engine/core/Random.h"

class LevelGenerator {
 public:
  struct Counts {
    int terminals = 0, robots = 0, drones = 0, turrets = 0;  // drones after the even correction
    int dronesDrawn = 0;                                     // before it (what the log shows)
  };
  struct Report {
    Counts counts;
    size_t freeAtObstacles = 0;  // free cells left when the obstacles are drawn
    int obstacleDraws = 0;
  };

  // The candidate list: every cell except the six on each side of the entry and exit.
  static std::vector<tv::Vec3> FreeCells();
  static bool ZoneCell(int cellIndex);
  static Counts DrawCounts(int b, tv::Random& rng);
  // Removes every position closer than 3 to list[i] (list[i] and its eight neighbours).
  static void RemovePerimeter(std::vector<tv::Vec3>& list, int i);
  // A uniform index of the list; -1 when it is empty.
  static int RandomIndex(const std::vector<tv::Vec3>& list, tv::Random& rng);
  // The block a terminal at t gets on its exit side; none before the exit zone's rows.
  static std::optional<tv::Vec3> TerminalBlock(const tv::Vec3& t);
  // The counter text as a difficulty: a whole number of 0 or more, else 0 and a reason in `why`.
  static int ReadCounter(const std::string& text, std::string& why);

  // Replaces `out` with a new layout for counter b.
  static Report Generate(int b, tv::Random& rng, LevelLayout& out);
};

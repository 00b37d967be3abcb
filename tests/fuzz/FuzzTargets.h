#pragma once
// Fuzz targets: each feeds one input of bytes to a reader of outside content. libFuzzer runs them
// (fuzz_<name>, built with clang in the sanitizer build); the suite replays each target's seeds
// and a fixed set of mutations of them, so a crash found once stays found.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv::fuzz {

struct Target {
  const char* name;
  void (*run)(const uint8_t* data, size_t size);
  // Seed files and folders, relative to the source tree (the game's own assets first).
  std::vector<std::string> seeds;
};

const std::vector<Target>& targets();
const Target* find(const std::string& name);
// The seed inputs of a target, read from its files and folders.
std::vector<std::string> seedInputs(const Target& t);
// What is wrong with the level reader's answer to a text: a list over the cell count, a number
// that is not finite, facings that do not match the turrets, or a written text that does not
// read back to the same bytes. Empty when nothing is.
std::string levelTextFault(const std::string& text);
// Deterministic mutations (flips, cuts, repeats, splices) of the seeds, for the suite's replay.
std::vector<std::string> mutations(const std::vector<std::string>& seeds, int count, uint64_t seed);

}  // namespace tv::fuzz

#pragma once
// Where tests put what they write: one folder under the build folder, never /tmp or the home
// folder. Fixtures are read from tests/fixtures/ and never written.
#include <string>

namespace tv::test {

// The build folder's "test-out" folder, made on first use.
const std::string& outDir();
// A file in outDir() (screenshots, stores a test reopens).
std::string outPath(const std::string& name);
// A fresh, empty folder in outDir(), named for the caller and this process (tests run in
// parallel processes).
std::string scratchDir(const std::string& name);

}  // namespace tv::test

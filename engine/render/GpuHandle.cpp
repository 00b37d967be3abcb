#include "engine/render/GpuHandle.h"

#include <unordered_map>

namespace tv {

namespace {
// Backends alive in this process. Tests make and drop several, one after the other.
struct ContextTable {
  uint64_t next = 1;
  std::unordered_map<uint64_t, std::function<void(const GpuHandle&)>> releasers;
};
ContextTable& table() {
  static ContextTable t;
  return t;
}
}  // namespace

void GpuHandle::release() {
  if (context == 0) return;
  auto& t = table();
  auto it = t.releasers.find(context);
  if (it != t.releasers.end() && it->second) it->second(*this);
  context = 0;
  kind = 0;
  for (auto& id : ids) id = 0;
  version = 0;
  size = 0;
}

namespace gpu {
uint64_t registerContext(std::function<void(const GpuHandle&)> releaser) {
  auto& t = table();
  uint64_t id = t.next++;
  t.releasers[id] = std::move(releaser);
  return id;
}
void unregisterContext(uint64_t id) { table().releasers.erase(id); }
}  // namespace gpu

}  // namespace tv

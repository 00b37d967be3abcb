#pragma once
// What a drawing backend keeps on a resource it uploaded (a texture, a mesh, a render target).
// The data side never touches these; the backend that filled them frees them, also when the
// resource dies after the backend is gone (then there is nothing left to free).
#include <cstdint>
#include <functional>

namespace tv {

struct GpuHandle {
  uint64_t context = 0;  // id of the backend that made the objects; 0 = none
  uint32_t kind = 0;     // what the ids are, in the backend's own numbering
  uint32_t ids[4] = {0, 0, 0, 0};
  uint64_t version = 0;  // data version last uploaded
  uint64_t size = 0;     // backend bookkeeping (buffer sizes and the like)

  GpuHandle() = default;
  // Copies of a resource start without GPU objects of their own.
  GpuHandle(const GpuHandle&) {}
  GpuHandle& operator=(const GpuHandle&) { return *this; }
  ~GpuHandle() { release(); }

  bool validFor(uint64_t ctx) const { return context == ctx && ctx != 0; }
  void release();
};

namespace gpu {
// A backend announces itself with the function that frees a handle's objects later (on its
// own thread, at a safe point of its frame). Returns the context id for the handles it fills.
uint64_t registerContext(std::function<void(const GpuHandle&)> releaser);
void unregisterContext(uint64_t id);
}  // namespace gpu

}  // namespace tv

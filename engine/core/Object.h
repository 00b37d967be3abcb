#pragma once
// Base of everything the world owns, and the handles that go null when their target dies.
#include <memory>
#include <vector>

namespace tv {

// Asks the memory for the line at p ahead of its use: a hint only, harmless for any address (a
// prefetch never faults). GCC drops a bare prefetch whose address it has just read from an
// object's fields; the empty asm that takes the address keeps it.
inline void prefetch(const void* p) {
  asm volatile("" : : "r"(p));
  __builtin_prefetch(p);
}

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  bool isAlive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 protected:
  void markDead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

// A handle to an object of the world. Tests false, and gives null, once the target is destroyed
// (a deferred destroy takes effect at the end of the frame, as the object does).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.get()->lifeToken() : nullptr) {}

  T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // Its target and the token that says it lives, asked for ahead of a get() (see tv::prefetch).
  void prefetch() const {
    tv::prefetch(ptr_);
    tv::prefetch(life_.get());
  }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

// The live entries of a list collected earlier, walked in place (nothing is copied); dead ones are
// skipped. The list must not grow or shrink while it is walked.
template <class T>
class LiveRefs {
 public:
  explicit LiveRefs(const std::vector<Ref<T>>& list) : b_(list.data()), e_(list.data() + list.size()) {}
  class iterator {
   public:
    iterator(const Ref<T>* p, const Ref<T>* e) : p_(p), e_(e) { skip(); }
    T* operator*() const { return p_->get(); }
    iterator& operator++() {
      ++p_;
      skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return p_ != o.p_; }

   private:
    void skip() {
      while (p_ != e_ && !p_->get()) ++p_;
    }
    const Ref<T>* p_;
    const Ref<T>* e_;
  };
  iterator begin() const { return {b_, e_}; }
  iterator end() const { return {e_, e_}; }
  bool empty() const { return !(begin() != end()); }

 private:
  const Ref<T>* b_;
  const Ref<T>* e_;
};
template <class T>
LiveRefs<T> live(const std::vector<Ref<T>>& list) {
  return LiveRefs<T>(list);
}

// Live entries of a list collected earlier, copied; dead ones are skipped.
template <class T>
std::vector<T*> alive(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (const auto& r : list)
    if (T* p = r.get()) out.push_back(p);
  return out;
}

}  // namespace tv

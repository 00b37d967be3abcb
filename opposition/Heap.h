#pragma once
// A binary heap in one array for the grid path finder's open set: the top-ranked item in slot 0,
// the children of slot i at 2i + 1 and 2i + 2, and every item keeps its own slot so that
// Contains and re-sorting cost no search. T is a pointer to an item with `heapIndex` and a
// `CompareTo` that is positive when the item ranks above the other.
#include <utility>
#include <vector>

template <class T>
class Heap {
 public:
  Heap() = default;
  explicit Heap(int maxHeapSize) { Reset(maxHeapSize); }

  // Empty, with room for maxHeapSize items; the storage is kept from one search to the next.
  void Reset(int maxHeapSize) {
    items_.resize(static_cast<size_t>(maxHeapSize > 0 ? maxHeapSize : 0));
    currentItemCount_ = 0;
  }

  int Count() const { return currentItemCount_; }

  // Places the item in the next free slot and sorts it up. A full heap takes nothing.
  bool Add(T item) {
    if (currentItemCount_ >= static_cast<int>(items_.size())) return false;
    item->heapIndex = currentItemCount_;
    items_[static_cast<size_t>(currentItemCount_)] = item;
    sortUp(item);
    ++currentItemCount_;
    return true;
  }

  T RemoveFirst() {
    if (currentItemCount_ == 0) return nullptr;
    T first = items_[0];
    --currentItemCount_;
    items_[0] = items_[static_cast<size_t>(currentItemCount_)];
    items_[0]->heapIndex = 0;
    sortDown(items_[0]);
    return first;
  }

  // Its cost dropped: it can only climb.
  void UpdateItem(T item) { sortUp(item); }

  bool Contains(T item) const {
    int i = item->heapIndex;
    return i >= 0 && i < currentItemCount_ && items_[static_cast<size_t>(i)] == item;
  }

 private:
  void sortDown(T item) {
    for (;;) {
      int left = item->heapIndex * 2 + 1, right = item->heapIndex * 2 + 2;
      if (left >= currentItemCount_) return;
      int swapIndex = left;
      if (right < currentItemCount_ &&
          items_[static_cast<size_t>(left)]->CompareTo(*items_[static_cast<size_t>(right)]) < 0)
        swapIndex = right;
      if (item->CompareTo(*items_[static_cast<size_t>(swapIndex)]) >= 0) return;
      swap(item, items_[static_cast<size_t>(swapIndex)]);
    }
  }

  void sortUp(T item) {
    while (item->heapIndex > 0) {
      T parent = items_[static_cast<size_t>((item->heapIndex - 1) / 2)];
      if (item->CompareTo(*parent) <= 0) return;
      swap(item, parent);
    }
  }

  void swap(T a, T b) {
    std::swap(items_[static_cast<size_t>(a->heapIndex)], items_[static_cast<size_t>(b->heapIndex)]);
    std::swap(a->heapIndex, b->heapIndex);
  }

  std::vector<T> items_;
  int currentItemCount_ = 0;
};

// A growing array of plain values kept with realloc. A large answer grows by doublings; realloc
// moves a large array by remapping its pages where std::vector copies every byte into fresh
// pages, which the system must first hand out one by one.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace sqldrivers {

template <class T>
class GrowingArray {
  static_assert(std::is_trivially_copyable_v<T>, "the values are moved as bytes");

 public:
  GrowingArray() = default;
  GrowingArray(GrowingArray&& other) noexcept { swap(other); }
  GrowingArray& operator=(GrowingArray&& other) noexcept {
    GrowingArray gone(std::move(other));
    swap(gone);
    return *this;
  }
  GrowingArray(const GrowingArray&) = delete;
  GrowingArray& operator=(const GrowingArray&) = delete;
  ~GrowingArray() { std::free(values_); }

  void append(const T* values, size_t count) {
    if (count == 0) return;
    if (size_ + count > capacity_) grow(size_ + count);
    std::memcpy(values_ + size_, values, count * sizeof(T));
    size_ += count;
  }
  void push_back(const T& value) { append(&value, 1); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T* data() const { return values_; }
  const T& operator[](size_t index) const { return values_[index]; }

 private:
  void swap(GrowingArray& other) noexcept {
    std::swap(values_, other.values_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }
  // At least doubles, from one page's worth on; memory running out fails as std::vector does.
  void grow(size_t needed) {
    size_t capacity = std::max({needed, capacity_ * 2, 4096 / sizeof(T)});
    void* moved = std::realloc(values_, capacity * sizeof(T));
    if (moved == nullptr) throw std::bad_alloc();
    values_ = static_cast<T*>(moved);
    capacity_ = capacity;
  }

  T* values_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace sqldrivers

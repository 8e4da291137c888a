#pragma once
// Bytes that are not cleared when they are sized, for a file read or a text
// written over their whole length: std::string's resize writes zeros first
// (it has no other way before C++23), and for a record of some tens of
// kilobytes that clearing was a good part of each save and of each load.
//
//   platform::ByteBuffer bytes;
//   bytes.resize(size);              // the new bytes are unset
//   std::memcpy(bytes.data(), from, size);
//   Use(bytes.view());
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace platform {

class ByteBuffer {
 public:
  ByteBuffer() = default;

  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {bytes_.get(), size_}; }

  // Sizes to `n` bytes, keeping the first ones; bytes added are unset until
  // written. Growing past the room at least doubles it.
  void resize(std::size_t n) {
    if (n > capacity_) Reserve(std::max(n, capacity_ * 2));
    size_ = n;
  }
  void append(const char* from, std::size_t n) {
    if (n == 0) return;
    const std::size_t at = size_;
    resize(size_ + n);
    std::memcpy(bytes_.get() + at, from, n);
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void push_back(char c) { append(&c, 1); }

 private:
  void Reserve(std::size_t capacity) {
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(bigger.get(), bytes_.get(), size_);
    bytes_ = std::move(bigger);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace platform

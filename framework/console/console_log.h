#pragma once
// The console's two lists. Lines come in from any thread into a bounded
// queue under its own lock; the main thread takes one at a time out of it
// (under the lock) and adds it to the display list (outside the lock, so a
// writer never waits on the display). Both lists are bounded: the oldest
// lines go first, and how many went is told in the list itself.
#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/math/color.h"
#include "platform/scene/handle.h"
#include "platform/ui/text.h"

namespace tessaro {

struct LogText {
  int repeated = 1;
  platform::Color color = platform::Color::White();
  std::string text;
  float top = 0;     // from the top of the content: zero or negative
  float height = 0;
  platform::Ref<platform::ui::Text> visual;

  // "(5) text" once repeated.
  std::string DisplayText() const { return repeated < 2 ? text : "(" + std::to_string(repeated) + ") " + text; }
};

class ConsoleQueue {
 public:
  using Line = std::pair<std::string, platform::Color>;
  explicit ConsoleQueue(std::size_t capacity) : capacity_(capacity) {}

  // Any thread. A full queue drops its oldest line.
  void Push(std::string text, platform::Color color);
  // The next line; after drops, first a line telling how many were dropped.
  std::optional<Line> Pop();
  std::size_t size() const;
  std::size_t dropped() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<Line> lines_;
  std::size_t capacity_;
  std::size_t dropped_ = 0;
};

// The display list: collapses repeats, splits long texts, keeps at most
// `capacity` lines (the oldest removed, counted on the first line).
class ConsoleLines {
 public:
  using Measure = std::function<float(const std::string&)>;
  explicit ConsoleLines(std::size_t capacity) : capacity_(capacity) {}

  // Adds a line (or raises the last one's count); `measure` gives a text's height.
  void Add(const std::string& text, platform::Color color, std::size_t maxTextLength, const Measure& measure);
  std::deque<LogText>& lines() { return lines_; }
  const std::deque<LogText>& lines() const { return lines_; }
  // Sum of the heights, with each line's top set below the ones above it.
  float Layout();
  std::size_t removed() const { return removed_; }
  void Clear();
  // Every line's display text followed by "\n".
  std::string Text() const;

 private:
  void AddOne(const std::string& text, platform::Color color, const Measure& measure);
  std::deque<LogText> lines_;
  std::size_t capacity_;
  std::size_t removed_ = 0;
};

}  // namespace tessaro

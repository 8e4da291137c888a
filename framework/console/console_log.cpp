/*
 * Carries log text through two stages. Push and Pop hand raw lines over under a lock; ConsoleLines
 * has no lock, so its calls must stay on one thread. There Add cuts long text and AddOne merges
 * repeats, measures and trims, leaving heights for Layout to stack. A capacity of 0 differs
 * between them: the queue drops every line, the display list grows without limit.
 */
#include "framework/console/console_log.h"

#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace tessaro {

void ConsoleQueue::Push(std::string text, platform::Color color) {
  std::lock_guard lock(mutex_);
  if (capacity_ == 0) {
    ++dropped_;
    return;
  }
  while (lines_.size() >= capacity_) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.emplace_back(std::move(text), color);
}

std::optional<ConsoleQueue::Line> ConsoleQueue::Pop() {
  std::lock_guard lock(mutex_);
  // The notice goes ahead of the queued lines because what was dropped is older than they are.
  // Resetting the count lets the next call return a real line.
  if (dropped_ > 0) {
    Line note{"(" + std::to_string(dropped_) + " older lines dropped)", platform::Color{1, 0.92f, 0.016f, 1}};
    dropped_ = 0;
    return note;
  }
  if (lines_.empty()) return std::nullopt;
  Line line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

std::size_t ConsoleQueue::size() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

std::size_t ConsoleQueue::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void ConsoleQueue::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  dropped_ = 0;
}

void ConsoleLines::Add(const std::string& text, platform::Color color, std::size_t maxTextLength,
                       const Measure& measure) {
  // A long text becomes lines of at most maxTextLength bytes, the remainder
  // first, so the last line ends where the text ends. Cuts fall on whole
  // UTF-8 sequences.
  if (maxTextLength > 0 && text.size() > maxTextLength) {
    // With a limit of 4, 10 ASCII bytes are cut at 6: the first 6 recurse into pieces of 2 and 4,
    // then the last 4 follow. Moving the cut forward only shortens the tail, so it stays within
    // the limit.
    std::size_t cut = text.size() - maxTextLength;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    Add(text.substr(0, cut), color, maxTextLength, measure);
    AddOne(text.substr(cut), color, measure);
    return;
  }
  AddOne(text, color, measure);
}

void ConsoleLines::AddOne(const std::string& text, platform::Color color, const Measure& measure) {
  // Only the text is compared, so a repeat in another colour keeps the first one's colour.
  if (!lines_.empty() && lines_.back().text == text) {
    LogText& last = lines_.back();
    ++last.repeated;
    if (auto* v = last.visual.get()) {
      v->SetText(last.DisplayText());
      last.height = measure ? measure(last.DisplayText()) : last.height;
    }
    return;
  }
  LogText line;
  line.color = color;
  line.text = text;
  line.height = measure ? measure(text) : 0;
  lines_.push_back(std::move(line));
  while (capacity_ > 0 && lines_.size() > capacity_) {
    // Popping the entry alone would leave its text object in the scene.
    if (auto* v = lines_.front().visual.get()) v->world().Destroy(&v->object());
    lines_.pop_front();
    ++removed_;
  }
}

float ConsoleLines::Layout() {
  float sum = 0;
  for (LogText& l : lines_) {
    // Heights 20, 30 and 20 give tops 0, -20 and -50 and a sum of 70.
    l.top = -sum;
    sum += l.height;
  }
  return sum;
}

void ConsoleLines::Clear() {
  for (LogText& l : lines_)
    if (auto* v = l.visual.get()) v->world().Destroy(&v->object());
  lines_.clear();
}

std::string ConsoleLines::Text() const {
  std::string out;
  if (removed_ > 0) out += "(" + std::to_string(removed_) + " earlier lines removed)\n";
  for (const LogText& l : lines_) out += l.DisplayText() + "\n";
  return out;
}

}  // namespace tessaro

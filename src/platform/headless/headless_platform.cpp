// The headless backend: queued input served poll by poll under a virtual
// clock, counted beeps, captured printer bytes.
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vtr {

void HeadlessPlatform::queueKey(std::string key) {
  queue_.push_back(Event{Kind::Key, kPollsBeforeKey, std::move(key), {}, 0, 0, 0});
}

void HeadlessPlatform::queueKeys(std::string_view chars) {
  for (char ch : chars) queueKey(std::string(1, ch));
}

void HeadlessPlatform::queueFunctionKey(int n) {
  queue_.push_back(Event{Kind::FunctionKey, kPollsBeforeKey, {}, {}, n, 0, 0});
}

// A repeat is one event served `count` times (so a large count costs no
// memory); only the first copy waits for the empty polls of a typed key.
void HeadlessPlatform::queueRepeat(std::string key, int count) {
  if (count > 0) queue_.push_back(Event{Kind::Key, kPollsBeforeKey, std::move(key), {}, 0, 0, 0, count});
}

void HeadlessPlatform::queueFunctionKeyRepeat(int n, int count) {
  if (count > 0) queue_.push_back(Event{Kind::FunctionKey, kPollsBeforeKey, {}, {}, n, 0, 0, count});
}

void HeadlessPlatform::queueIdle(int polls) {
  if (polls > 0) queue_.push_back(Event{Kind::Idle, polls, {}, {}, 0, 0, 0});
}

void HeadlessPlatform::queueMouse(int dx, int dy, int buttons) {
  queue_.push_back(
      Event{Kind::Mouse, 0, {}, {}, std::clamp(dx, -32768, 32767), std::clamp(dy, -32768, 32767), buttons});
}

void HeadlessPlatform::queueSnapshot(std::string kind, std::string file) {
  queue_.push_back(Event{Kind::Snapshot, 0, std::move(kind), std::move(file), 0, 0, 0});
}

bool HeadlessPlatform::passOwedEmptyPoll() {
  if (!headStarted_) {
    pendingEmpty_ = queue_.front().emptyPollsBefore;
    headStarted_ = true;
  }
  if (pendingEmpty_ <= 0) return false;
  --pendingEmpty_;
  clock_ += kSecondsPerPoll;
  return true;
}

std::string HeadlessPlatform::pollKey() {
  ++polls_;
  for (;;) {
    if (queue_.empty()) throw ScriptEnded();
    if (passOwedEmptyPoll()) return "";
    Event& head = queue_.front();
    if (head.copies > 1) {
      // Further copies of a repeated key follow back to back.
      --head.copies;
      head.emptyPollsBefore = 0;
      headStarted_ = false;
      if (head.kind == Kind::Key) return head.text;
      markFunctionKey(head.a);
      clock_ += kSecondsPerPoll;
      return "";
    }
    Event ev = std::move(head);
    queue_.pop_front();
    headStarted_ = false;
    switch (ev.kind) {
      case Kind::Key:
        return ev.text;
      case Kind::FunctionKey:
        // The press only marks the key; this poll finds nothing in the buffer.
        markFunctionKey(ev.a);
        clock_ += kSecondsPerPoll;
        return "";
      case Kind::Idle:
        continue;  // its empty polls have been served
      case Kind::Mouse:
        mouseDx_ = std::clamp(mouseDx_ + ev.a, -32768, 32767);
        mouseDy_ = std::clamp(mouseDy_ + ev.b, -32768, 32767);
        buttons_ = ev.c;
        continue;
      case Kind::Snapshot:
        if (onSnapshot) onSnapshot(ev.text, ev.file);
        continue;
    }
  }
}

void HeadlessPlatform::pauseUntilInput(int seconds) {
  if (functionKeyMarks() != 0) return;
  const long allowed = seconds > 0 ? std::lround(seconds / kSecondsPerPoll) : 0;
  long left = allowed;
  while (left > 0 && !queue_.empty()) {
    if (passOwedEmptyPoll()) {
      --left;
      continue;
    }
    Event& head = queue_.front();
    if (head.kind == Kind::Key) return;  // it has arrived and waits to be read
    if (head.kind == Kind::FunctionKey) {
      // The press arrives now: it marks its key, as it would on a keyboard.
      markFunctionKey(head.a);
      if (head.copies > 1) {
        --head.copies;
        head.emptyPollsBefore = 0;
      } else {
        queue_.pop_front();
      }
      headStarted_ = false;
      return;
    }
    if (head.kind != Kind::Idle) break;
    queue_.pop_front();  // its empty polls have passed
    headStarted_ = false;
  }
  clock_ += static_cast<double>(left) * kSecondsPerPoll;
}

std::string HeadlessPlatform::waitKey() {
  for (;;) {
    std::string k = pollKey();
    if (!k.empty()) return k;
  }
}

MouseMotion HeadlessPlatform::readMouseMotion() {
  MouseMotion m{mouseDx_, mouseDy_};
  mouseDx_ = 0;
  mouseDy_ = 0;
  return m;
}

PrinterJob HeadlessPlatform::startPrinterJob(std::string bytes, const PrinterRoute& route) {
  ++printerJobs_;
  printer_ += bytes;
  if (!deliverJobs_) return PrinterJob::finishedWith({});
  return PrinterJob(route, std::move(bytes));
}

bool HeadlessPlatform::takeCloseRequest() { return std::exchange(closeRequested_, false); }

}  // namespace vtr

// SettingText: a text setting of the host that one thread replaces while
// others read it (the download workers write log lines under the log file's
// name, the timer looks into the debug folder, host threads ask permissions
// with the printer base name).
#pragma once

#include <mutex>

#include "platform/Text.h"

class SettingText {
 public:
  SettingText() = default;
  SettingText(const SettingText&) = delete;
  SettingText& operator=(const SettingText&) = delete;

  // A copy of the whole value as it stands: the old value or the new one of a
  // Set that runs at the same time, never a mix of both, and never memory that
  // a Set frees afterwards.  An operation that uses the value more than once
  // and needs the same value each time takes one copy and keeps to it.  Any
  // thread, at any time after load.  Costs an uncontended lock and the copy
  // (no allocation for texts of up to seven characters).
  Text Get() const;

  // Replaces the value; a Get that overlaps it sees the old value or value.
  // The old value is freed after the lock is released, so readers never wait
  // for a free.
  void Set(Text value);

 private:
  mutable std::mutex lock_;
  Text value_;
};

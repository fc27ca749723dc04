#include "runtime/SettingText.h"

#include <utility>

Text SettingText::Get() const {
  std::lock_guard<std::mutex> guard(lock_);
  return value_;
}

void SettingText::Set(Text value) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    value_.swap(value);
  }
  // value now holds the old text, freed here outside the lock.
}

// A process locale whose decimal separator is ",", for the tests that show
// that numbers and date-times do not depend on the locale.
#pragma once

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

// While it lives, the C and C++ global locales are the first of a few
// German locales that the machine has; Active() tells whether one was found.
class ScopedCommaLocale {
 public:
  ScopedCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      try {
        std::locale::global(std::locale(name));
      } catch (const std::runtime_error&) {
        continue;
      }
      if (std::string(std::localeconv()->decimal_point) == ",") {
        active_ = true;
        return;
      }
    }
    std::locale::global(previous_);
  }
  ~ScopedCommaLocale() {
    std::locale::global(previous_);
    std::setlocale(LC_ALL, previousC_.c_str());
  }
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

  bool Active() const { return active_; }
  // The message of a test skipped because Active() is false.
  static constexpr char kMissing[] = "no locale with \",\" as decimal separator (de_DE.UTF-8) on this machine";

 private:
  std::locale previous_{};
  std::string previousC_ = std::setlocale(LC_ALL, nullptr);
  bool active_ = false;
};

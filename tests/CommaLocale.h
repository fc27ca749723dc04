// A process locale whose decimal separator is ",", for the tests that show
// that numbers and date-times do not depend on the locale.
#pragma once

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <stdexcept>
#include <string>

#include "TempFolders.h"

// While it lives, the C and C++ global locales are a German locale.  When
// the machine has none installed, one is compiled with localedef into a
// temporary folder named by LOCPATH; Active() tells whether either worked.
// The C++ run time on Windows knows only the "C" locale, so there the C
// locale alone is German, as the system's own number formatting is.
class ScopedCommaLocale {
 public:
  ScopedCommaLocale() {
    if (TryGerman()) return;
#if !defined(_WIN32)
    char folder[] = "/tmp/tolvane-locale-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    compiled_ = folder;
    const std::string command = "localedef -i de_DE -f UTF-8 " + compiled_ + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
      setenv("LOCPATH", compiled_.c_str(), 1);
      TryGerman();
    }
#endif
  }
  ~ScopedCommaLocale() {
    std::locale::global(previous_);
    std::setlocale(LC_ALL, previousC_.c_str());
    if (!compiled_.empty()) {
#if !defined(_WIN32)
      unsetenv("LOCPATH");
#endif
      std::error_code ignored;
      std::filesystem::remove_all(compiled_, ignored);
    }
  }
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

  bool Active() const { return active_; }
  // The message of a test skipped because Active() is false.
  static constexpr char kMissing[] = "no locale with \",\" as decimal separator (de_DE.UTF-8) on this machine";

 private:
  bool TryGerman() {
#if defined(_WIN32)
    for (const char* name : {"German_Germany.1252", "de-DE", "German"}) {
      if (std::setlocale(LC_ALL, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",") {
        active_ = true;
        return true;
      }
    }
    std::setlocale(LC_ALL, previousC_.c_str());
    return false;
#endif
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      try {
        std::locale::global(std::locale(name));
      } catch (const std::runtime_error&) {
        continue;
      }
      if (std::string(std::localeconv()->decimal_point) == ",") {
        active_ = true;
        return true;
      }
    }
    std::locale::global(previous_);
    return false;
  }

  std::locale previous_{};
  std::string compiled_;
  std::string previousC_ = std::setlocale(LC_ALL, nullptr);
  bool active_ = false;
};

// The run time's exception classes.
//
// Every failure inside the library is an exception.  These classes carry a
// UTF-16 message (what() gives it as UTF-8) and stand in for the run time's
// general exception and its conversion, range and input/output errors.
#pragma once

#include <exception>
#include <string>

#include "platform/Text.h"

namespace platform {

// The run time's root exception class: a message and nothing else.
class Exception : public std::exception {
 public:
  explicit Exception(Text message)
      : message_(std::move(message)), utf8_(TextToUtf8(message_)) {}
  const Text& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  Text message_;
  std::string utf8_;
};

// A text that could not be read as a number or a date-time.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A size or index outside its range.
class ERangeError : public Exception {
 public:
  using Exception::Exception;
};

// A file that could not be opened, written or closed.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace platform

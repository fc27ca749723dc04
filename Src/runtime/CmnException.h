// The library's exception and the guard of the exports.
#pragma once

#include "platform/ForcedUnwind.h"
#include "platform/Text.h"
#include "runtime/Tolvane.h"

// TObjCmnException with the message "CmnException:" + text.
TObjCmnException CmnException(const Text& text);

// The message of the exception being handled (call only inside a catch
// block): the UTF-16 message of the library's own exceptions, what() of any
// other std::exception.
Text CaughtMessage();

// Runs body inside the guard of an export: any failure leaves as
// TObjCmnException with errnoPrefix (such as u"ERRNO:20200714_091301,Msg:")
// followed by the caught message.  Nothing else happens on failure: what the
// body wrote stays written.
template <class Body>
auto Guarded(const char16_t* errnoPrefix, Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    platform::LetForcedUnwindPass();
    throw CmnException(errnoPrefix + CaughtMessage());
  }
}

// The same with a fixed failure text that carries no caught message.
template <class Body>
auto GuardedFixed(const char16_t* failureText, Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    platform::LetForcedUnwindPass();
    throw CmnException(failureText);
  }
}

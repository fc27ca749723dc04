// The message of the exception a call raises, for the unit tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "runtime/Tolvane.h"

// The UTF-16 message of the E that call raises; fails the test when it
// raises nothing or something else.
template <class E, class Call>
Text RaisedMessage(Call call) {
  try {
    call();
  } catch (const E& e) {
    return e.Message();
  } catch (...) {
    ADD_FAILURE() << "raised another exception";
    return {};
  }
  ADD_FAILURE() << "raised nothing";
  return {};
}

template <class Call>
Text CmnMessageOf(Call call) {
  return RaisedMessage<TObjCmnException>(call);
}

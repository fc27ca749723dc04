#include "runtime/CmnException.h"

#include "platform/Exceptions.h"
#include "platform/ForcedUnwind.h"

TObjCmnException CmnException(const Text& text) {
  Text message = u"CmnException:" + text;
  std::string utf8 = platform::TextToUtf8(message);
  return TObjCmnException(std::move(message), std::move(utf8));
}

Text CaughtMessage() {
  try {
    throw;
  } catch (const TObjCmnException& e) {
    return e.Message();
  } catch (const platform::Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return platform::Utf8ToText(e.what());
  } catch (...) {
    platform::LetForcedUnwindPass();
    return u"Unknown exception";
  }
}

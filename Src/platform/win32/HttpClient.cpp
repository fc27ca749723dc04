// The Windows build has no HTTP client yet: every client fails as a request
// does, so the firmware query reports the failure the way it reports any
// other.
#include "platform/HttpClient.h"

namespace platform {

namespace {

constexpr char16_t kUnavailable[] = u"HTTP requests are not available in the Windows build of the library";

}  // namespace

HttpClient::HttpClient() : handle_(nullptr) {}

HttpClient::~HttpClient() = default;

Text HttpClient::Get(const Text&) { throw EHttpError(kUnavailable); }

}  // namespace platform

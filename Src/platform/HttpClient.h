// The HTTP client: one GET at a time, over libcurl on POSIX.  The Windows
// build has no client yet: there every Get fails with EHttpError "HTTP
// requests are not available in the Windows build of the library".
//
// A client is made for a request and freed after it.  Its settings are plain
// members, read when Get runs; everything else keeps libcurl's defaults,
// except that libcurl never touches the process's signal handling, which
// belongs to the host and its other threads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace platform {

// A request that failed: no connection, the read time-out, an HTTP error
// status, an address libcurl refuses, or a client that could not be made.
// The message is libcurl's own.
class EHttpError : public Exception {
 public:
  using Exception::Exception;
};

class HttpClient {
 public:
  // Raises EHttpError when libcurl cannot be set up or gives no handle.
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Follow redirects, at most kMaxRedirects of them in one request.
  bool HandleRedirects = false;
  // No data for this long ends the request; rounded up to whole seconds.
  // 0 or less: no read time-out.  Connecting keeps libcurl's own time-out.
  int32_t ReadTimeoutMs = 0;
  // Sent as the request's Content-Type header when not empty.
  Text ContentType;
  // A reply body longer than this many bytes fails the request with
  // "The reply is longer than N bytes".  0: no limit.
  size_t MaxBodyBytes = 0;

  static constexpr long kMaxRedirects = 30;

  // One GET of url, handed to libcurl as UTF-8 without any encoding; only
  // http and https are spoken, redirects included.  Gives the reply body
  // decoded from UTF-8.  Raises EHttpError on any failure, an HTTP status of
  // 400 or above included; no body is given then.
  Text Get(const Text& url);

 private:
  void* handle_;  // the side's own handle of the client: libcurl's easy handle on POSIX
};

}  // namespace platform

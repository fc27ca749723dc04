// The HTTP client over WinHTTP.  WinHTTP is loaded by each client and
// released with it, rather than linked: a host that never asks the web
// service does not load it, and nothing of it is left to release when the
// library is unloaded.
#include "platform/HttpClient.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>

#include "platform/win32/Win32.h"

#include <winhttp.h>

namespace platform {

namespace {

// Wine's WinHTTP gives the socket's error, WSAETIMEDOUT, where WinHTTP
// gives ERROR_WINHTTP_TIMEOUT.
constexpr DWORD kSocketTimedOut = 10060;

// The library's wording of WinHTTP's failures, for a system that has no
// text of its own for them (Wine has none).
struct ErrorText {
  DWORD code;
  const char16_t* text;
};

constexpr ErrorText kErrorTexts[] = {
    {ERROR_WINHTTP_TIMEOUT, u"The operation timed out"},
    {kSocketTimedOut, u"The operation timed out"},
    {ERROR_WINHTTP_INVALID_URL, u"The URL is invalid"},
    {ERROR_WINHTTP_UNRECOGNIZED_SCHEME, u"The URL does not use a recognized protocol"},
    {ERROR_WINHTTP_NAME_NOT_RESOLVED, u"The server name or address could not be resolved"},
    {ERROR_WINHTTP_CANNOT_CONNECT, u"A connection with the server could not be established"},
    {ERROR_WINHTTP_CONNECTION_ERROR, u"The connection with the server was reset"},
    {ERROR_WINHTTP_INVALID_SERVER_RESPONSE, u"The server returned an invalid or unrecognized response"},
    {ERROR_WINHTTP_REDIRECT_FAILED,
     u"The redirection failed because either the scheme changed or all attempts made to redirect failed"},
    {ERROR_WINHTTP_SECURE_FAILURE, u"A security error occurred"},
    {ERROR_WINHTTP_OPERATION_CANCELLED, u"The operation was canceled"},
    {ERROR_WINHTTP_HEADER_NOT_FOUND, u"The requested header could not be located"},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory"},
};

// WinHTTP as one client uses it: the module, its functions and the session.
class Session {
 public:
  Session() {
    module_ = LoadLibraryW(L"winhttp.dll");
    if (module_ == nullptr) throw EHttpError(u"WinHTTP cannot be loaded: " + win32::SystemErrorText(GetLastError()));
    try {
      Resolve(open, "WinHttpOpen");
      Resolve(closeHandle, "WinHttpCloseHandle");
      Resolve(crackUrl, "WinHttpCrackUrl");
      Resolve(connect, "WinHttpConnect");
      Resolve(openRequest, "WinHttpOpenRequest");
      Resolve(setOption, "WinHttpSetOption");
      Resolve(setTimeouts, "WinHttpSetTimeouts");
      Resolve(sendRequest, "WinHttpSendRequest");
      Resolve(receiveResponse, "WinHttpReceiveResponse");
      Resolve(queryHeaders, "WinHttpQueryHeaders");
      Resolve(readData, "WinHttpReadData");
      // No agent name: no User-Agent header, as libcurl sends none.
      session = open(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
      if (session == nullptr) throw EHttpError(ErrorTextOf(GetLastError()));
    } catch (...) {
      FreeLibrary(module_);
      throw;
    }
  }
  ~Session() {
    closeHandle(session);
    FreeLibrary(module_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The system's text for a failure of WinHTTP: WinHTTP's own first, then
  // the system's, then the library's wording, then the code itself.
  Text ErrorTextOf(DWORD code) const {
    if (auto text = MessageText(module_, code)) return *text;
    if (auto text = MessageText(nullptr, code)) return *text;
    for (const ErrorText& known : kErrorTexts) {
      if (known.code == code) return known.text;
    }
    return u"WinHTTP error " + IntToText(code);
  }

  decltype(&WinHttpOpen) open = nullptr;
  decltype(&WinHttpCloseHandle) closeHandle = nullptr;
  decltype(&WinHttpCrackUrl) crackUrl = nullptr;
  decltype(&WinHttpConnect) connect = nullptr;
  decltype(&WinHttpOpenRequest) openRequest = nullptr;
  decltype(&WinHttpSetOption) setOption = nullptr;
  decltype(&WinHttpSetTimeouts) setTimeouts = nullptr;
  decltype(&WinHttpSendRequest) sendRequest = nullptr;
  decltype(&WinHttpReceiveResponse) receiveResponse = nullptr;
  decltype(&WinHttpQueryHeaders) queryHeaders = nullptr;
  decltype(&WinHttpReadData) readData = nullptr;
  HINTERNET session = nullptr;

 private:
  template <class Fn>
  void Resolve(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    if (fn == nullptr) throw EHttpError(u"WinHTTP lacks " + AsciiToText(name));
  }

  // The message table's text for code, from module (the system's when
  // nullptr), without its closing full stop and line break, as libcurl's
  // messages read; nothing when it has none.
  static std::optional<Text> MessageText(HMODULE module, DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD source = module != nullptr ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | source, module, code, 0,
                       reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) return std::nullopt;
    Text text = win32::FromWide(buffer, length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ' ||
                             text.back() == u'.')) {
      text.pop_back();
    }
    return text;
  }

  HMODULE module_ = nullptr;
};

// A WinHTTP handle, closed with its owner: also when the owner's
// constructor fails after it was opened.
class Handle {
 public:
  explicit Handle(const Session& session) : session_(session) {}
  ~Handle() {
    if (handle_ != nullptr) session_.closeHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  void Take(HINTERNET handle) { handle_ = handle; }
  HINTERNET Get() const { return handle_; }

 private:
  const Session& session_;
  HINTERNET handle_ = nullptr;
};

[[noreturn]] void Fail(const Session& session, DWORD code) { throw EHttpError(session.ErrorTextOf(code)); }

[[noreturn]] void FailLast(const Session& session) { Fail(session, GetLastError()); }

// The address as WinHTTP is to see it: without its fragment, and refused
// with a blank or a control character in it, as libcurl refuses it.
std::wstring RequestAddress(const Session& session, const Text& url) {
  const Text address = url.substr(0, url.find(u'#'));
  for (const char16_t c : address) {
    if (c <= u' ' || c == u'\x7F') Fail(session, ERROR_WINHTTP_INVALID_URL);
  }
  return std::wstring(win32::Wide(address), address.size());
}

// The length of the scheme and its colon at the start of an address, 0 when
// it has none.
size_t SchemeLength(const std::wstring& address) {
  const size_t colon = address.find(L':');
  if (colon == std::wstring::npos || colon == 0 || !iswalpha(address[0])) return 0;
  for (size_t i = 1; i < colon; ++i) {
    if (!iswalnum(address[i]) && address[i] != L'+' && address[i] != L'-' && address[i] != L'.') return 0;
  }
  return colon + 1;
}

// Where a redirect's Location leads from the address that gave it: an
// address of its own, one without scheme, an absolute path, a query, or a
// path relative to the last folder of the address.
std::wstring Resolve(const std::wstring& from, const std::wstring& location) {
  if (SchemeLength(location) > 0) return location;
  const size_t scheme = SchemeLength(from);
  if (location.rfind(L"//", 0) == 0) return from.substr(0, scheme) + location;
  const size_t pathAt = std::min(from.find_first_of(L"/?", scheme + 2), from.size());
  const std::wstring origin = from.substr(0, pathAt);
  const std::wstring target = from.substr(pathAt);
  if (location.empty()) return from;
  if (location[0] == L'/') return origin + location;
  const std::wstring path = target.substr(0, target.find(L'?'));
  if (location[0] == L'?') return origin + path + location;
  const size_t folder = path.rfind(L'/');
  return origin + (folder == std::wstring::npos ? L"/" : path.substr(0, folder + 1)) + location;
}

bool IsRedirect(DWORD status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

void SetNumber(const Session& session, HINTERNET handle, DWORD option, DWORD value) {
  if (!session.setOption(handle, option, &value, sizeof value)) FailLast(session);
}

// One GET of one address, up to the reply's head.
class Exchange {
 public:
  Exchange(const Session& session, const std::wstring& address, int32_t readTimeoutMs, const Text& contentType)
      : session_(session), connection_(session), request_(session) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!session.crackUrl(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) FailLast(session);
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
      Fail(session, ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring object = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                          std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty()) object = L"/";

    connection_.Take(session.connect(session.session, host.c_str(), parts.nPort, 0));
    if (connection_.Get() == nullptr) FailLast(session);
    // The address goes out as it is, as libcurl sends it; only the
    // characters beyond ASCII WinHTTP always sends percent-encoded.
    const DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY |
                        (parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    request_.Take(session.openRequest(connection_.Get(), L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    const HINTERNET request = request_.Get();
    if (request == nullptr) FailLast(session);

    // Redirects are followed by HttpClient::Get, which keeps them to http
    // and https; WinHTTP would follow some others.
    SetNumber(session, request, WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_NEVER);
    // Resolving, connecting and sending keep WinHTTP's defaults; the read
    // time-out covers waiting for the head and for each part of the body.
    const int receive = readTimeoutMs > 0 ? readTimeoutMs : -1;
    if (!session.setTimeouts(request, 0, 60000, 30000, receive)) FailLast(session);
    SetNumber(session, request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(receive));

    std::wstring headers;
    if (!contentType.empty()) headers = L"Content-Type: " + std::wstring(win32::Wide(contentType)) + L"\r\n";
    if (!session.sendRequest(request, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                             static_cast<DWORD>(headers.size()), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !session.receiveResponse(request, nullptr)) {
      FailLast(session);
    }
    DWORD bytes = sizeof status_;
    if (!session.queryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                              WINHTTP_HEADER_NAME_BY_INDEX, &status_, &bytes, WINHTTP_NO_HEADER_INDEX)) {
      FailLast(session);
    }
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  DWORD Status() const { return status_; }

  // A text header of the reply, empty when it has none.
  std::wstring Header(DWORD which) const {
    DWORD bytes = 0;
    session_.queryHeaders(request_.Get(), which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                          &bytes, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) return {};
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (!session_.queryHeaders(request_.Get(), which, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &bytes,
                               WINHTTP_NO_HEADER_INDEX)) {
      return {};
    }
    text.resize(bytes / sizeof(wchar_t));
    return text;
  }

  // The body, failing once it grows past maxBytes (0: no limit).
  std::string Body(size_t maxBytes) const {
    std::string body;
    char chunk[8192];
    for (;;) {
      DWORD got = 0;
      if (!session_.readData(request_.Get(), chunk, sizeof chunk, &got)) FailLast(session_);
      if (got == 0) return body;
      if (maxBytes != 0 && got > maxBytes - body.size()) {
        throw EHttpError(u"The reply is longer than " + IntToText(static_cast<int64_t>(maxBytes)) + u" bytes");
      }
      body.append(chunk, got);
    }
  }

 private:
  const Session& session_;
  // Closed in the reverse order: the request before its connection.
  Handle connection_;
  Handle request_;
  DWORD status_ = 0;
};

}  // namespace

HttpClient::HttpClient() : handle_(new Session) {}

HttpClient::~HttpClient() { delete static_cast<Session*>(handle_); }

Text HttpClient::Get(const Text& url) {
  const Session& session = *static_cast<Session*>(handle_);
  std::wstring address = RequestAddress(session, url);
  for (long redirects = 0;; ++redirects) {
    const Exchange exchange(session, address, ReadTimeoutMs, ContentType);
    const DWORD status = exchange.Status();
    const std::wstring location = IsRedirect(status) ? exchange.Header(WINHTTP_QUERY_LOCATION) : std::wstring();
    if (HandleRedirects && !location.empty()) {
      if (redirects == kMaxRedirects) Fail(session, ERROR_WINHTTP_REDIRECT_FAILED);
      const Text next = win32::FromWide(location.data(), location.size());
      address = Resolve(address, RequestAddress(session, next));
      const std::wstring scheme = address.substr(0, SchemeLength(address));
      if (_wcsicmp(scheme.c_str(), L"http:") != 0 && _wcsicmp(scheme.c_str(), L"https:") != 0) {
        Fail(session, ERROR_WINHTTP_REDIRECT_FAILED);
      }
      continue;
    }
    if (status >= 400) {
      const std::wstring line =
          exchange.Header(WINHTTP_QUERY_VERSION) + L" " + std::to_wstring(status) + L" " +
          exchange.Header(WINHTTP_QUERY_STATUS_TEXT);
      throw EHttpError(win32::FromWide(line.data(), line.size()));
    }
    return Utf8ToText(exchange.Body(MaxBodyBytes));
  }
}

}  // namespace platform

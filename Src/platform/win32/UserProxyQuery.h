// The firmware query's way out on a system whose WinHTTP cannot find the
// proxy by itself (before Windows 8.1): the session of the query goes
// through the proxy that the user's Internet settings choose (ChooseProxy).
#pragma once

#include "platform/HttpClient.h"

namespace platform::win32 {

// HttpClient::Get of url with client's settings, through the proxy that the
// user's Internet settings choose for url, and straight to the addresses of
// its bypass list.  HttpClient::Get takes this way only where the system
// refuses to find the proxy; the tests take it on any system.
Text GetThroughUserProxy(const HttpClient& client, const Text& url);

}  // namespace platform::win32

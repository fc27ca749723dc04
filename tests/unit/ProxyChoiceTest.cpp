// The proxy a request takes where WinHTTP does not find it by itself: the
// user's Internet settings, with the automatic configuration first where
// they ask for it.
#if defined(_WIN32)
#include <gtest/gtest.h>

#include <winsock2.h>  // before windows.h, as the test server needs it
#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "UnitText.h"
#include "platform/win32/ProxyChoice.h"
#include "platform/win32/UserProxyQuery.h"

using platform::win32::ChooseProxy;
using platform::win32::ProxyChoice;
using platform::win32::ProxySettings;

TEST(ProxyChoice, TheUsersSettingsChooseTheWayOut) {
  const ProxyChoice direct{};
  const ProxyChoice fixed{L"proxy.corp:8080", L"<local>;*.corp"};
  const ProxyChoice scripted{L"pac.proxy:3128", L""};
  const struct {
    const char* name;
    ProxySettings settings;
    std::optional<ProxyChoice> automatic;  // what the automatic configuration gave
    bool asksAutomatic;
    ProxyChoice chosen;
  } cases[] = {
      {"no settings", {}, std::nullopt, false, direct},
      {"a fixed proxy and its bypass list", {false, L"", fixed.proxy, fixed.bypass}, std::nullopt, false, fixed},
      {"detected", {true, L"", L"", L""}, scripted, true, scripted},
      {"a script", {false, L"http://wpad/proxy.pac", L"", L""}, scripted, true, scripted},
      {"the script says direct, over a fixed proxy", {true, L"", fixed.proxy, fixed.bypass}, direct, true, direct},
      {"detection failed, a fixed proxy", {true, L"", fixed.proxy, fixed.bypass}, std::nullopt, true, fixed},
      {"the script failed, nothing fixed", {false, L"http://wpad/proxy.pac", L"", L""}, std::nullopt, true, direct},
      {"no automatic configuration asked", {false, L"", fixed.proxy, fixed.bypass}, scripted, false, fixed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::win32::UsesAutomaticConfiguration(c.settings), c.asksAutomatic) << c.name;
    EXPECT_TRUE(ChooseProxy(c.settings, c.automatic) == c.chosen) << c.name;
  }
}

namespace {

// The user's Internet settings as the system keeps them, for the life of the
// object; what was there before comes back at the end.  The tests that
// query a web service hold ctest's lock on them meanwhile (tests/Windows.cmake).
class ScopedUserProxySettings {
 public:
  ScopedUserProxySettings(const std::string& proxy, const std::string& bypass) {
    DWORD made = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kConnections, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        &key_, &made) != ERROR_SUCCESS) {
      key_ = nullptr;
      ADD_FAILURE() << "the Internet settings cannot be opened";
      return;
    }
    madeKey_ = made == REG_CREATED_NEW_KEY;
    DWORD size = 0;
    if (RegQueryValueExW(key_, kValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
      before_.emplace(size, '\0');
      RegQueryValueExW(key_, kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(before_->data()), &size);
      before_->resize(size);
    }
    Write(Blob(proxy, bypass));
  }
  ~ScopedUserProxySettings() {
    if (key_ == nullptr) return;
    if (before_) {
      Write(*before_);
    } else {
      RegDeleteValueW(key_, kValue);
    }
    RegCloseKey(key_);
    if (madeKey_) RegDeleteKeyW(HKEY_CURRENT_USER, kConnections);
  }
  ScopedUserProxySettings(const ScopedUserProxySettings&) = delete;
  ScopedUserProxySettings& operator=(const ScopedUserProxySettings&) = delete;

 private:
  static constexpr const wchar_t* kConnections =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
  static constexpr const wchar_t* kValue = L"DefaultConnectionSettings";

  // The settings' layout: a mark, a version and flags, then the fixed
  // proxy, its bypass list and the configuration script's address, each
  // with its length, and room for what the system adds.
  static std::string Blob(const std::string& proxy, const std::string& bypass) {
    std::string blob;
    const auto word = [&blob](uint32_t value) { blob.append(reinterpret_cast<const char*>(&value), 4); };
    word(0x46);
    word(0);
    word(0x1 | 0x2);  // straight where the bypass list says, else the fixed proxy
    word(static_cast<uint32_t>(proxy.size()));
    blob += proxy;
    word(static_cast<uint32_t>(bypass.size()));
    blob += bypass;
    word(0);  // no configuration script
    blob.append(32, '\0');
    return blob;
  }

  void Write(const std::string& blob) {
    EXPECT_EQ(RegSetValueExW(key_, kValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(blob.data()),
                             static_cast<DWORD>(blob.size())),
              ERROR_SUCCESS);
  }

  HKEY key_ = nullptr;
  bool madeKey_ = false;
  std::optional<std::string> before_;
};

// The request lines that a server received, without the default port that
// a client may name in a proxy's request ("http://host:80/...").
std::vector<std::string> LinesWithoutDefaultPort(const HttpTestServer& server) {
  std::vector<std::string> lines = server.RequestLines();
  for (std::string& line : lines) {
    const size_t port = line.find(":80/");
    if (port != std::string::npos) line.erase(port, 3);
  }
  return lines;
}

// The proxy's replies by the absolute address it is asked for, with and
// without the default port.
std::map<std::string, HttpTestServer::Reply> ProxyReplies(const std::string& host,
                                                          const std::map<std::string, HttpTestServer::Reply>& byPath) {
  std::map<std::string, HttpTestServer::Reply> replies;
  for (const auto& [path, reply] : byPath) {
    replies["http://" + host + path] = reply;
    replies["http://" + host + ":80" + path] = reply;
  }
  return replies;
}

}  // namespace

// Where the system's WinHTTP does not find the proxy (before Windows 8.1),
// the query takes the one of the user's settings, and the addresses of their
// bypass list go straight to the server.  Under Wine the system finds no
// proxy by itself, so only this way shows the settings at work.
TEST(UserProxyQuery, TheUsersProxyCarriesTheQueryAndTheBypassListGoesStraight) {
  using Server = HttpTestServer;
  Server server({{"/fw", Server::Json("{\"from\":\"server\"}")}});
  const std::string direct = server.Url("/fw?name=Q70");
  const struct {
    const char* name;
    std::string url;
    std::string body;
    std::vector<std::string> proxyLines;
    std::vector<std::string> serverLines;
  } cases[] = {
      {"a host that only the proxy reaches", "http://firmware.invalid/fw?name=Q70", "{\"from\":\"proxy\"}",
       {"GET http://firmware.invalid/fw?name=Q70 HTTP/1.1"}, {}},
      {"a host of the bypass list", direct, "{\"from\":\"server\"}", {}, {"GET /fw?name=Q70 HTTP/1.1"}},
      {"redirected by the proxy's answer to a host of the bypass list", "http://firmware.invalid/moved",
       "{\"from\":\"server\"}", {"GET http://firmware.invalid/moved HTTP/1.1"}, {"GET /fw?name=Q70 HTTP/1.1"}},
  };
  for (const auto& c : cases) {
    Server proxy(ProxyReplies("firmware.invalid", {{"/fw", Server::Json("{\"from\":\"proxy\"}")},
                                                    {"/moved", Server::Redirect(direct)}}));
    const size_t before = server.RequestLines().size();
    Text body;
    {
      const ScopedUserProxySettings settings("127.0.0.1:" + std::to_string(proxy.Port()), "*.corp;127.0.0.1");
      platform::HttpClient client;
      client.HandleRedirects = true;
      client.ContentType = u"application/json";
      try {
        body = platform::win32::GetThroughUserProxy(client, platform::Utf8ToText(c.url));
      } catch (const platform::Exception& e) {
        ADD_FAILURE() << c.name << ": " << U8(e.Message());
      }
    }
    EXPECT_EQ(U8(body), c.body) << c.name;
    EXPECT_EQ(LinesWithoutDefaultPort(proxy), c.proxyLines) << c.name;
    const std::vector<std::string> lines = server.RequestLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()), c.serverLines)
        << c.name;
  }
}
#endif

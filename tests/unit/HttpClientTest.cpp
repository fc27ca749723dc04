// The HTTP client of the platform layer against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

#include "HttpTestServer.h"
#include "RaisedMessage.h"
#include "TestSupport.h"
#include "platform/HttpClient.h"

using platform::EHttpError;
using platform::HttpClient;
using Server = HttpTestServer;

namespace {

Text T(const std::string& utf8) { return platform::Utf8ToText(utf8); }

}  // namespace

TEST(HttpClient, FollowsRedirectsSendsTheContentTypeAndDecodesUtf8) {
  SKIP_ON_WINDOWS(kNoHttpOnWindows);
  Server server({{"/old", Server::Redirect("/new")}, {"/new", Server::Json("{\"n\":\"\xC3\xA9\"}")}});
  HttpClient client;
  client.HandleRedirects = true;
  client.ContentType = u"application/json";
  EXPECT_EQ(client.Get(T(server.Url("/old?name=Q70"))), u"{\"n\":\"\u00e9\"}");
  EXPECT_EQ(server.RequestLines(),
            (std::vector<std::string>{"GET /old?name=Q70 HTTP/1.1", "GET /new HTTP/1.1"}));
  for (const std::string& head : server.Requests()) {
    EXPECT_NE(head.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << head;
  }
}

TEST(HttpClient, FailuresCarryCurlsMessage) {
  SKIP_ON_WINDOWS(kNoHttpOnWindows);
  Server server({{"/missing", Server::Status(404)},
                 {"/broken", Server::Status(500)},
                 {"/loop", Server::Redirect("/loop")}});
  const struct {
    std::string url;
    Text message;
  } cases[] = {
      {server.Url("/missing"), u"The requested URL returned error: 404"},
      {server.Url("/broken"), u"The requested URL returned error: 500"},
      {server.Url("/loop"), u"Maximum (30) redirects followed"},
      {server.Url("/fw?name=eGLIDE 2"), u"URL using bad/illegal format or missing URL"},
      {"file:///etc/hostname", u"Protocol \"file\" not supported or disabled in libcurl"},
  };
  for (const auto& c : cases) {
    HttpClient client;
    client.HandleRedirects = true;
    EXPECT_EQ(RaisedMessage<EHttpError>([&] { client.Get(T(c.url)); }), c.message) << c.url;
  }
  EXPECT_EQ(server.RequestLines().size(), 2u + 31u) << "the loop ends after 30 redirects";
}

TEST(HttpClient, NoDataForTheReadTimeOutEndsTheRequest) {
  SKIP_ON_WINDOWS(kNoHttpOnWindows);
  Server server({{"/fw", Server::Silent()}});
  HttpClient client;
  client.ReadTimeoutMs = 1000;
  EXPECT_EQ(RaisedMessage<EHttpError>([&] { client.Get(T(server.Url("/fw"))); }),
            u"Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds");
}

TEST(HttpClient, AReplyInChunksWithinTheReadTimeOutIsReadWhole) {
  SKIP_ON_WINDOWS(kNoHttpOnWindows);
  Server::Reply slow = Server::Json(R"({"code":200,"data":[{"bd_name":"V1","bd_fileaddress":"F1"}]})");
  slow.chunks = 4;
  slow.chunkGapMs = 500;
  Server server({{"/fw", slow}});
  HttpClient client;
  client.ReadTimeoutMs = 1000;
  // The whole takes longer than the time-out; only a gap that long ends it.
  EXPECT_EQ(client.Get(T(server.Url("/fw"))), T(slow.body));
}

TEST(HttpClient, ABodyPastItsLimitFails) {
  SKIP_ON_WINDOWS(kNoHttpOnWindows);
  Server::Reply sixteen = Server::Json("0123456789abcdef"), seventeen = Server::Json("0123456789abcdefg");
  sixteen.chunks = seventeen.chunks = 4;
  Server server({{"/16", sixteen}, {"/17", seventeen}});
  HttpClient client;
  client.MaxBodyBytes = 16;
  EXPECT_EQ(client.Get(T(server.Url("/16"))), u"0123456789abcdef");
  EXPECT_EQ(RaisedMessage<EHttpError>([&] { client.Get(T(server.Url("/17"))); }),
            u"The reply is longer than 16 bytes");
}

// The library runs among the host's threads, where signal dispositions are
// the whole process's: a request must not change them, not even for its own
// duration (libcurl otherwise ignores SIGPIPE while it transfers and relies
// on SIGALRM for its DNS time-out).
TEST(HttpClient, LeavesTheProcesssSignalHandlingAlone) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no signal dispositions that a request could change";
#else
  struct sigaction before {};
  struct sigaction original {};
  before.sa_handler = SIG_DFL;
  ASSERT_EQ(sigaction(SIGPIPE, &before, &original), 0);
  // Written on the server's thread.
  std::atomic<void (*)(int)> during{nullptr};
  Server::Reply reply = Server::Json("{}");
  reply.onRequest = [&] {
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    during.store(now.sa_handler);
  };
  Server server({{"/fw", reply}});
  HttpClient client;
  EXPECT_EQ(client.Get(T(server.Url("/fw"))), u"{}");
  EXPECT_EQ(during.load(), SIG_DFL) << "SIGPIPE's handler was changed while the request ran";
  sigaction(SIGPIPE, &original, nullptr);
#endif
}

#if defined(_WIN32)
TEST(HttpClient, OnWindowsEveryRequestFailsAndSaysWhy) {
  HttpClient client;
  EXPECT_EQ(RaisedMessage<EHttpError>([&] { client.Get(u"http://127.0.0.1:1/fw?name=Q70"); }),
            T(kNoHttpOnWindows));
}
#endif

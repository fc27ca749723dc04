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

// Runs HttpClient.Get against scripted servers inside the test process. A test first builds a
// server from a map of paths to replies, then sets up a client and compares the body or the raised
// message with what it expects. Where the way to the answer matters, the request lines that the
// server recorded are compared too. T turns a UTF-8 address into the client's Text, and Said takes
// the libcurl and the WinHTTP wording of one failure, because the two libraries report it
// differently. Tests share no server and no client, so their order does not matter.
Text T(const std::string& utf8) { return platform::Utf8ToText(utf8); }

Text Said(const char16_t* curl, const char16_t* winHttp) { return ClientSays<Text>(curl, winHttp); }

}  // namespace

TEST(HttpClient, FollowsRedirectsSendsTheContentTypeAndDecodesUtf8) {
  // The reply holds the two UTF-8 bytes C3 A9, which have to come back as the single character
  // U+00E9. The script names paths without a query, so "/old?name=Q70" is answered by "/old".
  Server server({{"/old", Server::Redirect("/new")}, {"/new", Server::Json("{\"n\":\"\xC3\xA9\"}")}});
  HttpClient client;
  client.HandleRedirects = true;
  client.ContentType = u"application/json";
  EXPECT_EQ(client.Get(T(server.Url("/old?name=Q70"))), u"{\"n\":\"\u00e9\"}");
  // The query belongs to the first request only: the Location names "/new" without one, and the
  // client must not carry "name=Q70" over.
  EXPECT_EQ(server.RequestLines(),
            (std::vector<std::string>{"GET /old?name=Q70 HTTP/1.1", "GET /new HTTP/1.1"}));
  // The request after the redirect needs the header as well. The line breaks on both sides make
  // the search match a whole header line and not a part of another one.
  for (const std::string& head : server.Requests()) {
    EXPECT_NE(head.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << head;
  }
}

// Every form a Location can take leads where it says: relative ones on the
// server that redirected, the others on the server they name.
TEST(HttpClient, ARedirectLeadsWhereItsLocationSays) {
  const struct {
    std::string location;  // "PORT" stands for the other server's port
    bool elsewhere;
    std::string requestLine;
  } cases[] = {
      {"/new", false, "GET /new HTTP/1.1"},
      {"new", false, "GET /a/new HTTP/1.1"},
      {"new?name=Q70", false, "GET /a/new?name=Q70 HTTP/1.1"},
      {"//127.0.0.1:PORT/new", true, "GET /new HTTP/1.1"},
      {"http://127.0.0.1:PORT/a/new#top", true, "GET /a/new HTTP/1.1"},
  };
  for (const auto& c : cases) {
    // Both servers can answer both target paths, so a redirect that goes to the wrong server still
    // returns "{}". Only the recorded request lines tell the two apart.
    const std::map<std::string, Server::Reply> found = {{"/new", Server::Json("{}")},
                                                        {"/a/new", Server::Json("{}")}};
    Server other(found);
    std::string location = c.location;
    // The other server has to be running by now, since its port goes into the Location that the
    // first server will send. Relative forms hold no "PORT" and stay as they are.
    if (const size_t at = location.find("PORT"); at != std::string::npos) {
      location.replace(at, 4, std::to_string(other.Port()));
    }
    std::map<std::string, Server::Reply> redirecting = found;
    redirecting["/a/from"] = Server::Redirect(location);
    Server first(redirecting);
    HttpClient client;
    client.HandleRedirects = true;
    // "new" replaces the last segment of "/a/from" and so leads to "/a/new", and the query "x=1"
    // is dropped. "#top" is a fragment, which stays with the client and is missing from the
    // expected request line.
    EXPECT_EQ(client.Get(T(first.Url("/a/from?x=1"))), u"{}") << c.location;
    // The redirected request is added to one of the two lists. When it stays on the first server,
    // otherLines remains empty, which also checks that the other server was not contacted.
    std::vector<std::string> firstLines = {"GET /a/from?x=1 HTTP/1.1"}, otherLines;
    (c.elsewhere ? otherLines : firstLines).push_back(c.requestLine);
    EXPECT_EQ(first.RequestLines(), firstLines) << c.location;
    EXPECT_EQ(other.RequestLines(), otherLines) << c.location;
  }
}

TEST(HttpClient, FailuresCarryTheClientsMessage) {
  Server server({{"/missing", Server::Status(404)},
                 {"/broken", Server::Status(500)},
                 {"/loop", Server::Redirect("/loop")},
                 {"/to-file", Server::Redirect("file:///etc/hostname")}});
  // The raw space and the raw tab must be refused as they stand, not escaped and sent. A file
  // address must fail both when asked for directly and when a server redirects to it, so the
  // scheme is checked again on each redirect followed.
  const struct {
    std::string url;
    Text message;
  } cases[] = {
      {server.Url("/missing"), Said(u"The requested URL returned error: 404", u"HTTP/1.1 404 Scripted")},
      {server.Url("/broken"), Said(u"The requested URL returned error: 500", u"HTTP/1.1 500 Scripted")},
      {server.Url("/loop"),
       Said(u"Maximum (30) redirects followed",
            u"The redirection failed because either the scheme changed or all attempts made to redirect failed")},
      {server.Url("/fw?name=eGLIDE 2"), Said(u"URL using bad/illegal format or missing URL", u"The URL is invalid")},
      {server.Url("/fw?name=Q70\tx"), Said(u"URL using bad/illegal format or missing URL", u"The URL is invalid")},
      {"file:///etc/hostname",
       Said(u"Protocol \"file\" not supported or disabled in libcurl", u"The URL does not use a recognized protocol")},
      {server.Url("/to-file"), Said(u"Protocol \"file\" not supported or disabled in libcurl",
                                    u"The redirection failed because either the scheme changed or all attempts "
                                    u"made to redirect failed")},
  };
  // Each case gets a new client, so nothing left by one failure can affect the next message.
  for (const auto& c : cases) {
    HttpClient client;
    client.HandleRedirects = true;
    EXPECT_EQ(RaisedMessage<EHttpError>([&] { client.Get(T(c.url)); }), c.message) << c.url;
  }
  // "/missing" and "/broken" take one request each, "/loop" takes the first one plus 30 followed
  // redirects, and "/to-file" takes one, which makes 34. The malformed and the file addresses add
  // nothing, because they fail before anything reaches the server.
  EXPECT_EQ(server.RequestLines().size(), 2u + 31u + 1u) << "the loop ends after 30 redirects";
}

TEST(HttpClient, NoDataForTheReadTimeOutEndsTheRequest) {
  Server server({{"/fw", Server::Silent()}});
  HttpClient client;
  // libcurl counts its low-speed time in whole seconds, so 1000 ms shows up as "the last 1
  // seconds" in the expected message. Another value here changes that text.
  client.ReadTimeoutMs = 1000;
  EXPECT_EQ(RaisedMessage<EHttpError>([&] { client.Get(T(server.Url("/fw"))); }),
            Said(u"Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds",
                 u"The operation timed out"));
}

// The server answers one connection at a time: the second request is only
// answered once the failed one has let its connection go.
TEST(HttpClient, AFailedRequestLetsItsConnectionGo) {
  Server server({{"/silent", Server::Silent()}, {"/fw", Server::Json("{}")}});
  {
    // The block ends this client's life before the next one asks, so the connection has to be gone
    // by then at the latest.
    HttpClient client;
    client.ReadTimeoutMs = 500;
    EXPECT_THROW(client.Get(T(server.Url("/silent"))), EHttpError);
  }
  HttpClient next;
  // A limit well above the first one leaves the server time to notice the closed connection. If
  // the connection were still held, this request would fail after five seconds instead of hanging.
  next.ReadTimeoutMs = 5000;
  EXPECT_EQ(next.Get(T(server.Url("/fw"))), u"{}");
}

TEST(HttpClient, AReplyInChunksWithinTheReadTimeOutIsReadWhole) {
  Server::Reply slow = Server::Json(R"({"code":200,"data":[{"bd_name":"V1","bd_fileaddress":"F1"}]})");
  // Four chunks have three gaps between them, about 1500 ms in all against a time-out of 1000 ms,
  // while a single gap is only half of the time-out.
  slow.chunks = 4;
  slow.chunkGapMs = 500;
  Server server({{"/fw", slow}});
  HttpClient client;
  client.ReadTimeoutMs = 1000;
  // The whole takes longer than the time-out; only a gap that long ends it.
  EXPECT_EQ(client.Get(T(server.Url("/fw"))), T(slow.body));
}

TEST(HttpClient, ABodyPastItsLimitFails) {
  Server::Reply sixteen = Server::Json("0123456789abcdef"), seventeen = Server::Json("0123456789abcdefg");
  // In four pieces, the limit has to hold for the sum of what has arrived and not just for one
  // piece.
  sixteen.chunks = seventeen.chunks = 4;
  Server server({{"/16", sixteen}, {"/17", seventeen}});
  HttpClient client;
  // The limit itself is still allowed: 16 bytes pass and the 17th fails. The message is the same
  // with either library, so it is expected without Said.
  client.MaxBodyBytes = 16;
  EXPECT_EQ(client.Get(T(server.Url("/16"))), u"0123456789abcdef");
  EXPECT_EQ(RaisedMessage<EHttpError>([&] { client.Get(T(server.Url("/17"))); }),
            u"The reply is longer than 16 bytes");
}

// The library runs among the host's threads, where signal dispositions are
// the whole process's: a request must not change them, not even for its own
// duration (libcurl otherwise ignores SIGPIPE while it transfers and relies
// on SIGALRM for its DNS time-out).
#if !defined(_WIN32)
TEST(HttpClient, LeavesTheProcesssSignalHandlingAlone) {
  struct sigaction before {};
  struct sigaction original {};
  before.sa_handler = SIG_DFL;
  // Starts from a known disposition and keeps the runner's own in original, so that it can be put
  // back at the end.
  ASSERT_EQ(sigaction(SIGPIPE, &before, &original), 0);
  // Written on the server's thread.
  std::atomic<void (*)(int)> during{nullptr};
  Server::Reply reply = Server::Json("{}");
  // Runs while the client is still waiting for its reply. Dispositions belong to the process, so a
  // change made on the client's thread is visible from here.
  reply.onRequest = [&] {
    struct sigaction now {};
    // With a null new action, sigaction only reads the current one.
    sigaction(SIGPIPE, nullptr, &now);
    during.store(now.sa_handler);
  };
  Server server({{"/fw", reply}});
  HttpClient client;
  EXPECT_EQ(client.Get(T(server.Url("/fw"))), u"{}");
  EXPECT_EQ(during.load(), SIG_DFL) << "SIGPIPE's handler was changed while the request ran";
  // The checks above are EXPECT and not ASSERT, so a failed comparison still gets here and later
  // tests find the runner's disposition again.
  sigaction(SIGPIPE, &original, nullptr);
}
#endif

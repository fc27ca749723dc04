// The firmware query as a host sees it, against a web service played by a
// real HTTP server on 127.0.0.1: the address requested, the reply read, the
// failures of the request, the sample while debugging and the ready gate.
#include <algorithm>
#include <sstream>

#include "HostFixture.h"
#include "HttpTestServer.h"
#include "ShowFirmwareQuery.h"

namespace {

using Server = HttpTestServer;

// The log tells how far a query came: kBegin alone when the ready gate refused it, kBegin and kMid
// when the request was answered, and kExcept after them when the request failed.
constexpr char kBegin[] = "Cmds_GetPrtFirmwareLastOutputInfo____x-begin(Tolvane.dll)";
constexpr char kMid[] = "Cmds_GetPrtFirmwareLastOutputInfo____x-mid-01(Tolvane.dll)";
constexpr char kExcept[] = "Cmds_GetPrtFirmwareLastOutputInfo____x-except-20200819_174501(Tolvane.dll)";
// The sample version and address stand in for the real ones only when a request fails while
// debugging is on.
constexpr char kSampleVer[] = "Q70_V1.00_Sample";
constexpr char kSampleAddr[] = "https://firmware.invalid/Q70_V1.00_Sample.bin";
constexpr char kUntouched[] = "untouched";

// The two elements differ in every member, so a query that took the second one, or mixed the two,
// would be noticed.
constexpr char kTwoElements[] =
    R"({"code":200,"message":"ok","data":[{"id":7,"bd_name":"Q70_V2.10","bd_fileaddress":"http://fw.example/Q70_V2.10.bin"},)"
    R"({"id":6,"bd_name":"Q70_V2.00","bd_fileaddress":"http://fw.example/Q70_V2.00.bin"}]})";

struct Outputs {
  // Starts at 9, which is neither of the two results the library returns, so a result that was
  // never assigned cannot pass for a success or a failure.
  TolvaneBool ok = 9;
  std::string ver, addr, err, url, reply;
};

}  // namespace

class FirmwareHostTest : public HostTest {
 protected:
  TempFolder folder;
  // Built from folder, so it has to stay declared after it: members are initialised in the order
  // of their declaration.
  std::string log = folder.File("host.log");

  void Ready() {
    // Both calls are needed, in this order, before a query reaches the web service. CmdsInit alone
    // leaves the ready gate closed, as the test of a query before readiness shows.
    TOLVANE_FN(lib, CmdsInit)();
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  }
  // Turned on after readiness, so the log holds the query's lines only.
  void DebugOn() {
    const HostText path = U(log);
    TOLVANE_FN(lib, Cmds_SetLogFile)(path.c_str());
    TOLVANE_FN(lib, Cmds_SetIsDebug)(1);
  }

  // Each output buffer starts with kUntouched, to see which were written.
  Outputs Query(const std::string& baseUrl, const std::string& name) {
    // Named variables keep the converted texts alive for the whole call. The buffers below hold
    // 65537 elements each: 65536 characters and the terminator.
    const HostText base = U(baseUrl), model = U(name);
    // As large as the library promises each output can be, and no larger.
    std::vector<std::vector<TolvaneChar>> buffers(5, std::vector<TolvaneChar>(65537, 0));
    // The size of kUntouched counts its terminator, so ten elements are copied: nine letters and
    // the closing zero.
    for (auto& buffer : buffers) std::copy_n(U(kUntouched).c_str(), sizeof kUntouched, buffer.data());
    Outputs out;
    out.ok = TOLVANE_FN(lib, Cmds_GetPrtFirmwareLastOutputInfo)(
        base.c_str(), model.c_str(), buffers[0].data(), buffers[1].data(), buffers[2].data(),
        buffers[3].data(), buffers[4].data());
    // The order has to match that of the buffers in the call above: version, address, error,
    // requested address, reply.
    std::string* texts[] = {&out.ver, &out.addr, &out.err, &out.url, &out.reply};
    for (size_t i = 0; i < buffers.size(); ++i) *texts[i] = S(buffers[i].data());
    return out;
  }

  // Holds only when the library returned before it touched any output. A request that was sent and
  // failed does not qualify, since it writes all five, some of them as empty texts.
  static void ExpectUntouched(const Outputs& out) {
    for (const std::string* text : {&out.ver, &out.addr, &out.err, &out.url, &out.reply}) {
      EXPECT_EQ(*text, kUntouched);
    }
  }
};

TEST_F(FirmwareHostTest, TheModelNameJoinsTheBaseAddressAndTheFirstElementIsTaken) {
  Server server({{"/fw", Server::Json(kTwoElements)}});
  Ready();
  DebugOn();
  const Outputs out = Query(server.Url("/fw"), "Q70");
  EXPECT_EQ(out.ok, 1);
  EXPECT_EQ(out.ver, "Q70_V2.10");
  EXPECT_EQ(out.addr, "http://fw.example/Q70_V2.10.bin");
  EXPECT_EQ(out.err, "");
  EXPECT_EQ(out.url, server.Url("/fw") + "?name=Q70");
  // The reply is handed over byte for byte, with the second element that the version and address
  // ignore.
  EXPECT_EQ(out.reply, kTwoElements);
  // Comparing the whole list also proves that one query makes exactly one request.
  EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /fw?name=Q70 HTTP/1.1"});
  // The line breaks on both sides make the match cover a complete header line, not part of another
  // header's name or value.
  EXPECT_NE(server.Requests()[0].find("\r\nContent-Type: application/json\r\n"), std::string::npos);
  EXPECT_EQ(HostLogMessages(log), (std::vector<std::string>{kBegin, kMid}));
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(FirmwareHostTest, TheNameIsJoinedWithoutEncoding) {
  Server server({{"/fw", Server::Json(kTwoElements)}});
  Ready();
  const struct {
    std::string name;
    std::string requestLine;
  } cases[] = {
      {"RJ290", "GET /fw?name=RJ290 HTTP/1.1"},
      {"A&b=c", "GET /fw?name=A&b=c HTTP/1.1"},
      // WinHTTP sends what lies beyond ASCII percent-encoded, as UTF-8.
      {"\xC3\xA9", ClientSays("GET /fw?name=\xC3\xA9 HTTP/1.1", "GET /fw?name=%C3%A9 HTTP/1.1")},
      // The client keeps the fragment to itself.
      {"Q70#x", "GET /fw?name=Q70 HTTP/1.1"},
      {"a\"<>{|}^`[]\\%41'", "GET /fw?name=a\"<>{|}^`[]\\%41' HTTP/1.1"},
  };
  for (const auto& c : cases) {
    const Outputs out = Query(server.Url("/fw"), c.name);
    EXPECT_EQ(out.ok, 1) << c.name;
    // The reported address is the text as joined, not as sent: for "Q70#x" it still ends in "#x",
    // while the request line stops at "Q70".
    EXPECT_EQ(out.url, server.Url("/fw") + "?name=" + c.name);
    EXPECT_EQ(server.RequestLines().back(), c.requestLine);
  }
  // One request for each case, so the request line read with back() was the one just made and none
  // was repeated.
  EXPECT_EQ(server.RequestLines().size(), std::size(cases));
  TOLVANE_FN(lib, CmdsUnInit)();
}

// With debugging on: a reply that arrived is never replaced by the sample.
TEST_F(FirmwareHostTest, RepliesAreReadAsDescribed) {
  // The code may be the number 200 or the text "200"; with another code, or none, the query fails
  // with an empty error text, even if data is present. The version is written before the address
  // is looked up, so a missing bd_fileaddress leaves "V1" in place although the result is 0. A
  // null in a member that is not read does no harm, but 1e400, which no double can hold, spoils
  // the whole reply wherever it stands.
  const struct {
    std::string body;
    TolvaneBool ok;
    std::string ver, addr, err;
  } cases[] = {
      {R"({"code":"200","data":[{"bd_name":"V1","bd_fileaddress":"F1"}]})", 1, "V1", "F1", ""},
      {R"({"code":200,"data":[{"bd_name":21,"bd_fileaddress":"F1","bd_remark":null}]})", 1, "21", "F1", ""},
      {R"({"code":404,"message":"no such model","data":[{"bd_name":"V1","bd_fileaddress":"F1"}]})", 0, "", "", ""},
      {R"({"code":200,"data":[]})", 0, "", "", ""},
      {R"({"code":200})", 0, "", "", ""},
      {R"({"data":[{"bd_name":"V1","bd_fileaddress":"F1"}]})", 0, "", "", ""},
      {"<html>busy</html>", 0, "", "", "Invalid JSON text at byte 1"},
      {R"([{"code":200}])", 0, "", "", "The reply is not a JSON object"},
      {R"({"code":200,"data":{"bd_name":"V1"}})", 0, "", "", "The reply's \"data\" is not a JSON array"},
      {R"({"code":200,"data":["V1"]})", 0, "", "", "No JSON member \"bd_name\": the value is not an object"},
      {R"({"code":200,"data":[{"bd_name":"V1"}]})", 0, "V1", "", "No JSON member \"bd_fileaddress\""},
      // A null is no version: it reads as a missing member, not as the text "null".
      {R"({"code":200,"data":[{"bd_name":null,"bd_fileaddress":"F1"}]})", 0, "", "", "No JSON member \"bd_name\""},
      {R"({"code":200,"data":[{"bd_name":"V1","bd_fileaddress":null}]})", 0, "V1", "", "No JSON member \"bd_fileaddress\""},
      {R"({"code":200,"size":1e400,"data":[{"bd_name":"V1","bd_fileaddress":"F1"}]})", 0, "", "", "A JSON number is out of range"},
  };
  std::map<std::string, Server::Reply> replies;
  // Every case gets its own path, "/0", "/1" and so on, so a single server can play all the
  // replies.
  for (size_t i = 0; i < std::size(cases); ++i) replies["/" + std::to_string(i)] = Server::Json(cases[i].body);
  Server server(replies);
  Ready();
  DebugOn();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const Outputs out = Query(server.Url("/" + std::to_string(i)), "Q70");
    EXPECT_EQ(out.ok, c.ok) << c.body;
    EXPECT_EQ(out.ver, c.ver) << c.body;
    EXPECT_EQ(out.addr, c.addr) << c.body;
    EXPECT_EQ(out.err, c.err) << c.body;
    // The reply is passed on even when it could not be parsed, so the host can see what the
    // service really said.
    EXPECT_EQ(out.reply, c.body);
  }
  const auto lines = HostLogMessages(log);
  // The except line belongs to requests that failed. Replies that arrived but could not be used
  // must not write it, however many there were.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kExcept), 0);
  TOLVANE_FN(lib, CmdsUnInit)();
}

// The reply comes from outside and the host's buffers carry no length: no
// output may grow past the bound the host sized them by.
TEST_F(FirmwareHostTest, NoOutputGrowsPastItsBound) {
  // Ends just before the value of bd_name, so each body below can supply a value of the length it
  // needs.
  const std::string head = R"({"code":200,"data":[{"bd_fileaddress":"F1","bd_name":)";
  const auto padded = [&](size_t total) {
    // The 5 stands for the opening quote and the four closing characters, so the text is exactly
    // total bytes long and the version name has total - head.size() - 5 characters.
    return head + '"' + std::string(total - head.size() - 5, 'x') + "\"}]}";
  };
  // An array as the version name. The loop adds 5 characters at a time and stops at 65000 or just
  // above, so with its ending the body stays below 65536 and passes the reply's bound. The text
  // made from the parsed array is longer than what was received, and breaks the version's bound
  // instead.
  std::string numbers = head + "[1E15";
  while (numbers.size() < 65000) numbers += ",1E15";
  numbers += "]}]}";
  // The bound is inclusive: 65536 bytes pass and 65537 are refused, with an empty reply output. In
  // the third case only the version is too long, so the reply is still handed over in full.
  const struct {
    std::string body;
    TolvaneBool ok;
    size_t verSize;
    std::string err, reply;
  } cases[] = {
      {padded(65536), 1, 65536 - head.size() - 5, "", padded(65536)},
      {padded(65537), 0, 0, "The reply is longer than 65536 bytes", ""},
      {numbers, 0, 0, "The version name is longer than 65536 characters", numbers},
  };
  // Checks the arithmetic of padded, since being off by one would turn the boundary cases into
  // ordinary ones.
  ASSERT_EQ(padded(65536).size(), 65536u);
  std::map<std::string, Server::Reply> replies;
  for (size_t i = 0; i < std::size(cases); ++i) replies["/" + std::to_string(i)] = Server::Json(cases[i].body);
  Server server(replies);
  Ready();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const Outputs out = Query(server.Url("/" + std::to_string(i)), "Q70");
    EXPECT_EQ(out.ok, c.ok) << i;
    EXPECT_EQ(out.ver.size(), c.verSize) << i;
    EXPECT_EQ(out.err, c.err) << i;
    EXPECT_EQ(out.reply, c.reply) << i;
  }
  TOLVANE_FN(lib, CmdsUnInit)();
}

// Of the two wordings the first is libcurl's and the second WinHTTP's.
const char* const kSilenceMessage = ClientSays(
    "Operation too slow. Less than 1 bytes/sec transferred the last 5 seconds", "The operation timed out");

struct FailedRequest {
  const char* name;
  Server::Reply reply;
  bool debug;
  const char* err;
};

// Names the case in the test's listing instead of its bytes.
void PrintTo(const FailedRequest& request, std::ostream* out) { *out << request.name; }

// Derives from the ordinary fixture, so the parameterised cases use the same Ready, DebugOn and
// Query as the other tests.
class FirmwareFailureHostTest : public FirmwareHostTest,
                                public ::testing::WithParamInterface<FailedRequest> {};

// An error status fails at once; a silent server only after the 5 s read
// time-out, so those two cases take that long each.
TEST_P(FirmwareFailureHostTest, AFailedRequestGivesTheClientsMessage) {
  const FailedRequest& p = GetParam();
  Server server({{"/fw", p.reply}});
  Ready();
  // Has to come before the query: the setting decides whether the failure is answered with the
  // sample.
  if (p.debug) DebugOn();
  const Outputs out = Query(server.Url("/fw"), "Q70");
  EXPECT_EQ(out.ok, 0);
  EXPECT_EQ(out.err, p.err);
  EXPECT_EQ(out.url, server.Url("/fw") + "?name=Q70");
  // The error statuses carry a perfectly usable body, yet neither the reply nor the version or
  // address is taken from it.
  EXPECT_EQ(out.reply, "");
  // The sample fills these two outputs only. The result stays 0 and the error text still names the
  // failure, so a host can tell a sample from an answer.
  EXPECT_EQ(out.ver, p.debug ? kSampleVer : "");
  EXPECT_EQ(out.addr, p.debug ? kSampleAddr : "");
  // A failed request is not tried again, neither after an error status nor after a time-out.
  EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /fw?name=Q70 HTTP/1.1"});
  if (p.debug) {
    EXPECT_EQ(HostLogMessages(log), (std::vector<std::string>{kBegin, kMid, kExcept}));
  }
  TOLVANE_FN(lib, CmdsUnInit)();
}

// The lambda makes each case's name part of the test name, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Requests, FirmwareFailureHostTest,
    ::testing::Values(
        FailedRequest{"ErrorStatus", Server::Status(500, kTwoElements), false,
                      ClientSays("The requested URL returned error: 500", "HTTP/1.1 500 Scripted")},
        FailedRequest{"ErrorStatusWhileDebugging", Server::Status(503, kTwoElements), true,
                      ClientSays("The requested URL returned error: 503", "HTTP/1.1 503 Scripted")},
        FailedRequest{"Silence", Server::Silent(), false, kSilenceMessage},
        FailedRequest{"SilenceWhileDebugging", Server::Silent(), true, kSilenceMessage}),
    [](const ::testing::TestParamInfo<FailedRequest>& info) { return std::string(info.param.name); });

TEST_F(FirmwareHostTest, BeforeReadinessNothingIsRequestedAndNoOutputWritten) {
  Server server({{"/fw", Server::Json(kTwoElements)}});
  // Starts the library without the ready step. The begin line is written ahead of the gate and the
  // mid line behind it, so the log holds the first alone.
  StartWithLog(log);
  const Outputs out = Query(server.Url("/fw"), "Q70");
  EXPECT_EQ(out.ok, 0);
  ExpectUntouched(out);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(HostLogMessages(log), std::vector<std::string>{kBegin});
  TOLVANE_FN(lib, CmdsUnInit)();
}

// The ready flag stays set after shut-down, but the service object is gone.
TEST_F(FirmwareHostTest, AfterShutDownNothingIsRequestedAndNoOutputWritten) {
  Server server({{"/fw", Server::Json(kTwoElements)}});
  Ready();
  TOLVANE_FN(lib, CmdsUnInit)();
  // Shows that the ready gate is still open, so the refusal below must come from the missing
  // service object.
  ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  const Outputs out = Query(server.Url("/fw"), "Q70");
  EXPECT_EQ(out.ok, 0);
  ExpectUntouched(out);
  EXPECT_TRUE(server.Requests().empty());
}

// The HTTP client's process-wide set-up pins nothing: after a query the
// library unloads, and a fresh load queries again.
TEST_F(FirmwareHostTest, AfterAQueryTheLibraryUnloadsAndLoadsAgain) {
  for (int round = 0; round < 2; ++round) {
    {
      Server server({{"/fw", Server::Json(kTwoElements)}});
      Ready();
      EXPECT_EQ(Query(server.Url("/fw"), "Q70").ok, 1) << "round " << round;
      TOLVANE_FN(lib, CmdsUnInit)();
    }
    lib.Unload();
    EXPECT_TRUE(LibraryUnloaded()) << "round " << round;
    lib.Load();
  }
}

TEST_F(FirmwareHostTest, TheSampleHostShowsTheOutputsAndAsksNothingWithoutAnAddress) {
  const std::string body = R"({"code":200,"data":[{"bd_name":"V1","bd_fileaddress":"F1"}]})";
  Server server({{"/fw", Server::Json(body)}});
  Ready();
  std::ostringstream shown, skipped;
  ShowFirmwareQuery(lib, server.Url("/fw"), "Q70", shown);
  // An empty address ends in the notice alone. The single request counted at the end is therefore
  // the one made by the call above.
  ShowFirmwareQuery(lib, "", "Q70", skipped);
  EXPECT_EQ(shown.str(), "Firmware query for \"Q70\": accepted\n"
                         "  Ver: \"V1\"\n"
                         "  Addr: \"F1\"\n"
                         "  Err: \"\"\n"
                         "  Url: \"" + server.Url("/fw") + "?name=Q70\"\n"
                         "  Reply: \"" + body + "\"\n");
  EXPECT_EQ(skipped.str(), "Firmware query: no web-service address given, nothing asked\n");
  EXPECT_EQ(server.Requests().size(), 1u);
  TOLVANE_FN(lib, CmdsUnInit)();
}

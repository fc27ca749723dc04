// The service object's firmware query: the settings it takes from the
// service object and the address it keeps there.
#include "HttpTestServer.h"
#include "ReadyLibrary.h"
#include "TestSupport.h"
#include "commands/UtilityData.h"

// Runs the firmware query against a server path that stays silent, to show that the time-out comes
// from the service object and that the requested address is stored there even when the query
// fails.
class FirmwareQuery : public ReadyLibrary {};

TEST_F(FirmwareQuery, TheReadTimeOutIsTheServiceObjectsAndTheAddressIsKept) {
  HttpTestServer server({{"/fw", HttpTestServer::Silent()}});
  TUtilityData& service = *G_UtilityData.Get();
  EXPECT_EQ(service.WebReadTimeoutMs, 5000);
  // Lowered from 5000 so the test ends sooner; 1000 ms appears as "1 seconds" in the expected
  // error.
  service.WebReadTimeoutMs = 1000;
  const Text base = platform::Utf8ToText(server.Url("/fw"));
  // Non-empty starting values reveal any output the query leaves untouched.
  Text ver = u"v", addr = u"a", err = u"e", url = u"u", reply = u"r";
  EXPECT_FALSE(service.QueryFirmwareInfo(base, u"Q70", ver, addr, err, url, reply));
  EXPECT_EQ(err, ClientSays<Text>(u"Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds",
                                  u"The operation timed out"));
  EXPECT_EQ(url, base + u"?name=Q70");
  EXPECT_EQ(service.LastFirmwareQueryAddress, base + u"?name=Q70");
  EXPECT_EQ(ver + addr + reply, u"") << "every output is written";
}

// The service object's firmware query.
#include "commands/UtilityData.h"
#include "platform/ForcedUnwind.h"
#include "platform/HttpClient.h"
#include "platform/Json.h"
#include "runtime/CmnException.h"
#include "runtime/Globals.h"
#include "runtime/Logs.h"

namespace {

// Lets a developer see the outputs filled without a reachable web service.
// The file address lies under a domain that can never resolve.
constexpr char16_t kSampleFirmwareReply[] =
    uR"({"code":200,"message":"success","data":[{"id":1,"bd_machine":"Q70",)"
    uR"("bd_name":"Q70_V1.00_Sample","bd_fileaddress":"https://firmware.invalid/Q70_V1.00_Sample.bin",)"
    uR"("bd_remark":"Built-in sample reply"}]})";

// A member's value as text, refused when a host's buffer could not hold it.
// A null is no value: it fails as a missing member does.
Text BoundedText(const platform::JsonValue& element, const char16_t* member, const char16_t* what) {
  Text text = element.NonNullMember(member).AsText();
  if (text.size() > TUtilityData::kFirmwareTextMax) {
    throw platform::Exception(Text(what) + u" is longer than " +
                              platform::IntToText(TUtilityData::kFirmwareTextMax) + u" characters");
  }
  return text;
}

}  // namespace

bool TUtilityData::QueryFirmwareInfo(const Text& baseUrl, const Text& name, Text& ver, Text& addr,
                                     Text& err, Text& url, Text& reply) {
  ver.clear();
  addr.clear();
  err.clear();
  url.clear();
  reply.clear();
  bool result = false;
  const Text address = baseUrl + u"?name=" + name;
  LastFirmwareQueryAddress = address;
  try {
    platform::HttpClient client;
    client.HandleRedirects = true;
    client.ReadTimeoutMs = WebReadTimeoutMs;
    client.ContentType = u"application/json";
    // One byte gives at most one character, so the reply stays within the bound.
    client.MaxBodyBytes = kFirmwareTextMax;
    url = address;
    reply = client.Get(address);
    Text parseErr;
    result = ParseFirmwareReply(reply, ver, addr, parseErr);
    if (!parseErr.empty()) err = parseErr;
  } catch (...) {
    platform::LetForcedUnwindPass();
    WriteHostLog(u"Cmds_GetPrtFirmwareLastOutputInfo____x-except-20200819_174501(Tolvane.dll)");
    err = CaughtMessage();
    if (G_IsDebug && reply.empty()) {
      Text sampleErr;
      ParseFirmwareReply(kSampleFirmwareReply, ver, addr, sampleErr);
      if (!sampleErr.empty()) err = sampleErr;
    }
  }
  return result;
}

bool TUtilityData::ParseFirmwareReply(const Text& reply, Text& ver, Text& addr, Text& err) const {
  ver.clear();
  addr.clear();
  err.clear();
  try {
    const platform::JsonValue json = platform::JsonValue::Parse(reply);
    if (!json.IsObject()) throw platform::EJsonError(u"The reply is not a JSON object");
    const Text code = json.HasMember(u"code") ? json.Member(u"code").AsText() : Text();
    if (code != u"200" || !json.HasMember(u"data")) return false;
    const platform::JsonValue data = json.Member(u"data");
    if (!data.IsArray()) throw platform::EJsonError(u"The reply's \"data\" is not a JSON array");
    if (data.ElementCount() == 0) return false;
    const platform::JsonValue first = data.Element(0);
    ver = BoundedText(first, u"bd_name", u"The version name");
    addr = BoundedText(first, u"bd_fileaddress", u"The file address");
    return true;
  } catch (...) {
    platform::LetForcedUnwindPass();
    err = CaughtMessage();
    return false;
  }
}

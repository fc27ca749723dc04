// The firmware query's reply, as the web service sends it: the JSON reader
// walked over the members the query reads, and the query's own reading of
// the reply.  Input: the reply's bytes, decoded from UTF-8 as the HTTP
// client decodes them.
#include "commands/UtilityData.h"
#include "platform/Json.h"
#include "support/FuzzLibrary.h"

namespace {

using platform::EJsonError;
using platform::JsonValue;

const char16_t* const kMembers[] = {u"code", u"message", u"data", u"bd_name", u"bd_fileaddress"};

// Reads every value reachable through the members above and the first
// elements of arrays, as texts, the way the query reads them.
void Walk(const JsonValue& value, int depth) {
  value.AsText();
  if (depth == 0) return;
  if (value.IsArray()) {
    const size_t count = value.ElementCount();
    for (size_t i = 0; i < count && i < 2; ++i) Walk(value.Element(i), depth - 1);
    return;
  }
  for (const char16_t* name : kMembers) {
    if (value.HasMember(name)) Walk(value.Member(name), depth - 1);
    try {
      value.NonNullMember(name);
    } catch (const EJsonError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartReadyLibrary(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The HTTP client refuses a longer reply.
  if (size > TUtilityData::kFirmwareTextMax) return 0;
  const Text reply = platform::Utf8ToText(std::string(reinterpret_cast<const char*>(data), size));
  try {
    Walk(JsonValue::Parse(reply), 4);
  } catch (const EJsonError&) {
    // The reader's own failures are the only ones allowed out.
  }

  Text ver, addr, err;
  const bool accepted = G_UtilityData.Get()->ParseFirmwareReply(reply, ver, addr, err);
  if (accepted && !err.empty()) fuzz::Broken("an accepted reply with an error text");
  if (ver.size() > TUtilityData::kFirmwareTextMax || addr.size() > TUtilityData::kFirmwareTextMax ||
      err.size() > TUtilityData::kFirmwareTextMax) {
    fuzz::Broken("an output longer than the hosts' buffers");
  }
  return 0;
}

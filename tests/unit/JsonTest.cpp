// The JSON reader of the platform layer.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>

#include "RaisedMessage.h"
#include "platform/Json.h"

using platform::EJsonError;
using platform::JsonValue;

// Parses short JSON texts with JsonValue::Parse and checks the text a value gives back, the
// lifetime of its parts, the exact EJsonError messages and the limit on nesting. Most tests ask
// the parsed value directly, and the failing calls are wrapped so that their messages can be
// compared. The nesting test instead goes through ReadBackOnASmallStack, which parses and writes
// back on a thread with a small stack and returns either the text or the error message.
TEST(Json, AValueReadsAsText) {
  // A string on its own loses its quotes and escapes, so 200 and "200" read alike. Inside an array
  // or object strings keep their quotes, and the blanks between tokens go.
  const struct {
    Text json;
    Text text;
  } cases[] = {
      {u"200", u"200"},
      {u"\"200\"", u"200"},
      {u"-1.5", u"-1.5"},
      {u"true", u"true"},
      {u"null", u"null"},
      {u"\"\\u00e9\u00e9 \\\"q\\\"\"", u"\u00e9\u00e9 \"q\""},
      {u" {\"a\": [1, \"b\"]} ", u"{\"a\":[1,\"b\"]}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonValue::Parse(c.json).AsText(), c.text) << platform::TextToUtf8(c.json);
  }
}

TEST(Json, MembersAndElementsOutliveTheWhole) {
  // Declared outside the block so that it outlives both whole and data. The last check then reads
  // a part whose parents have been destroyed.
  JsonValue element = JsonValue::Parse(u"[0]");
  {
    const JsonValue whole = JsonValue::Parse(u"{\"code\":200,\"data\":[{\"n\":\"x\"},{\"n\":\"y\"}]}");
    EXPECT_TRUE(whole.IsObject());
    EXPECT_TRUE(whole.HasMember(u"data"));
    EXPECT_FALSE(whole.HasMember(u"Data"));
    const JsonValue data = whole.Member(u"data");
    EXPECT_TRUE(data.IsArray());
    EXPECT_FALSE(data.HasMember(u"n")) << "an array has no members";
    EXPECT_EQ(data.ElementCount(), 2u);
    element = data.Element(1);
  }
  EXPECT_EQ(element.Member(u"n").AsText(), u"y");
}

TEST(Json, FailuresNameWhatIsMissing) {
  const JsonValue object = JsonValue::Parse(u"{\"a\":1}");
  const JsonValue array = JsonValue::Parse(u"[1]");
  const JsonValue withNull = JsonValue::Parse(u"{\"n\":null}");
  // Byte positions count from 1: in {"a":1} x the object takes bytes 1 to 7, the blank is 8 and
  // the stray x is 9. An empty text reports byte 1 too. 1e400 is valid JSON but lies beyond the
  // largest double, about 1.8e308, hence its own message.
  const struct {
    std::function<void()> call;
    Text message;
  } cases[] = {
      {[] { JsonValue::Parse(u"<html>"); }, u"Invalid JSON text at byte 1"},
      {[] { JsonValue::Parse(u""); }, u"Invalid JSON text at byte 1"},
      {[] { JsonValue::Parse(u"{\"a\":1} x"); }, u"Invalid JSON text at byte 9"},
      {[] { JsonValue::Parse(u"{\"size\": 1e400}"); }, u"A JSON number is out of range"},
      {[] { JsonValue::Parse(u"[-1E+400]"); }, u"A JSON number is out of range"},
      {[&] { object.Member(u"b"); }, u"No JSON member \"b\""},
      {[&] { object.NonNullMember(u"b"); }, u"No JSON member \"b\""},
      {[&] { withNull.NonNullMember(u"n"); }, u"No JSON member \"n\""},
      {[&] { array.NonNullMember(u"a"); }, u"No JSON member \"a\": the value is not an object"},
      {[&] { array.Member(u"a"); }, u"No JSON member \"a\": the value is not an object"},
      {[&] { object.ElementCount(); }, u"Not a JSON array"},
      {[&] { array.Element(1); }, u"No JSON element 1"},
      {[&] { object.Element(0); }, u"No JSON element 0: the value is not an array"},
  };
  for (const auto& c : cases) EXPECT_EQ(RaisedMessage<EJsonError>(c.call), c.message);
}

TEST(Json, ANullMemberCountsAsNoneOnlyWhereAskedSo) {
  const JsonValue object = JsonValue::Parse(u"{\"n\":null,\"z\":0,\"e\":\"\"}");
  EXPECT_TRUE(object.HasMember(u"n"));
  EXPECT_EQ(object.Member(u"n").AsText(), u"null");
  // Only null is turned away: zero and the empty string are values and pass.
  EXPECT_EQ(object.NonNullMember(u"z").AsText(), u"0");
  EXPECT_EQ(object.NonNullMember(u"e").AsText(), u"");
}

namespace {

// What reading text and then writing it back gives, on a thread with the
// stack that a host's thread may have: 1 MB, the Windows default.
Text ReadBackOnASmallStack(const Text& text) {
  struct Job {
    const Text& text;
    Text result;
  } job{text, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1024 * 1024);
  pthread_t thread;
  const auto body = [](void* argument) -> void* {
    Job& job = *static_cast<Job*>(argument);
    // An exception that left the thread's body would end the process, so its message becomes the
    // result and the caller compares it like any other text.
    try {
      job.result = JsonValue::Parse(job.text).AsText();
    } catch (const EJsonError& e) {
      job.result = e.Message();
    }
    return nullptr;
  };
  EXPECT_EQ(pthread_create(&thread, &attributes, body, &job), 0);
  // The thread works on job and text through references, so both must stay alive until it ends.
  // The result may be read only after this.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return job.result;
}

// Nested(2) gives "[[]]", so the text is twice as long as the number of levels.
Text Nested(size_t levels) { return Text(levels, u'[') + Text(levels, u']'); }

}  // namespace

// A reply within the HTTP client's 65536 bytes can nest 32768 levels, and
// writing a value back as text goes one call deeper per level.
TEST(Json, NestingIsBoundedSoThatNoTextExhaustsAThreadsStack) {
  const Text tooDeep = u"The JSON text is nested deeper than 64 levels";
  EXPECT_EQ(ReadBackOnASmallStack(Nested(32768)), tooDeep);
  EXPECT_EQ(ReadBackOnASmallStack(Nested(65)), tooDeep);
  // The object counts as a level like an array does: 1 + 64 is 65, one too many, while 64 arrays
  // alone pass.
  EXPECT_EQ(ReadBackOnASmallStack(u"{\"a\":" + Nested(64) + u"}"), tooDeep);
  EXPECT_EQ(ReadBackOnASmallStack(Nested(64)), Nested(64));
}

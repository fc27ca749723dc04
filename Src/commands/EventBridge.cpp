#include "commands/EventBridge.h"

#include <vector>

#include "commands/CallbackSlots.h"
#include "commands/HostCallback.h"
#include "runtime/AnsiText.h"

namespace {

// A text's buffer and count, alive while the event is sent.
struct PackedText {
  std::vector<uint8_t> bytes;
  int32_t count = 0;

  explicit PackedText(const Text& text) : count(AnsiByteLength(text)) {
    if (count > 0) {
      bytes.resize(static_cast<size_t>(count));
      CopyAnsiToBuffer(text, bytes);
    }
  }
  // The view points into this object, its count included, so the object must neither move nor end
  // before the callback returns.
  TEventText View() { return {count > 0 ? bytes.data() : nullptr, &count, count}; }
};

}  // namespace

bool CallCommunicationED(const TCommunicationEDArgs& a) {
  const TCommunicationED callback = G_CommunicationED.load();
  if (callback == nullptr) return false;
  const TEventText* t = a.Texts;
  return CallHost([&] {
           return callback(a.Text0.Bytes, a.Text0.CountPtr, a.Text0.Count, a.Field, a.OnePtr,
                           a.One, a.CodeA, a.CodeBPtr, a.KindPtr, a.ZeroPtr1, a.ZeroPtr2,
                           t[0].Bytes, t[0].CountPtr, t[0].Count, t[1].Bytes, t[1].CountPtr,
                           t[1].Count, t[2].Bytes, t[2].CountPtr, t[2].Count, t[3].Bytes,
                           t[3].CountPtr, t[3].Count, t[4].Bytes, t[4].CountPtr, t[4].Count,
                           t[5].Bytes, t[5].CountPtr, t[5].Count);
         }) != 0;
}

bool SendCommunicationEvent(const Text& text0, int32_t codeA, int32_t codeB, int32_t kind,
                            const Text& text1, const Text& text2, const Text& text3,
                            const Text& text4, const Text& text5, const Text& text6) {
  PackedText packed[7] = {PackedText(text0), PackedText(text1), PackedText(text2),
                          PackedText(text3), PackedText(text4), PackedText(text5),
                          PackedText(text6)};
  uint8_t field = 0;
  int32_t one = 1, zero1 = 0, zero2 = 0;
  TCommunicationEDArgs args{packed[0].View(), &field, &one,   1,      codeA,
                            &codeB,           &kind,  &zero1, &zero2, {}};
  // Text 0 has its own member in args, so Texts[0] takes packed[1] and Texts[5] takes packed[6].
  for (int i = 0; i < 6; ++i) args.Texts[i] = packed[i + 1].View();
  return CallCommunicationED(args);
}

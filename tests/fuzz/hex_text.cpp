// The hexadecimal text parsers as a host reaches them: the token count, the
// text turned into bytes at the host's offset, and bytes turned back into
// text from the host's start.
//
// Input: Count (4 bytes), Offset, Size, Start and the text-from-bytes count
// (one signed byte each), then the text (UTF-16, see HostText), whose bytes
// with a zero after them are also the buffer read from Start.
#include <algorithm>
#include <vector>

#include "support/FuzzLibrary.h"

namespace {

constexpr uint8_t kUntouched = 0xEE;

void HexTextToBytes(const std::u16string& text, int32_t count, int32_t offset, int32_t size) {
  // Exactly the room the host is asked to provide, so that a byte written
  // beyond it is the sanitizer's to see.
  const size_t room = static_cast<size_t>(std::max(offset, 0)) + static_cast<size_t>(std::max(size, 0));
  std::vector<uint8_t> buffer(std::max<size_t>(room, 1), kUntouched);
  try {
    Cmn_HexadecimalStrToBytes(fuzz::Arg(text), count, buffer.data(), offset, size);
  } catch (const TObjCmnException&) {
    if (std::any_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b != kUntouched; })) {
      fuzz::Broken("a conversion that raised wrote to the buffer");
    }
    return;
  }
  if (offset < 0 || size < 0) fuzz::Broken("a negative offset or size was accepted");
}

void BytesToText(const std::string& bytes, int32_t start, int32_t count) {
  std::vector<uint8_t> buffer(bytes.begin(), bytes.end());
  buffer.push_back(0);
  // The host vouches only for bytes inside its buffer; the zero ends every
  // read from a start inside it.
  if (start >= static_cast<int32_t>(buffer.size())) return;
  std::vector<TolvaneChar> out(static_cast<size_t>(std::max(count, 0)) + 1, u'#');
  try {
    Cmn_BytesToStrByCharUntilZero(buffer.data(), start, count, out.data());
  } catch (const TObjCmnException&) {
    if (std::any_of(out.begin(), out.end(), [](TolvaneChar c) { return c != u'#'; })) {
      fuzz::Broken("a conversion that raised wrote its text");
    }
    return;
  }
  if (start < 0) fuzz::Broken("a negative start was accepted");
  if (std::find(out.begin(), out.end(), 0) == out.end()) fuzz::Broken("the text has no terminating zero");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader in(data, size);
  const int32_t count = in.Int32();
  const int32_t offset = static_cast<int8_t>(in.Byte());
  const int32_t bytesSize = static_cast<int8_t>(in.Byte());
  const int32_t start = static_cast<int8_t>(in.Byte());
  const int32_t textCount = static_cast<int8_t>(in.Byte());
  const std::string rest = in.Rest();
  const std::u16string text = fuzz::HostText(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());

  try {
    if (Cmn_GetHexadecimalStrNum(fuzz::Arg(text)) < 1) fuzz::Broken("a token count below 1");
  } catch (const TObjCmnException&) {
    fuzz::Broken("the token count raised");
  }
  HexTextToBytes(text, count, offset, bytesSize);
  BytesToText(rest, start, textCount);
  return 0;
}

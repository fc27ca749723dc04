// What the fuzz targets share: the library started and made ready as a host
// does it, host texts made of the fuzzer's bytes, and a printer port whose
// reads hand out the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Tolvane.h"

namespace fuzz {

// Stops the program at once: an input broke a contract that no sanitizer
// sees.  libFuzzer keeps the input as a crash.
[[noreturn]] void Broken(const char* what);

// CmdsInit and Cmds_TrySetAppToReady, once for the whole run, with the
// catalogue built; CmdsUnInit runs at exit.  With hostLog, the host log is
// then turned on into a temporary file that is emptied every second, so
// every log line that shows a printer's bytes is formatted and written.
void StartReadyLibrary(bool hostLog);

// A host's text argument: the bytes read as UTF-16 code units, low byte
// first (a last odd byte is dropped), lone surrogates and all.  The text
// ends at its first zero unit, as the library reads it.
std::u16string HostText(const uint8_t* data, size_t size);

inline const TolvaneChar* Arg(const std::u16string& text) {
  return reinterpret_cast<const TolvaneChar*>(text.c_str());
}

// Reads an input from its front, never past its end: what is left after the
// end reads as zeros.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ == size_; }
  uint8_t Byte();
  int32_t Int32();  // four bytes, low byte first
  // Up to count bytes, fewer at the end of the input.
  std::string Bytes(size_t count);
  // All that is left.
  std::string Rest();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The host's port for the targets that read the printer's replies.  The port
// is always open, takes every write, and answers each read from the input,
// one read step after the other:
//
//   byte 0      bit 0: the read's result; bits 1 and 2: what the count says
//               (0 the bytes placed, 1 the bytes placed + the next byte,
//               2 minus the next byte, 3 the next four bytes as it stands)
//   byte 1      the bytes to place, at most those asked for
//   ...         those bytes, then the count's byte(s)
//
// Once the input is used up every read answers false with a count of 0.
//
// Every read is recorded, so that a target can tell what the printer said
// and hold the library to what that allows.
struct PortRead {
  size_t writesBefore;  // the port's writes made before this read
  int32_t asked;        // the count the library asked for
  bool result;          // the callback's answer
  int32_t count;        // the count the callback gave
  std::string buffer;   // the library's buffer after the call: its first min(asked, 8) bytes
};

class FuzzPort {
 public:
  // Registers the port's callbacks, a do-nothing event callback among them,
  // for the reads that follow; the reads use input until the next Begin.
  // usedUp, when given, runs once, in the first read that finds the input
  // used up.
  static void Begin(const uint8_t* data, size_t size, std::function<void()> usedUp = {});
  // The reads since Begin, in order.
  static const std::vector<PortRead>& Reads();
};

}  // namespace fuzz

// The worker's transfer: the packages, one packet, its answer and the reset.
#include <algorithm>
#include <climits>
#include <vector>

#include "commands/CommandSending.h"
#include "commands/KeywordTables.h"
#include "commands/PortLayer.h"
#include "commands/ThdPrtDown_FontLib_font_download.h"
#include "commands/UtilityData.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/ForcedUnwind.h"
#include "runtime/AnsiText.h"
#include "runtime/CmnFunc.h"
#include "runtime/CommonFunctions.h"

namespace {


// Cuts the font file into packages and gets each one accepted by the printer before the next is
// sent. Execute_Part_DownloadFile works out the count and calls SendPackage per package; that
// repeats Execute_Part_DownloadFile_Package, which builds and writes one packet and has its answer
// read. TransferState moves on acceptance alone, so its sent count is also the file offset of the
// next packet. The retry and pause counters are fields that add up over the whole transfer and end
// in the summary line.
constexpr char16_t kStars[] = u"********************";
constexpr int32_t kHeaderSize = 39;
constexpr int32_t kCommandSize = 27;
constexpr int32_t kOffsetAt = 27;
constexpr int32_t kLengthAt = 31;
constexpr int32_t kChecksumAt = 35;
constexpr int32_t kAnswerSize = 8;

// The count must be tested as well as the bytes: the answer buffer starts zeroed, so after 7 bytes
// its last byte would already pass as 00. Bytes 3 to 6 are not looked at.
bool IsAcceptance(const uint8_t (&answer)[kAnswerSize], int32_t received) {
  return received == kAnswerSize && answer[0] == 0x1B && answer[1] == 0x1C && answer[2] == 0x26 &&
         answer[7] == 0x00;
}

}  // namespace

void TThdPrtDown_FontLib_font_download::Execute_Part_DownloadFile(int32_t packageSize,
                                                                 int32_t retryNum) {
  if (!platform::FileExists(FileName)) return;
  TransferState state;
  {
    // The block ends this object's life before the summary lines and the reset command.
    platform::ExclusiveReadFile file(FileName);
    // Counts are 32-bit: a larger file would be cut short and still end as
    // whole, so it is refused instead.
    const int64_t wholeSize = file.Size();
    if (wholeSize > INT32_MAX) {
      throw platform::EInOutError(u"The file \"" + FileName + u"\" has " + platform::IntToText(wholeSize) +
                                  u" bytes, more than a download can count");
    }
    // Must come before the divisions below. A negative size passes here and is dealt with at the
    // package loop.
    if (packageSize == 0) {
      throw platform::Exception(u"The printer reported a package size of 0: nothing can be sent");
    }
    state.size = static_cast<int32_t>(wholeSize);
    // Rounds up: 2500 bytes in packages of 1024 give 2 full ones and a rest of 452, so 3. An empty
    // file gives 0.
    state.total = state.size / packageSize + (state.size % packageSize != 0 ? 1 : 0);
    SyncProAMax(state.total);
    WriteLog(LogIndent + u"FileSize:" + platform::IntToText(state.size));
    WriteLog(LogIndent + u"PackageSize:" + platform::IntToText(packageSize));
    WriteLog(LogIndent + u"TotalPackage:" + platform::IntToText(state.total));
    // This is the bare remainder: 452 for 2500 bytes, but 0 for 2048, where the last package is a
    // full one.
    WriteLog(LogIndent + u"LastPackageNum:" + platform::IntToText(state.size % packageSize));
    state.toSend = state.size;
    // A size below zero has no package to send: with a file smaller than the
    // size's magnitude the count still comes out at one, and that package
    // would have a length below zero.
    const int32_t packages = packageSize < 0 ? 0 : state.total;
    for (int32_t index = 0; index < packages; ++index) {
      // Going on after a package that was not accepted would leave a gap in the file, so the loop
      // is completed only when each package went through.
      if (IsStopping() || !SendPackage(file, index, packageSize, retryNum, state)) return;
    }
  }

  WriteLog(Text());
  WriteLog(LogIndent + kStars);
  WriteLog(LogIndent + kStars);
  // The second test keeps an empty file from counting as a success, since it has nothing left to
  // send from the start. A negative package size sends nothing either, and leaves toSend at the
  // file's size.
  const bool whole = state.toSend == 0 && state.sent > 0;
  const Text end = whole ? u"Down End! Succ!" : u"Down End! Fail!";
  // Set before the reset is written, so it stays true even if that write raises; "DownResState:1"
  // is then not sent.
  if (whole) DownSucc = true;
  WriteLogIdLine(u" " + end);
  WriteLog(LogIndent + end + u" ,DownRes:" + u",UnDownSizeNum:" + platform::IntToText(state.toSend) +
           u",DownedSizeNum:" + platform::IntToText(state.sent) + u",UtilityRes_PkgRepeatTimeMaxNum:" +
           platform::IntToText(PkgRepeatTimeMaxNum) + u",UtilityRes_PkgRepeatTimeStr:" + PkgRepeatTimeStr +
           u",UtilityRes_PkgReadResponseRepeatTimeStr:" + PkgReadResponseRepeatTimeStr);
  if (whole) {
    WriteLog(LogIndent + u"Execute_Part_DownloadFile_ResetPrinter - before");
    Execute_Part_DownloadFile_ResetPrinter();
  }
  SyncDownResState(whole);
}

bool TThdPrtDown_FontLib_font_download::SendPackage(platform::ExclusiveReadFile& file,
                                                    int32_t index, int32_t packageSize,
                                                    int32_t retryNum, TransferState& state) {
  int32_t failedAttempts = 0;
  bool sent = false;
  // A stop seen before the first attempt returns false with no failed attempt counted.
  while (!IsStopping()) {
    WriteLog(Text());
    WriteLog(LogIndent + kStars);
    WriteLog(LogIndent + kStars);
    // A full package except at the end, where the rest is shorter. A repeated attempt gets the
    // same length, because toSend changes on acceptance alone.
    const int32_t length = std::min(packageSize, state.toSend);
    WriteLog(LogIndent + u"BeforeDownCurrPackage" + u",CurrPkgIdx(0~...):" + platform::IntToText(index) +
             u",CurrPacketLengthNum:" + platform::IntToText(length) + u",UnDownSizeNum:" + platform::IntToText(state.toSend) +
             u",DownedSizeNum:" + platform::IntToText(state.sent) + u",Fs1.Position:" + platform::IntToText(file.Position()) +
             u",Fs1.Size:" + platform::IntToText(state.size));
    sent = Execute_Part_DownloadFile_Package(file, length, state.sent, index, state.total);
    if (sent) {
      // Moves length bytes from one count to the other, so toSend + sent stays equal to the file's
      // size.
      state.toSend -= length;
      state.sent += length;
      WriteLog(LogIndent + u"tmpvDownedSizeNum=" + platform::IntToText(state.sent) + u",tmpvCurrPacketLengthNum:" +
               platform::IntToText(length));
    }
    WriteLog(LogIndent + u"After_DownCurrPackage:" + u",CurrPkgIdx(0~...):" + platform::IntToText(index) +
             u",CurrPacketLengthNum:" + platform::IntToText(length) + u",UnDownSizeNum:" + platform::IntToText(state.toSend) +
             u",DownedSizeNum:" + platform::IntToText(state.sent) + u",UnDownSizeNum+DownedSizeNum:" +
             platform::IntToText(int64_t{state.toSend} + state.sent) + u",Fs1.Position:" + platform::IntToText(file.Position()) +
             u",Fs1.Size:" + platform::IntToText(state.size) + u",Res:" + BoolToText(sent));
    if (sent) {
      SyncDownProgress(state.total, index, state.size, state.sent);
      break;
    }
    ++failedAttempts;
    PkgRepeatTimeMaxNum = std::max(PkgRepeatTimeMaxNum, failedAttempts);
    // The count already includes the attempt just refused: with retryNum 3 the loop goes on after
    // 1, 2 and 3 failures and gives up at 4.
    if (failedAttempts > retryNum) break;
  }
  // Also noted for a package that got through in the end: one accepted on its third attempt adds
  // ",2".
  if (failedAttempts > 0) PkgRepeatTimeStr += u"," + platform::IntToText(failedAttempts);
  return sent;
}

bool TThdPrtDown_FontLib_font_download::Execute_Part_DownloadFile_Package(
    platform::ExclusiveReadFile& file, int32_t length, int32_t offset, int32_t index,
    int32_t total) {
  // Must precede the buffer: a length of -1 would wrap in the unsigned sum to 38 bytes, less than
  // the header written into it.
  if (length < 0) throw platform::ERangeError(u"A package of " + platform::IntToText(length) + u" bytes");
  const TObjCmnFunc& bytesOf = *G_ObjCmnFunc.Get();
  std::vector<uint8_t> packet(kHeaderSize + static_cast<size_t>(length));
  const Text command = service_.BuildDoCommand(
      G_ConstKeyDoName.Get()->Field(TConstKeyDoName::kFontDownload));
  const Text hex = bytesOf.TextToHexText(command);
  const std::vector<uint8_t> commandBytes = CommandBytesOfHex(hex);
  const Text oneLine = StripCrLf(command);
  WriteLog(LogIndent + u"Cmd1_WNum:" + platform::IntToText(static_cast<int64_t>(commandBytes.size())));
  WriteLog(LogIndent + u"    Cmd1_HexStr:" + hex + u",Cmd1_Str:" + oneLine);
  WriteLog(LogIndent + u"    Cmd1_Str:" + oneLine);
  // At most 27 bytes are copied, so a longer command cannot run into the offset field; a shorter
  // one leaves zeros behind it.
  std::copy_n(commandBytes.begin(), std::min<size_t>(commandBytes.size(), kCommandSize),
              packet.begin());
  bytesOf.PutInt32LE(offset, packet.data(), kOffsetAt);
  bytesOf.PutInt32LE(length, packet.data(), kLengthAt);

  const int64_t oldPosition = file.Position();
  // A refused attempt has already read its bytes: the second package of 1024 leaves the file at
  // 2048, and it must go back to 1024 to send the same data again.
  if (oldPosition != offset) {
    file.SetPosition(offset);
    WriteLog(LogIndent + u"Set Fs1.Position:" + u",oldPos:" + platform::IntToText(oldPosition) + u",newPos:" +
             platform::IntToText(file.Position()) + u",DownedSizeNum:" + platform::IntToText(offset));
  }
  // The buffer is zero-filled, so a short read would otherwise send zeros as file data under a
  // matching checksum.
  if (file.Read(packet.data() + kHeaderSize, length) != length) {
    throw platform::EInOutError(u"The file \"" + FileName + u"\" ended before " + platform::IntToText(length) +
                                u" bytes from offset " + platform::IntToText(offset));
  }
  const uint32_t checksum = service_.Crc32(packet.data(), kHeaderSize, length);
  // The cast keeps the bit pattern: a checksum of FFFFFFFF becomes -1 and is stored as FF FF FF
  // FF.
  bytesOf.PutInt32LE(static_cast<int32_t>(checksum), packet.data(), kChecksumAt);

  const Text step = LogIndent + u"Execute_Part_DownloadFile_Package____x - ";
  WriteLog(step + u"Before WriteData");
  const uint32_t writeStart = platform::TickCount();
  DoCmds_WriteData(packet.data(), static_cast<int32_t>(packet.size()));
  PrtRwIdTimeSum += TickDiff(writeStart, platform::TickCount());
  WriteLog(step + u"Before Execute_Part_DownloadFile_Package_SleepBeforeReadResponse");
  Execute_Part_DownloadFile_Package_SleepBeforeReadResponse();
  WriteLog(step + u"Before Execute_Part_DownloadFile_Package_ReadResponse");
  const bool accepted = Execute_Part_DownloadFile_Package_ReadResponse_2(index, total);
  WriteLog(step + u"After Execute_Part_DownloadFile_Package_ReadResponse,Res:" +
           BoolToText(accepted));
  // Sent for each attempt whose answer was judged, so a package refused once and then accepted
  // reports 0 and then 1.
  SyncDownPkgResponseState(accepted);
  return accepted;
}

void TThdPrtDown_FontLib_font_download::Execute_Part_DownloadFile_Package_SleepBeforeReadResponse() {}

// The answer may come in pieces: received is kept across the reads, and each read fills in behind
// the bytes already there. When the passes run out or a stop is seen, a partial answer counts as
// refused.
bool TThdPrtDown_FontLib_font_download::Execute_Part_DownloadFile_Package_ReadResponse_2(
    int32_t index, int32_t total) {
  uint8_t answer[kAnswerSize] = {};
  int32_t received = 0, reads = 0, extraReads = 0;
  const Text line = LogIndent + u"    " + u"...Execute_Part_DownloadFile_Package_ReadResponse_2____x";
  if (index == total - 1) {
    // This pause comes on top of the one in each pass, so with the default settings a silent
    // printer costs 100 + 30 x 100 = 3100 ms of pauses here.
    ReadPause(LastPkgSleepMs);
    for (int32_t pass = 0; pass < LastPkgReadNum && !IsStopping(); ++pass) {
      ReadPause(LastPkgSleepMs);
      ReadAnswerPart(answer, received, reads);
      WriteLog(line + u"..." + u",i=" + platform::IntToText(pass));
      if (received == kAnswerSize) break;
    }
  } else {
    while (!IsStopping()) {
      ReadAnswerPart(answer, received, reads);
      WriteLog(line + u" ... after" + u",tryReadCount=" + platform::IntToText(extraReads));
      if (received < kAnswerSize) {
        ++extraReads;
        ReadPause(PkgReadSleepMs);
      }
      // extraReads went up after the incomplete read, so with the default of 75 the loop gives up
      // after 76 reads and 76 pauses of 30 ms, 2280 ms in all.
      if (received == kAnswerSize || extraReads > PkgReadMoreNum) break;
      WriteLog(line + u" ..." + u",tryReadCount=" + platform::IntToText(extraReads));
    }
  }
  // Uses reads because extraReads stays 0 for the last package and, for the others, counts
  // incomplete reads rather than repeated ones.
  if (reads > 1) PkgReadResponseRepeatTimeStr += u"," + platform::IntToText(reads - 1);
  WriteLog(line + u" ...end " + u"," + platform::IntToText(extraReads));
  return IsAcceptance(answer, received);
}

void TThdPrtDown_FontLib_font_download::ReadPause(int32_t ms) {
  SleepMs(ms);
  SleepSum += ms;
  SleepReadResponseSum += ms;
}

void TThdPrtDown_FontLib_font_download::ReadAnswerPart(uint8_t* answer, int32_t& received,
                                                       int32_t& reads) {
  ++reads;
  if (reads >= 2) SyncDownPkgResponseReadTimeNum(reads);
  const int32_t missing = kAnswerSize - received;
  int32_t got = 0;
  bool read = false;
  const uint32_t start = platform::TickCount();
  try {
    read = DoCmds_ReadData(answer + received, missing, got);
  } catch (...) {
    platform::LetForcedUnwindPass();
    // A read that fails counts as none; the next pass reads again.
    read = false;
  }
  PrtRwIdTimeSum += TickDiff(start, platform::TickCount());
  // The host's count is not trusted beyond what was asked for.
  if (read) received += std::clamp(got, 0, missing);
}

void TThdPrtDown_FontLib_font_download::Execute_Part_DownloadFile_ResetPrinter() {
  WriteDoCommand(G_ConstKeyDoName.Get()->Field(TConstKeyDoName::kResetPrinter));
}

// The command goes out alone, without the offset, length and checksum that follow it in a packet.
void TThdPrtDown_FontLib_font_download::WriteDoCommand(const Text& actionName) {
  const Text command = service_.BuildDoCommand(actionName);
  WriteHexCommand(G_ObjCmnFunc.Get()->TextToHexText(command));
}

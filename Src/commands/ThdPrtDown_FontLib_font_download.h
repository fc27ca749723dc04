// TThdPrtDown_FontLib_font_download: the worker thread that copies one font
// file to the printer.
//
// Its starter (TUtilityData::StartFontDownload) makes it suspended, lists it,
// sets FileName and JobId and starts it; it runs Execute once and stays
// listed until the supervisor, a stop by job id or the shut-down frees it.
// It reopens the host's port, asks the printer for its package size, sends
// the file in packets (the "font_download" do command, the file offset, the
// data length, the checksum and the data), checks the printer's 8-byte
// answer to every packet, sends a refused packet again a bounded number of
// times and ends with a printer reset.  Every step is reported to the host's
// event callback (code A 2, code B 1) under the event mutex and traced in the
// host log while debugging; a trace line that cannot be written skips no
// step and no event.  Nothing it raises leaves the thread.  A thread that
// the system ends inside a host callback (pthread_exit, a cancellation) ends
// there: no closing step and no further event, the event mutex released on
// the way; the worker stays listed until the supervisor frees it.
//
// A stop (Stop) is seen only at the start of Execute, at the start of the
// port phase, before every package, before every attempt of a package and
// before every answer read; a port call already running is not interrupted.
// Closing the port and "ThdFinished:1" follow every stop.
//
// Packet, integers little-endian:  0  27 bytes  the do command "font_download"
//                                 27   4        file offset (bytes sent so far)
//                                 31   4        data length n
//                                 35   4        Crc32 of the n data bytes
//                                 39   n        the file's bytes
// Answer: 8 bytes, accepted when all arrived and bytes 0, 1, 2 and 7 are
// 1B 1C 26 and 00.
#pragma once

#include <cstdint>

#include "commands/JobWorker.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Text.h"

class TUtilityData;

class TThdPrtDown_FontLib_font_download : public TThdJobWorker {
 public:
  // Not started.  The worker uses service for its commands, reads and
  // checksum, not the global that holds it: shut-down clears that global
  // before the service object's destructor stops the workers.
  explicit TThdPrtDown_FontLib_font_download(TUtilityData& service);

  // ---- set by the starter before the thread runs.
  Text FileName;

  // ---- settings; read by the thread only.
  Text LogIndent = u"    ";  // prefix of every log line of the worker
  int32_t PackageSize;        // replaced by the printer's answer, or 1024, before the transfer
  int32_t PkgRetryNum = 3;    // sends of a refused packet after the first; above 6 counts as 6
  int32_t LastPkgReadNum = 30;  // read passes for the answer to the last packet
  int32_t PkgReadMoreNum = 75;  // further reads allowed for the answer to any other packet
  int32_t LastPkgSleepMs = 100;  // pause before each answer read of the last packet
  int32_t PkgReadSleepMs = 30;   // pause after an incomplete answer read of any other packet

  // ---- results; written by the thread, read by others only after it ended.
  int32_t PkgRepeatTimeMaxNum = 0;    // most failed attempts of one packet
  Text PkgRepeatTimeStr;              // "," + failed attempts, per packet that failed
  Text PkgReadResponseRepeatTimeStr;  // "," + extra reads, per answer that took several
  bool DownSucc = false;              // the whole file went through
  int32_t DownSeconds = 0;            // whole seconds the thread ran
  int32_t SleepSum = 0;               // ms of the package-size wait and the answer-read pauses
  int32_t SleepReadResponseSum = 0;   // ms of the answer-read pauses alone
  uint32_t PrtRwIdTimeSum = 0;        // ms inside packet writes and answer reads

  // ---- the steps of Execute, each run only by it (public for the tests).

  // The port phase: returns at once when stopping or when FileName does not
  // exist (nothing is sent).  Otherwise sends the four opening events, closes
  // the port when open, opens it and, when it then is open, empties the read
  // buffer, asks the package size and runs the transfer.  Closes the port
  // whatever happened, then passes a failure on.
  void Execute_PrtDownFontLibFontDownload();
  // Writes the getval command for "pack_length", waits 100 ms and reads once
  // 4 bytes.  True with size := their little-endian value only when the read
  // answered true with exactly 4 bytes; otherwise false and size := 1024.
  // The value is not checked.
  bool Execute_GetDevPackageSize(int32_t& size);
  // Sends the file in packages of packageSize bytes (the last one shorter),
  // each up to retryNum + 1 times while refused.  Abandoned (returns with no
  // further line or event) when the file is gone, a packet was refused more
  // than retryNum times, or a stop was seen.  Otherwise ends with the
  // summary lines and, when every byte went and at least one, DownSucc, the
  // reset command and "DownResState:1"; else "DownResState:0".  Raises for a
  // package size of 0, a file that cannot be opened, is larger than a 32-bit
  // count, or turns out shorter than its size.
  void Execute_Part_DownloadFile(int32_t packageSize, int32_t retryNum);
  // Builds and writes one packet of length bytes from offset on, then reads
  // and judges its answer: true when accepted.  Moves the file back to offset
  // when it is elsewhere (after a refused attempt).  Raises when the file
  // gives fewer than length bytes there, or length is negative.
  bool Execute_Part_DownloadFile_Package(platform::ExclusiveReadFile& file, int32_t length,
                                         int32_t offset, int32_t index, int32_t total);
  // Between writing a packet and reading its answer: waits nothing.
  void Execute_Part_DownloadFile_Package_SleepBeforeReadResponse();
  // Reads the 8-byte answer to package index of total: for the last package
  // up to LastPkgReadNum passes, each after a LastPkgSleepMs pause (one more
  // before the first); for any other at once and up to PkgReadMoreNum more
  // reads, each after a PkgReadSleepMs pause.  A read that raises counts as
  // none.  True when the answer is accepted.
  bool Execute_Part_DownloadFile_Package_ReadResponse_2(int32_t index, int32_t total);
  // Writes the "reset_printer" do command; no answer is read.
  void Execute_Part_DownloadFile_ResetPrinter();

  // ---- events: each waits for the event mutex without time limit, sends
  // one event with code A 2 and code B 1, and releases the mutex whatever
  // happens.  A failure of the host's callback passes on.
  void SendEvent(const Text& text0, int32_t kind, const Text& text1, const Text& text2 = Text(),
                 const Text& text3 = Text(), const Text& text4 = Text(),
                 const Text& text5 = Text(), const Text& text6 = Text());
  // "LblPInfo.Visible:1", "proA.Visible:1", the bare kind-1 event, "proA.Position:0".
  void SyncShowProgress();
  void SyncOpenPortState(bool open);
  void SyncProAMax(int32_t total);
  void SyncDownPkgResponseReadTimeNum(int32_t readNumber);
  void SyncDownPkgResponseState(bool accepted);
  // Kind 2: "total,index,size,sent" and the four numbers with their names.
  void SyncDownProgress(int32_t total, int32_t index, int32_t size, int32_t sent);
  void SyncDownResState(bool whole);
  // "DownResState_2:1" with "Res_DownSeconds:" + DownSeconds.
  void SyncDownResState_2();
  void SyncThdFinished();

  // ---- host-log lines, written while debugging.  A line that cannot be
  // written is dropped and raises nothing: the download and its events go on.
  void WriteLog(const Text& text);
  // LogIndent + "(LogId:20200719_085801)" + text.
  void WriteLogIdLine(const Text& text);

 protected:
  // Runs the port phase unless stopping, then, whatever happened, logs the
  // counters and sends "DownResState_2:1" (after a whole download) and
  // "ThdFinished:1"; a failure is logged as "ERRNO:20200719_132101!" last.
  void Execute() override;

 private:
  TUtilityData& service_;

  // Where the transfer stands: the file's size, the package count, the bytes
  // still to send and those sent.
  struct TransferState {
    int32_t size = 0, total = 0, toSend = 0, sent = 0;
  };

  // The attempts of one package, while refused and not stopping: true once
  // accepted, false when abandoned (refused more than retryNum times, or a
  // stop seen before an attempt).
  bool SendPackage(platform::ExclusiveReadFile& file, int32_t index, int32_t packageSize,
                   int32_t retryNum, TransferState& state);
  // The port phase up to its closing: the port closed when open, opened and
  // tested, and, when it is open, the read buffer emptied, the package size
  // asked and the transfer run.
  void OpenPortAndDownload(int32_t retryNum);
  // Closes the port, logging its result or its failure, and logs whether it is open.
  void ClosePortAtEnd();
  // Asks whether the port is open and logs the answer.
  bool LogIsPortOpen();
  // What follows the port phase whatever happened: DownSeconds, the counter
  // lines and the closing events.
  void FinishExecute(TDateTime started);
  // A pause of the answer reads, counted in SleepSum and SleepReadResponseSum.
  void ReadPause(int32_t ms);
  // One read of the bytes still missing from answer, counted into received.
  void ReadAnswerPart(uint8_t* answer, int32_t& received, int32_t& reads);
  // Writes a do command through the hexadecimal form every sender uses.
  void WriteDoCommand(const Text& actionName);
};

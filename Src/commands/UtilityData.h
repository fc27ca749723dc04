// TUtilityData: the library's service object.  One instance, made by
// CmdsInit right after TUtilityVar and freed by CmdsUnInit right before it.
//
// Its constructor sets up what the command layer needs at run time: the
// event mutex, the worker list and its lock, the two keyword row lists
// (all held in TUtilityVar), the 1000 ms timer FTmA with its debug version
// query, and the supervising thread TThdMg.  Its destructor takes them down
// in the reverse order, stopping the timer and every thread before the lists
// they use are freed.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Text.h"
#include "platform/Timer.h"
#include "runtime/Singleton.h"

class TUtilityData {
 public:
  // Needs TUtilityVar and the keyword tables.  Writes no log line.  A failure
  // takes down again what was set up so far and passes on.
  TUtilityData();
  virtual ~TUtilityData();
  TUtilityData(const TUtilityData&) = delete;
  TUtilityData& operator=(const TUtilityData&) = delete;

  // ---- port reads; each goes through DoCmds_ReadData, so through the ready
  // gate and the log lines of Cmds_ReadData.

  // One read of up to want bytes into buf; got goes to the host as the
  // caller left it and holds the count the host reported.  The read's answer.
  bool ReadData(uint8_t* buf, int32_t want, int32_t& got);
  // Drops what waits in the port: one read of up to 512 bytes.  count := the
  // bytes dropped when the read answered true, else unchanged.  Always false.
  bool ClearReadBuffer(int32_t& count);
  // Reads until want bytes arrived, making at most maxRetries + 1 reads (at
  // least one) and pausing sleepMs after every read that leaves bytes
  // missing.  Only the reported counts matter, not the reads' answers.  buf
  // receives the bytes in arrival order, at most want of them, written once
  // at the end; got := the total count reported (which may exceed want).  A
  // failing read raises TObjCmnException "ERRNO:20200729_160501,Msg:" + its
  // message; got is then 0 and buf untouched.
  void ReadWithRetry(uint8_t* buf, int32_t want, int32_t& got, int32_t maxRetries, int32_t sleepMs);

  // ---- command builders; they keep no state and only read the keyword
  // tables and the action row list, so any thread may use them.

  // ESC FS "& V1 " "do " + the quoted action of actionName + CR LF, one
  // character per byte.  An unknown action name leaves nothing between
  // "do " and CR LF.
  Text BuildDoCommand(const Text& actionName) const;
  // ESC FS "& V1 " "getval " + quotedKey unchanged + CR LF, as 8-bit text;
  // waitMs := the wait before reading the answer (GetValReplyWaitMs).
  AnsiText BuildGetValCommand(const AnsiText& quotedKey, int32_t& waitMs) const;
  // The same command as UTF-16 text, one character per byte.
  Text BuildGetValCommandText(const AnsiText& quotedKey, int32_t& waitMs) const;
  // The 19-byte numeric getkey command as hexadecimal text: ESC FS "& V1 "
  // "getkey" CR LF, the low 8 bits of area, keyNo low byte first, 01.
  Text BuildGetKeyCommandHex(int16_t keyNo, int32_t area) const;
  // 100: milliseconds between a getval command and the read of its answer.
  int32_t GetValReplyWaitMs() const { return 100; }
  // 1024: the font-download package size used unless the printer reports one.
  int32_t GetDefaultPackageSize() const { return 1024; }

  // ---- the timer.

  // The tick of FTmA: while debugging, with "Test01Falg.txt" in the debug
  // folder (the folder text is a prefix), runs the version query once and
  // renames the marker to "Test01Falg --RenameByExe.txt".  A rename that fails
  // leaves the query off for the life of this object.  The timer is enabled
  // again whatever happens; a failure of the query passes on.
  void FTmA_Timer();
  // Opens the port, writes the getval command for "version", reads once up
  // to 9 bytes without a pause and closes the port.  The answer shows only
  // in the read's log lines.  Catches nothing.
  void RunDebugVersionQuery();

  // ---- the checksum of the font-download packets.

  // The reflected CRC-32 of polynomial EDB88320 over bytes[start ..
  // start + count - 1], with the register starting at 0 instead of FFFFFFFF,
  // the result inverted: "123456789" gives D202D277 (the common CRC-32
  // CBF43926), no bytes or only zero bytes give FFFFFFFF.
  uint32_t Crc32(const uint8_t* bytes, int32_t start, int32_t count) const;

  // ---- downloads.

  // Starts a font download of fileName on a worker of its own: under the
  // worker-list lock, lists a new worker, gives it the file and a new job id
  // (also handed out in jobId) and starts it.  A missing file starts nothing:
  // msg := "File Not Exists", msgLen and jobId stay as they were.  Otherwise
  // msg := empty and msgLen := 0.  Always false; the worker reports the
  // outcome through the host's event callback.
  bool StartFontDownload(const Text& fileName, Text& msg, int32_t& msgLen, Text& jobId);
  // Stops the first listed worker whose job id is jobId (exact and
  // case-sensitive) and that no stop has reached yet, and writes the host-log
  // line "... PrtDown_FontLib_font_download__Stop____x ,After,Succ ...";
  // true.  Without such a worker: the line with ",After,NotFound" and false.
  // The platform's exception when the worker list does not exist (before
  // CmdsInit).
  // Called inside a host callback that the library runs (the event callback,
  // a port callback), it does not wait: the worker is asked to stop and stays
  // listed until it has ended, after the callback, and is freed then as any
  // ended worker is; a later stop by its id meanwhile finds none.
  // Otherwise the worker is taken out of the list under the lock, then
  // waited for without the lock (it then has closed the port and sent its
  // closing events) and freed.
  bool StopFontDownload(const Text& jobId);
  // Stops, waits for and frees every listed worker, the last started first,
  // each taken out of the list under the worker-list lock and waited for
  // without it; then waits until no stop by job id still waits for a worker.
  void StopAllFontDownloads();

  // ---- the firmware query; it runs on the calling thread and blocks it for
  // as long as the request takes.

  // One GET of baseUrl + "?name=" + name, joined without any encoding (the
  // address is also kept in LastFirmwareQueryAddress), with redirects
  // followed, the read time-out WebReadTimeoutMs and the content type
  // "application/json".  url := the address; reply := the reply text; the
  // result and ver, addr, err are ParseFirmwareReply's, err left empty when
  // the parse had none.  A failed request (no client, no connection, the
  // time-out, an HTTP error status) writes the host-log line
  // "Cmds_GetPrtFirmwareLastOutputInfo____x-except-20200819_174501(Tolvane.dll)"
  // and gives false with the client's message in err and reply empty; while
  // debugging, ver and addr then hold the values of a built-in sample reply.
  // A reply of more than kFirmwareTextMax bytes fails as a request does.
  // Every output is written.  Raises only what that log line raises.
  bool QueryFirmwareInfo(const Text& baseUrl, const Text& name, Text& ver, Text& addr, Text& err,
                         Text& url, Text& reply);
  // Reads a reply: a JSON object whose "code" reads as the text "200" and
  // whose "data" array holds an element gives true, with ver := that first
  // element's "bd_name" and addr := its "bd_fileaddress", both as text.
  // Another "code", or "data" missing or empty, gives false with ver, addr
  // and err empty.  A reply that cannot be read so (not JSON, not an object,
  // "data" no array, a member missing or null in the element, a version
  // name or file address longer than kFirmwareTextMax) gives false with the
  // reason in err; ver may hold the version name already.  Raises nothing.
  bool ParseFirmwareReply(const Text& reply, Text& ver, Text& addr, Text& err) const;
  // The most characters that ver, addr, err or reply ever hold.  The reply
  // comes from outside and the host's buffers carry no length, so this bound
  // is what lets a host size them.
  static constexpr size_t kFirmwareTextMax = 65536;

  Text LastFirmwareQueryAddress;
  int32_t WebReadTimeoutMs = 5000;
  bool TimerBusy = false;  // set while the timed query runs; used by FTmA_Timer only

 private:
  void LoadKeyNameIS();
  // The destructor's steps; each skips what was never set up.
  void TakeDown();

  std::unique_ptr<platform::Timer> FTmA;
};

extern GlobalSingleton<TUtilityData> G_UtilityData;

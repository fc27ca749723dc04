// The printer behind the host's port callbacks, for the tests and the sample
// host.
//
// It records every callback call it receives, in order, with every byte
// written, and answers reads the way a printer would: the answer to a getval
// command for a key it knows (such as "version", and "pack_length" with its
// package size), the one byte that answers a numeric getkey command, and the
// 8-byte answer to a font-download packet, whose header, offset, length and
// checksum it checks and whose data it puts together into the received font.  Tests script other answers (in chunks,
// short, silent, failing, or reporting more bytes than asked) and switch
// faults on (a callback that returns false or throws).  It also records the
// host's event callback with all 29 arguments as received.
//
// The callback types carry no context, so the callbacks reach the one
// simulator that exists at a time.  They may be called from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Tolvane.h"

// The nine registration exports of a library, through which the simulator's
// callbacks are registered.
struct PortRegistrations {
  void(TOLVANE_STDCALL* RegIoIsPortOpen)(TIoIsPortOpen);
  void(TOLVANE_STDCALL* RegIoOpenPort)(TIoOpenPort);
  void(TOLVANE_STDCALL* RegIoClosePort)(TIoClosePort);
  void(TOLVANE_STDCALL* RegIoWriteData)(TIoWriteData);
  void(TOLVANE_STDCALL* RegIoReadData)(TIoReadData);
  void(TOLVANE_STDCALL* RegIoReadBuf)(TIoReadBuf);
  void(TOLVANE_STDCALL* RegIoReadDataEOF)(TIoReadDataEOF);
  void(TOLVANE_STDCALL* RegIoReadBufEOF)(TIoReadBufEOF);
  TolvaneBool(TOLVANE_STDCALL* RegCommunicationED)(TCommunicationED);
};

// The registration exports of a loaded library: anything whose Get<Fn>(name)
// resolves an export by name, as HostLibrary does.
template <class Library>
PortRegistrations RegistrationsOf(const Library& lib) {
  PortRegistrations r{};
  r.RegIoIsPortOpen = lib.template Get<void TOLVANE_STDCALL(TIoIsPortOpen)>("Cmds_RegIoIsPortOpen");
  r.RegIoOpenPort = lib.template Get<void TOLVANE_STDCALL(TIoOpenPort)>("Cmds_RegIoOpenPort");
  r.RegIoClosePort = lib.template Get<void TOLVANE_STDCALL(TIoClosePort)>("Cmds_RegIoClosePort");
  r.RegIoWriteData = lib.template Get<void TOLVANE_STDCALL(TIoWriteData)>("Cmds_RegIoWriteData");
  r.RegIoReadData = lib.template Get<void TOLVANE_STDCALL(TIoReadData)>("Cmds_RegIoReadData");
  r.RegIoReadBuf = lib.template Get<void TOLVANE_STDCALL(TIoReadBuf)>("Cmds_RegIoReadBuf");
  r.RegIoReadDataEOF =
      lib.template Get<void TOLVANE_STDCALL(TIoReadDataEOF)>("Cmds_RegIoReadDataEOF");
  r.RegIoReadBufEOF = lib.template Get<void TOLVANE_STDCALL(TIoReadBufEOF)>("Cmds_RegIoReadBufEOF");
  r.RegCommunicationED =
      lib.template Get<TolvaneBool TOLVANE_STDCALL(TCommunicationED)>("Cmds_RegCommunicationED");
  return r;
}

class PrinterSimulator {
 public:
  enum class Call {
    IsPortOpen,
    OpenPort,
    ClosePort,
    WriteData,
    ReadData,
    ReadBuf,
    ReadDataEOF,
    ReadBufEOF,
  };

  // What a callback does instead of its usual work.
  enum class Fault { None, ReturnFalse, Throw };

  // One callback call as the simulator received it.
  struct Record {
    Call call = Call::IsPortOpen;
    bool result = false;
    bool raised = false;
    std::vector<uint8_t> bytes;    // WriteData: the bytes written; ReadData: the bytes placed
    int32_t length = 0;            // WriteData: Len; ReadData: ExpectLen
    int32_t actualLenIn = 0;       // ReadData: *ActualLen as the library passed it
    int32_t reportedLen = 0;       // ReadData: what was written to *ActualLen
    int32_t stateIn = 0;           // OpenPort, ClosePort: *State on entry
    std::vector<intptr_t> values;  // the further read variants: their arguments
    std::chrono::steady_clock::time_point at;
  };

  // One scripted answer to a read: the bytes placed (at most the bytes
  // asked for), the count reported (the bytes placed unless given; it may
  // be larger than asked), the result, or a failure.
  struct ReadStep {
    ReadStep(std::vector<uint8_t> bytes = {}, std::optional<int32_t> reported = std::nullopt,
             bool result = true, bool raise = false)
        : bytes(std::move(bytes)), reported(reported), result(result), raise(raise) {}

    std::vector<uint8_t> bytes;
    std::optional<int32_t> reported;
    bool result;
    bool raise;
  };

  // One text of an event as the host received it.
  struct EventText {
    bool nilBytes = true;     // its byte pointer was nil
    bool nilCountPtr = true;  // its count pointer was nil
    int32_t countViaPtr = 0;  // what the count pointer pointed at
    int32_t count = 0;        // the count argument
    std::string bytes;        // the count bytes at the byte pointer
  };

  // One event: the 29 arguments as the host received them, and the thread
  // that sent it.
  struct Event {
    EventText texts[7];
    bool nilField = true;                       // argument 4
    int32_t oneViaPtr = 0, one = 0, codeA = 0;  // arguments 5, 6, 7
    int32_t codeB = 0, kind = 0;                // through arguments 8 and 9
    int32_t zero1 = -1, zero2 = -1;             // through arguments 10 and 11
    bool nilIntPtrs = false;                    // any of arguments 5, 8 to 11 was nil
    std::thread::id thread;
  };

  // One font-download packet as the printer received it, with its checks.
  struct FontPacket {
    int32_t offset = 0;      // as its header says
    int32_t length = 0;      // as its header says
    uint32_t checksum = 0;   // as its header says
    size_t size = 0;         // the bytes written
    bool lengthOk = false;   // size is 39 + length
    bool offsetOk = false;   // offset is the size of the font received so far
    bool checksumOk = false; // checksum is Checksum of the data
    bool kept = false;       // the answer accepted it and its data joined the font
    bool Valid() const { return lengthOk && offsetOk && checksumOk; }
  };

  // How the printer answers one font packet: the answer's bytes (fewer than
  // 8 make a short answer, none no answer at all) and the sizes of the chunks
  // in which they arrive, one more chunk becoming readable after each read
  // (empty: all at once).
  struct PacketAnswer {
    PacketAnswer(std::vector<uint8_t> bytes = Accepting(), std::vector<size_t> chunks = {})
        : bytes(std::move(bytes)), chunks(std::move(chunks)) {}

    std::vector<uint8_t> bytes;
    std::vector<size_t> chunks;
  };

  // Becomes the printer behind the callbacks; only one may exist at a time.
  PrinterSimulator();
  ~PrinterSimulator();
  PrinterSimulator(const PrinterSimulator&) = delete;
  PrinterSimulator& operator=(const PrinterSimulator&) = delete;

  // Registers the callbacks, the event callback among them, through r.
  void Register(const PortRegistrations& r) const;

  // ---- the printer.
  // The answer to a getval command for key (unquoted); "version" answers
  // "V2.10.05" unless set otherwise.
  void SetGetValReply(const std::string& key, std::vector<uint8_t> reply);
  // The byte that answers a numeric getkey command for keyNo, in any area;
  // 106 answers 1 and 115 answers 0 unless set otherwise.
  void SetKeyValue(int16_t keyNo, uint8_t value);
  // Scripted answers, used by the next reads, one each, before the
  // printer's own answers.
  void ScriptReads(std::vector<ReadStep> steps);
  // A printer that sends nothing at all.
  void SetSilent(bool silent);
  void SetFault(Call call, Fault fault);
  void SetEventFault(Fault fault);
  void SetPortOpen(bool open);
  bool PortOpen() const;

  // ---- what the host does besides answering: a handler runs on the
  // calling thread with the simulator unlocked, so that it may call the
  // library, as a host's own handlers do.  None unless set.
  // Runs at the start of every port callback, before it does its work.
  void SetPortHandler(std::function<void(Call)> handler);
  // Runs with every event once it is recorded, before the callback returns.
  void SetEventHandler(std::function<void(const Event&)> handler);

  // ---- font downloads.
  // The package size that answers "pack_length", 4 bytes little-endian;
  // 1024 unless set.  SetGetValReply("pack_length", ...) sets any other answer.
  void SetPackageSize(int32_t size);
  // Answers to the next font packets, one each in order of arrival.
  void ScriptPacketAnswers(std::vector<PacketAnswer> answers);
  // The answer to every packet that no script answers; without one (the
  // default) a valid packet is accepted and any other refused.
  void SetPacketAnswer(std::optional<PacketAnswer> answer);
  // 1B 1C 26 00 00 00 00 00 and 1B 1C 26 00 00 00 00 01.
  static std::vector<uint8_t> Accepting();
  static std::vector<uint8_t> Refusing();
  // The printer's checksum: the reflected CRC-32 of EDB88320 with the
  // register starting at 0, inverted at the end.
  static uint32_t Checksum(const std::vector<uint8_t>& data);
  std::vector<FontPacket> FontPackets() const;
  // The font as the kept packets put it together.
  std::vector<uint8_t> ReceivedFont() const;

  // ---- what happened.
  std::vector<Record> Records() const;
  std::vector<Record> RecordsOf(Call call) const;
  std::vector<Call> Calls() const;
  std::vector<Event> Events() const;
  // Forgets the records, events, font packets and received font, and the
  // answers not yet read.
  void Clear();

  // ---- the commands the printer understands, as the library sends them.
  static std::vector<uint8_t> DoCommand(const std::string& action);
  static std::vector<uint8_t> GetValCommand(const std::string& key);
  static std::vector<uint8_t> GetKeyCommand(int16_t keyNo, uint8_t area);
  // Two upper-case hexadecimal digits per byte, separated by one blank.
  static std::string Hex(const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> Bytes(const std::string& text);
  static const char* CallName(Call call);

 private:
  static TolvaneBool TOLVANE_STDCALL OnIsPortOpen();
  static TolvaneBool TOLVANE_STDCALL OnOpenPort(int32_t* State);
  static TolvaneBool TOLVANE_STDCALL OnClosePort(int32_t* State);
  static TolvaneBool TOLVANE_STDCALL OnWriteData(const uint8_t* Data, int32_t Len);
  static TolvaneBool TOLVANE_STDCALL OnReadData(uint8_t* Buf, int32_t ExpectLen,
                                                int32_t* ActualLen);
  static TolvaneBool TOLVANE_STDCALL OnReadBuf(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                                               intptr_t);
  static TolvaneBool TOLVANE_STDCALL OnReadDataEOF(intptr_t, intptr_t, intptr_t, intptr_t);
  static TolvaneBool TOLVANE_STDCALL OnReadBufEOF(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                                                  intptr_t, intptr_t, intptr_t);
  static TolvaneBool TOLVANE_STDCALL OnEvent(uint8_t* Text0, int32_t* Text0LenPtr, int32_t Text0Len,
                                             uint8_t* Field, int32_t* OnePtr, int32_t One,
                                             int32_t CodeA, int32_t* CodeBPtr, int32_t* KindPtr,
                                             int32_t* ZeroPtr1, int32_t* ZeroPtr2, uint8_t* Text1,
                                             int32_t* Text1LenPtr, int32_t Text1Len, uint8_t* Text2,
                                             int32_t* Text2LenPtr, int32_t Text2Len, uint8_t* Text3,
                                             int32_t* Text3LenPtr, int32_t Text3Len, uint8_t* Text4,
                                             int32_t* Text4LenPtr, int32_t Text4Len, uint8_t* Text5,
                                             int32_t* Text5LenPtr, int32_t Text5Len, uint8_t* Text6,
                                             int32_t* Text6LenPtr, int32_t Text6Len);

  static PrinterSimulator& Current();
  // Records the call and applies its fault; true when the fault decides the
  // result (false), raising when the fault is Throw.
  bool Faulted(Record& record);
  void Answer(const std::vector<uint8_t>& command);
  void AnswerFontPacket(const std::vector<uint8_t>& packet);
  // What the printer sends: its first chunk readable now, the others later.
  void Send(const std::vector<uint8_t>& bytes, const std::vector<size_t>& chunks);
  Record& Add(Call call);
  void RunPortHandler(Call call);

  mutable std::mutex mutex_;
  std::vector<Record> records_;
  std::vector<Event> events_;
  std::deque<ReadStep> script_;
  std::deque<uint8_t> pending_;  // what the printer has sent and nobody read yet
  std::deque<std::vector<uint8_t>> laterChunks_;  // sent, readable one more after each read
  std::deque<PacketAnswer> packetScript_;
  std::optional<PacketAnswer> packetAnswer_;
  std::vector<FontPacket> fontPackets_;
  std::vector<uint8_t> receivedFont_;
  std::map<std::string, std::vector<uint8_t>> getValReplies_;
  std::map<int16_t, uint8_t> keyValues_;
  std::map<Call, Fault> faults_;
  Fault eventFault_ = Fault::None;
  std::function<void(Call)> portHandler_;
  std::function<void(const Event&)> eventHandler_;
  bool silent_ = false;
  bool open_ = false;
};

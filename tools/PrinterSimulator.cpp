#include "PrinterSimulator.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace {

std::atomic<PrinterSimulator*> g_current{nullptr};

// Constants of static storage that nothing destroys: a host may return from
// main while a download's worker still calls the simulator.
constexpr char kPrefix[] = "\x1B\x1C& V1 ";
constexpr char kCrLf[] = "\r\n";

bool StartsWith(const std::vector<uint8_t>& bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

// The quoted key of a getval command, or nothing.
std::optional<std::string> GetValKey(const std::vector<uint8_t>& command) {
  const std::string head = std::string(kPrefix) + "getval \"";
  const std::string tail = std::string("\"") + kCrLf;
  if (!StartsWith(command, head) || command.size() < head.size() + tail.size()) return std::nullopt;
  const std::string text(command.begin(), command.end());
  if (text.compare(text.size() - tail.size(), tail.size(), tail) != 0) return std::nullopt;
  return text.substr(head.size(), text.size() - head.size() - tail.size());
}

// The key number of a numeric getkey command, or nothing.
std::optional<int16_t> GetKeyNumber(const std::vector<uint8_t>& command) {
  const std::string head = std::string(kPrefix) + "getkey" + kCrLf;
  if (command.size() != head.size() + 4 || !StartsWith(command, head) || command[18] != 1) {
    return std::nullopt;
  }
  return static_cast<int16_t>(command[16] | (command[17] << 8));
}

// Copies the text by its count argument, not by the value behind countPtr, so the two can be
// compared afterwards. A null pointer or a count of zero or less leaves bytes empty.
PrinterSimulator::EventText TextOf(const uint8_t* bytes, const int32_t* countPtr, int32_t count) {
  PrinterSimulator::EventText text;
  text.nilBytes = bytes == nullptr;
  text.nilCountPtr = countPtr == nullptr;
  text.countViaPtr = countPtr == nullptr ? 0 : *countPtr;
  text.count = count;
  if (bytes != nullptr && count > 0) text.bytes.assign(reinterpret_cast<const char*>(bytes), count);
  return text;
}

// A 32-bit value, low byte first.
std::vector<uint8_t> LittleEndian(int32_t value) {
  // Unsigned, so that a negative value shifts as a plain bit pattern: 1024 becomes 00 04 00 00 and
  // -1 becomes FF FF FF FF.
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
          static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                              (static_cast<uint32_t>(bytes[at + 3]) << 24));
}

constexpr size_t kPacketHeader = 39;
// Every font packet begins with the do command "font_download".
constexpr char kFontPacketHead[] = "\x1B\x1C& V1 do \"font_download\"\r\n";

// Bytes 3 to 6 are not compared. An answer of another length, such as a shortened scripted one,
// does not count as acceptance.
bool Accepts(const std::vector<uint8_t>& answer) {
  return answer.size() == 8 && answer[0] == 0x1B && answer[1] == 0x1C && answer[2] == 0x26 &&
         answer[7] == 0x00;
}

}  // namespace

PrinterSimulator::PrinterSimulator() {
  getValReplies_["version"] = Bytes("V2.10.05");
  getValReplies_["pack_length"] = LittleEndian(1024);
  keyValues_[106] = 1;
  keyValues_[115] = 0;
  PrinterSimulator* none = nullptr;
  // Claims the slot in one step, so two constructors cannot both succeed. An object whose
  // constructor throws never runs its destructor, so a failed second simulator leaves the first in
  // place.
  if (!g_current.compare_exchange_strong(none, this)) {
    throw std::logic_error("only one printer simulator may exist at a time");
  }
}

// Frees the slot for the next simulator but unregisters nothing; a callback that arrives while the
// slot is empty ends in the logic_error of Current.
PrinterSimulator::~PrinterSimulator() { g_current.store(nullptr); }

PrinterSimulator& PrinterSimulator::Current() {
  PrinterSimulator* current = g_current.load();
  if (current == nullptr) throw std::logic_error("no printer simulator behind the port");
  return *current;
}

void PrinterSimulator::Register(const PortRegistrations& r) const {
  r.RegIoIsPortOpen(&OnIsPortOpen);
  r.RegIoOpenPort(&OnOpenPort);
  r.RegIoClosePort(&OnClosePort);
  r.RegIoWriteData(&OnWriteData);
  r.RegIoReadData(&OnReadData);
  r.RegIoReadBuf(&OnReadBuf);
  r.RegIoReadDataEOF(&OnReadDataEOF);
  r.RegIoReadBufEOF(&OnReadBufEOF);
  r.RegCommunicationED(&OnEvent);
}

void PrinterSimulator::SetGetValReply(const std::string& key, std::vector<uint8_t> reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  getValReplies_[key] = std::move(reply);
}

void PrinterSimulator::SetKeyValue(int16_t keyNo, uint8_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  keyValues_[keyNo] = value;
}

void PrinterSimulator::ScriptReads(std::vector<ReadStep> steps) {
  std::lock_guard<std::mutex> lock(mutex_);
  script_.insert(script_.end(), steps.begin(), steps.end());
}

void PrinterSimulator::SetSilent(bool silent) {
  std::lock_guard<std::mutex> lock(mutex_);
  silent_ = silent;
}

void PrinterSimulator::SetFault(Call call, Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_[call] = fault;
}

void PrinterSimulator::SetEventFault(Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  eventFault_ = fault;
}

void PrinterSimulator::SetPortHandler(std::function<void(Call)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  portHandler_ = std::move(handler);
}

void PrinterSimulator::SetEventHandler(std::function<void(const Event&)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  eventHandler_ = std::move(handler);
}

void PrinterSimulator::RunPortHandler(Call call) {
  std::function<void(Call)> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    handler = portHandler_;
  }
  if (handler) handler(call);
}

void PrinterSimulator::SetPackageSize(int32_t size) {
  SetGetValReply("pack_length", LittleEndian(size));
}

void PrinterSimulator::ScriptPacketAnswers(std::vector<PacketAnswer> answers) {
  std::lock_guard<std::mutex> lock(mutex_);
  packetScript_.insert(packetScript_.end(), answers.begin(), answers.end());
}

void PrinterSimulator::SetPacketAnswer(std::optional<PacketAnswer> answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  packetAnswer_ = std::move(answer);
}

std::vector<uint8_t> PrinterSimulator::Accepting() { return {0x1B, 0x1C, 0x26, 0, 0, 0, 0, 0}; }

std::vector<uint8_t> PrinterSimulator::Refusing() { return {0x1B, 0x1C, 0x26, 0, 0, 0, 0, 1}; }

// With the register starting at 0, leading zero bytes leave it unchanged: empty data and a single
// 00 both give FFFFFFFF.
uint32_t PrinterSimulator::Checksum(const std::vector<uint8_t>& data) {
  uint32_t reg = 0;
  for (uint8_t b : data) {
    reg ^= b;
    for (int bit = 0; bit < 8; ++bit) reg = (reg & 1) != 0 ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
  }
  return reg ^ 0xFFFFFFFFu;
}

std::vector<PrinterSimulator::FontPacket> PrinterSimulator::FontPackets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fontPackets_;
}

std::vector<uint8_t> PrinterSimulator::ReceivedFont() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return receivedFont_;
}

void PrinterSimulator::SetPortOpen(bool open) {
  std::lock_guard<std::mutex> lock(mutex_);
  open_ = open;
}

bool PrinterSimulator::PortOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

std::vector<PrinterSimulator::Record> PrinterSimulator::Records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

std::vector<PrinterSimulator::Record> PrinterSimulator::RecordsOf(Call call) const {
  std::vector<Record> selected;
  // Works on the copy that Records makes under the lock; the mutex is not recursive, so locking
  // here as well would deadlock.
  for (const Record& r : Records()) {
    if (r.call == call) selected.push_back(r);
  }
  return selected;
}

std::vector<PrinterSimulator::Call> PrinterSimulator::Calls() const {
  std::vector<Call> calls;
  for (const Record& r : Records()) calls.push_back(r.call);
  return calls;
}

std::vector<PrinterSimulator::Event> PrinterSimulator::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

// Scripts, set replies, faults, silence and the port state stay as they are. With the received
// font gone, the next font packet must start at offset 0 again to be valid.
void PrinterSimulator::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
  events_.clear();
  pending_.clear();
  laterChunks_.clear();
  fontPackets_.clear();
  receivedFont_.clear();
}

std::vector<uint8_t> PrinterSimulator::DoCommand(const std::string& action) {
  return Bytes(std::string(kPrefix) + "do \"" + action + "\"" + kCrLf);
}

std::vector<uint8_t> PrinterSimulator::GetValCommand(const std::string& key) {
  return Bytes(std::string(kPrefix) + "getval \"" + key + "\"" + kCrLf);
}

std::vector<uint8_t> PrinterSimulator::GetKeyCommand(int16_t keyNo, uint8_t area) {
  std::vector<uint8_t> command = Bytes(std::string(kPrefix) + "getkey" + kCrLf);
  const auto bits = static_cast<uint16_t>(keyNo);
  command.insert(command.end(),
                 {area, static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8), 0x01});
  return command;
}

std::string PrinterSimulator::Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

std::vector<uint8_t> PrinterSimulator::Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

const char* PrinterSimulator::CallName(Call call) {
  switch (call) {
    case Call::IsPortOpen:
      return "IsPortOpen";
    case Call::OpenPort:
      return "OpenPort";
    case Call::ClosePort:
      return "ClosePort";
    case Call::WriteData:
      return "WriteData";
    case Call::ReadData:
      return "ReadData";
    case Call::ReadBuf:
      return "ReadBuf";
    case Call::ReadDataEOF:
      return "ReadDataEOF";
    case Call::ReadBufEOF:
      return "ReadBufEOF";
  }
  return "?";
}

// The record is stored before the callback does its work, so failing calls are recorded too. The
// reference points into the vector and holds only until the next Add; each callback adds one
// record and keeps the lock while using it.
PrinterSimulator::Record& PrinterSimulator::Add(Call call) {
  Record record;
  record.call = call;
  record.at = std::chrono::steady_clock::now();
  records_.push_back(std::move(record));
  return records_.back();
}

bool PrinterSimulator::Faulted(Record& record) {
  const auto it = faults_.find(record.call);
  const Fault fault = it == faults_.end() ? Fault::None : it->second;
  if (fault == Fault::Throw) {
    // Marked on the stored record before the throw, so the mark outlasts the unwinding, which also
    // releases the caller's lock.
    record.raised = true;
    throw std::runtime_error(std::string("simulated failure of ") + CallName(record.call));
  }
  return fault == Fault::ReturnFalse;
}

// Cuts the bytes into the given chunk sizes and adds a last part for what is left. Eight bytes
// with chunks 3 and 2 give parts of 3, 2 and 3: the first goes to pending_, the others wait in
// laterChunks_. A chunk size beyond the remaining bytes is cut to them.
void PrinterSimulator::Send(const std::vector<uint8_t>& bytes, const std::vector<size_t>& chunks) {
  std::vector<std::vector<uint8_t>> parts;
  auto from = bytes.begin();
  for (size_t chunk : chunks) {
    const auto n = static_cast<std::ptrdiff_t>(std::min<size_t>(chunk, bytes.end() - from));
    parts.emplace_back(from, from + n);
    from += n;
  }
  if (from != bytes.end()) parts.emplace_back(from, bytes.end());
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i == 0) {
      pending_.insert(pending_.end(), parts[0].begin(), parts[0].end());
    } else {
      laterChunks_.push_back(std::move(parts[i]));
    }
  }
}

void PrinterSimulator::AnswerFontPacket(const std::vector<uint8_t>& packet) {
  FontPacket p;
  p.size = packet.size();
  if (packet.size() >= kPacketHeader) {
    p.offset = Int32At(packet, 27);
    p.length = Int32At(packet, 31);
    p.checksum = static_cast<uint32_t>(Int32At(packet, 35));
    // The sign test comes first because a negative length cast to size_t would become huge. A
    // packet shorter than the header never gets here and keeps its checks false.
    p.lengthOk = p.length >= 0 && packet.size() == kPacketHeader + static_cast<size_t>(p.length);
    p.offsetOk = p.offset >= 0 && static_cast<size_t>(p.offset) == receivedFont_.size();
    if (p.lengthOk) {
      const std::vector<uint8_t> data(packet.begin() + kPacketHeader, packet.end());
      p.checksumOk = Checksum(data) == p.checksum;
    }
  }
  PacketAnswer answer;
  // The next scripted answer wins, then the standing one, then the result of the checks. A default
  // PacketAnswer already accepts, so only the refusal needs setting. A scripted answer is used up
  // even when the printer is silent.
  if (!packetScript_.empty()) {
    answer = packetScript_.front();
    packetScript_.pop_front();
  } else if (packetAnswer_) {
    answer = *packetAnswer_;
  } else if (!p.Valid()) {
    answer.bytes = Refusing();
  }
  // Both conditions are needed: an accepting script cannot put a bad packet into the font, and a
  // refused good packet leaves the font's size unchanged, so the same offset is right when it is
  // sent again.
  p.kept = p.Valid() && Accepts(answer.bytes);
  if (p.kept) receivedFont_.insert(receivedFont_.end(), packet.begin() + kPacketHeader, packet.end());
  fontPackets_.push_back(p);
  if (!silent_) Send(answer.bytes, answer.chunks);
}

void PrinterSimulator::Answer(const std::vector<uint8_t>& command) {
  // Handled before the silence test, so a silent printer still checks, records and keeps font
  // packets; only the sending is left out.
  if (StartsWith(command, kFontPacketHead)) {
    AnswerFontPacket(command);
    return;
  }
  if (silent_) return;
  if (const auto key = GetValKey(command)) {
    const auto reply = getValReplies_.find(*key);
    if (reply != getValReplies_.end()) {
      pending_.insert(pending_.end(), reply->second.begin(), reply->second.end());
    }
  } else if (const auto keyNo = GetKeyNumber(command)) {
    const auto value = keyValues_.find(*keyNo);
    if (value != keyValues_.end()) pending_.push_back(value->second);
  }
}

TolvaneBool TOLVANE_STDCALL PrinterSimulator::OnIsPortOpen() {
  PrinterSimulator& sim = Current();
  sim.RunPortHandler(Call::IsPortOpen);
  std::lock_guard<std::mutex> lock(sim.mutex_);
  Record& r = sim.Add(Call::IsPortOpen);
  if (sim.Faulted(r)) return 0;
  r.result = sim.open_;
  return r.result ? 1 : 0;
}

TolvaneBool TOLVANE_STDCALL PrinterSimulator::OnOpenPort(int32_t* State) {
  PrinterSimulator& sim = Current();
  sim.RunPortHandler(Call::OpenPort);
  std::lock_guard<std::mutex> lock(sim.mutex_);
  Record& r = sim.Add(Call::OpenPort);
  r.stateIn = State == nullptr ? 0 : *State;
  if (sim.Faulted(r)) return 0;
  if (State != nullptr) *State = sim.open_ ? 3 : 1;  // "03_OriginalIsOk" or "01_Succ"
  sim.open_ = true;
  r.result = true;
  return 1;
}

TolvaneBool TOLVANE_STDCALL PrinterSimulator::OnClosePort(int32_t* State) {
  PrinterSimulator& sim = Current();
  sim.RunPortHandler(Call::ClosePort);
  std::lock_guard<std::mutex> lock(sim.mutex_);
  Record& r = sim.Add(Call::ClosePort);
  r.stateIn = State == nullptr ? 0 : *State;
  if (sim.Faulted(r)) return 0;
  if (State != nullptr) *State = sim.open_ ? 1 : 3;
  sim.open_ = false;
  r.result = true;
  return 1;
}

TolvaneBool TOLVANE_STDCALL PrinterSimulator::OnWriteData(const uint8_t* Data, int32_t Len) {
  PrinterSimulator& sim = Current();
  sim.RunPortHandler(Call::WriteData);
  std::lock_guard<std::mutex> lock(sim.mutex_);
  Record& r = sim.Add(Call::WriteData);
  r.length = Len;
  if (Data != nullptr && Len > 0) r.bytes.assign(Data, Data + Len);
  if (sim.Faulted(r)) return 0;
  sim.Answer(r.bytes);
  r.result = true;
  return 1;
}

TolvaneBool TOLVANE_STDCALL PrinterSimulator::OnReadData(uint8_t* Buf, int32_t ExpectLen,
                                                         int32_t* ActualLen) {
  PrinterSimulator& sim = Current();
  sim.RunPortHandler(Call::ReadData);
  std::lock_guard<std::mutex> lock(sim.mutex_);
  Record& r = sim.Add(Call::ReadData);
  r.length = ExpectLen;
  r.actualLenIn = ActualLen == nullptr ? 0 : *ActualLen;
  if (sim.Faulted(r)) return 0;
  const size_t room = Buf == nullptr ? 0 : static_cast<size_t>(std::max(ExpectLen, 0));
  if (!sim.script_.empty()) {
    const ReadStep step = sim.script_.front();
    sim.script_.pop_front();
    if (step.raise) {
      r.raised = true;
      throw std::runtime_error("simulated failure of a scripted read");
    }
    r.bytes.assign(step.bytes.begin(), step.bytes.begin() + std::min(room, step.bytes.size()));
    r.reportedLen = step.reported.value_or(static_cast<int32_t>(r.bytes.size()));
    r.result = step.result;
  } else {
    const size_t n = std::min(room, sim.pending_.size());
    r.bytes.assign(sim.pending_.begin(), sim.pending_.begin() + static_cast<std::ptrdiff_t>(n));
    sim.pending_.erase(sim.pending_.begin(), sim.pending_.begin() + static_cast<std::ptrdiff_t>(n));
    r.reportedLen = static_cast<int32_t>(n);
    r.result = true;
  }
  if (!r.bytes.empty()) std::memcpy(Buf, r.bytes.data(), r.bytes.size());
  if (ActualLen != nullptr) *ActualLen = r.reportedLen;
  if (!sim.laterChunks_.empty()) {
    const std::vector<uint8_t>& next = sim.laterChunks_.front();
    sim.pending_.insert(sim.pending_.end(), next.begin(), next.end());
    sim.laterChunks_.pop_front();
  }
  return r.result ? 1 : 0;
}

TolvaneBool TOLVANE_STDCALL PrinterSimulator::OnReadBuf(intptr_t V1, intptr_t V2, intptr_t V3,
                                                        intptr_t V4, intptr_t V5, intptr_t V6) {
  PrinterSimulator& sim = Current();
  sim.RunPortHandler(Call::ReadBuf);
  std::lock_guard<std::mutex> lock(sim.mutex_);
  Record& r = sim.Add(Call::ReadBuf);
  r.values = {V1, V2, V3, V4, V5, V6};
  if (sim.Faulted(r)) return 0;
  r.result = true;
  return 1;
}

TolvaneBool TOLVANE_STDCALL PrinterSimulator::OnReadDataEOF(intptr_t V1, intptr_t V2, intptr_t V3,
                                                            intptr_t V4) {
  PrinterSimulator& sim = Current();
  sim.RunPortHandler(Call::ReadDataEOF);
  std::lock_guard<std::mutex> lock(sim.mutex_);
  Record& r = sim.Add(Call::ReadDataEOF);
  r.values = {V1, V2, V3, V4};
  if (sim.Faulted(r)) return 0;
  r.result = true;
  return 1;
}

TolvaneBool TOLVANE_STDCALL PrinterSimulator::OnReadBufEOF(intptr_t V1, intptr_t V2, intptr_t V3,
                                                           intptr_t V4, intptr_t V5, intptr_t V6,
                                                           intptr_t V7, intptr_t V8) {
  PrinterSimulator& sim = Current();
  sim.RunPortHandler(Call::ReadBufEOF);
  std::lock_guard<std::mutex> lock(sim.mutex_);
  Record& r = sim.Add(Call::ReadBufEOF);
  r.values = {V1, V2, V3, V4, V5, V6, V7, V8};
  if (sim.Faulted(r)) return 0;
  r.result = true;
  return 1;
}

TolvaneBool TOLVANE_STDCALL PrinterSimulator::OnEvent(
    uint8_t* Text0, int32_t* Text0LenPtr, int32_t Text0Len, uint8_t* Field, int32_t* OnePtr,
    int32_t One, int32_t CodeA, int32_t* CodeBPtr, int32_t* KindPtr, int32_t* ZeroPtr1,
    int32_t* ZeroPtr2, uint8_t* Text1, int32_t* Text1LenPtr, int32_t Text1Len, uint8_t* Text2,
    int32_t* Text2LenPtr, int32_t Text2Len, uint8_t* Text3, int32_t* Text3LenPtr, int32_t Text3Len,
    uint8_t* Text4, int32_t* Text4LenPtr, int32_t Text4Len, uint8_t* Text5, int32_t* Text5LenPtr,
    int32_t Text5Len, uint8_t* Text6, int32_t* Text6LenPtr, int32_t Text6Len) {
  PrinterSimulator& sim = Current();
  std::unique_lock<std::mutex> lock(sim.mutex_);
  Event e;
  e.texts[0] = TextOf(Text0, Text0LenPtr, Text0Len);
  e.texts[1] = TextOf(Text1, Text1LenPtr, Text1Len);
  e.texts[2] = TextOf(Text2, Text2LenPtr, Text2Len);
  e.texts[3] = TextOf(Text3, Text3LenPtr, Text3Len);
  e.texts[4] = TextOf(Text4, Text4LenPtr, Text4Len);
  e.texts[5] = TextOf(Text5, Text5LenPtr, Text5Len);
  e.texts[6] = TextOf(Text6, Text6LenPtr, Text6Len);
  e.nilField = Field == nullptr;
  e.nilIntPtrs = OnePtr == nullptr || CodeBPtr == nullptr || KindPtr == nullptr ||
                 ZeroPtr1 == nullptr || ZeroPtr2 == nullptr;
  if (!e.nilIntPtrs) {
    e.oneViaPtr = *OnePtr;
    e.codeB = *CodeBPtr;
    e.kind = *KindPtr;
    e.zero1 = *ZeroPtr1;
    e.zero2 = *ZeroPtr2;
  }
  e.one = One;
  e.codeA = CodeA;
  e.thread = std::this_thread::get_id();
  sim.events_.push_back(e);
  const std::function<void(const Event&)> handler = sim.eventHandler_;
  lock.unlock();
  if (handler) handler(e);
  lock.lock();
  if (sim.eventFault_ == Fault::Throw) throw std::runtime_error("simulated failure of the event");
  return sim.eventFault_ == Fault::ReturnFalse ? 0 : 1;
}

// A ready library, as a host has it, whose port and event callbacks lead to
// the printer simulator, with a font file to download.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FontDownloadEvents.h"
#include "HostFixture.h"
#include "PrinterSimulator.h"

class FontDownloadHost : public HostTest {
 protected:
  void SetUp() override {
    StartWithLog(LogFile());
    sim.Register(RegistrationsOf(lib));
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  }
  // A callback that the test still holds is let go first, so that the
  // shut-down's wait for the workers ends.
  void TearDown() override {
    Release();
    ShutDown();
  }

  // CmdsUnInit once: it waits for every worker, so the log is complete after it.
  void ShutDown() {
    if (shutDown_) return;
    shutDown_ = true;
    TOLVANE_FN(lib, CmdsUnInit)();
  }

  std::string LogFile() const { return folder.File("host.log"); }
  // Before the shut-down a worker may be writing the log's last line.
  std::vector<std::string> LogMessages() const {
    return HostLogMessages(LogFile(), shutDown_ ? LogLines::All : LogLines::WholeOnly);
  }

  // A font file of size bytes whose bytes all differ from their neighbours'.
  std::string FontFile(size_t size, const std::string& name = "font.bin") {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    const std::string path = folder.File(name);
    WriteFile(path, bytes);
    return path;
  }
  static std::vector<uint8_t> BytesOf(const std::string& path) {
    const std::string content = ReadFile(path);
    return std::vector<uint8_t>(content.begin(), content.end());
  }

  struct StartResult {
    TolvaneBool result = 1;
    std::string msg;
    int32_t msgLen = -1;
    std::string id;
    int32_t idLen = -1;
  };
  StartResult Start(const std::string& path) { return Start(U(path)); }
  StartResult Start(const HostText& file) {
    StartResult r;
    TolvaneChar msg[64];
    std::fill(std::begin(msg), std::end(msg), TolvaneChar('#'));
    uint8_t id[64];
    std::fill(std::begin(id), std::end(id), '#');
    r.result = TOLVANE_FN(lib, Cmds_PrtDown_FontLib_font_download)(file.c_str(), msg, &r.msgLen,
                                                                     id, &r.idLen);
    r.msg = S(msg);
    r.id.assign(reinterpret_cast<const char*>(id), r.idLen > 0 ? r.idLen : 0);
    EXPECT_EQ(id[r.idLen > 0 ? r.idLen : 0], '#') << "no terminator after the id";
    return r;
  }
  // What a start answers for a file that does not exist: nothing started,
  // so after the shut-down the host has seen no event and no port call.
  void ExpectNoFileAndNothingStarted(const StartResult& r) {
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.msg, "File Not Exists");
    EXPECT_EQ(r.msgLen, 15);
    EXPECT_EQ(r.idLen, 0);
    ShutDown();
    EXPECT_TRUE(sim.Events().empty());
    EXPECT_TRUE(sim.Records().empty());
  }
  bool Stop(const std::string& id) {
    const HostText text = U(id);
    return TOLVANE_FN(lib, Cmds_PrtDown_FontLib_font_download__Stop)(text.c_str()) != 0;
  }

  int FinishedCount() const {
    int n = 0;
    for (const std::string& line : EventLines(sim.Events())) n += line == "4 ThdFinished:1";
    return n;
  }
  // What the library logs when a stop by job id stopped a download, and when
  // it found none to stop.
  static constexpr char kStopSucc[] = "... PrtDown_FontLib_font_download__Stop____x ,After,Succ ...";
  static constexpr char kStopNotFound[] =
      "... PrtDown_FontLib_font_download__Stop____x ,After,NotFound ...";
  // What the library logs when it frees a worker that has ended by itself.
  static constexpr char kSupervisorLine[] =
      "__________AThdIsFinished!,ThdName:TThdPrtDown_FontLib_font_download____x,ID:20200715_162901";

  // True once done holds.  False when it cannot hold any more: after the
  // shut-down, or once the library has freed more ended workers than the
  // host has heard "ThdFinished:1" from (a worker ended without it); and
  // after a minute, which no download of these tests nears even on a loaded
  // machine, for a worker that hangs.
  bool WaitUntil(const std::function<bool()>& done) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (shutDown_ || AnEndWasLost() || std::chrono::steady_clock::now() > deadline) {
        return done();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // True once count workers have sent "ThdFinished:1", as WaitUntil.
  bool WaitForFinished(int count = 1) const {
    return WaitUntil([&] { return FinishedCount() >= count; });
  }
  // Downloads path to its end and shuts the library down.
  void Download(const std::string& path) {
    const StartResult started = Start(path);
    ASSERT_EQ(started.idLen, 32);
    ASSERT_TRUE(WaitForFinished());
    ShutDown();
  }

  std::vector<std::string> Events() const { return EventLines(sim.Events()); }
  // The events that one thread sent.
  std::vector<std::string> EventsOf(std::thread::id thread) const {
    std::vector<PrinterSimulator::Event> events;
    for (const PrinterSimulator::Event& e : sim.Events()) {
      if (e.thread == thread) events.push_back(e);
    }
    return EventLines(events);
  }

  // Holds the calling thread (inside a callback) until Release, at most a
  // minute.
  void HoldUntilReleased() const { released_.wait_for(std::chrono::seconds(60)); }
  void Release() {
    std::call_once(releaseOnce_, [this] { release_.set_value(); });
  }
  // The bytes of every write, in order.
  std::vector<std::vector<uint8_t>> Writes() const {
    std::vector<std::vector<uint8_t>> writes;
    for (const auto& r : sim.RecordsOf(PrinterSimulator::Call::WriteData)) writes.push_back(r.bytes);
    return writes;
  }
  // The log messages that begin with text.
  std::vector<std::string> LogLinesStartingWith(const std::string& text) const {
    std::vector<std::string> lines;
    for (const std::string& m : LogMessages()) {
      if (m.rfind(text, 0) == 0) lines.push_back(m);
    }
    return lines;
  }

  TempFolder folder;
  PrinterSimulator sim;

 private:
  // A worker sends "ThdFinished:1" before its end, and the library frees it
  // after: so the events are read after the log.
  bool AnEndWasLost() const {
    const size_t freed = LogLinesStartingWith(kSupervisorLine).size();
    return freed > static_cast<size_t>(FinishedCount());
  }

  bool shutDown_ = false;
  std::promise<void> release_;
  std::once_flag releaseOnce_;
  const std::shared_future<void> released_ = release_.get_future().share();
};

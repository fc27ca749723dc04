// The host log's appends and the font download's exclusive reads open only
// regular files: anything else that exists under a name (a FIFO, a pipe, a
// device, a folder) fails at once as a file that cannot be opened, instead
// of an open, a read or a write that waits for a peer that may never come.
#include <gtest/gtest.h>

#include <functional>

#include "SpecialFiles.h"
#include "TestSupport.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

struct SpecialCase {
  const char* name;
  // Makes the path in folder; what it returns stays alive for the test.
  std::function<std::shared_ptr<void>(const TempFolder&, std::string&)> make;
};

std::shared_ptr<void> Pipe(const TempFolder& folder, std::string& path, bool held) {
  auto pipe = std::make_shared<PipeFile>(folder);
#if !defined(_WIN32)
  if (held) pipe->HoldOpen();
#else
  (void)held;
#endif
  path = pipe->Path();
  return pipe;
}

std::shared_ptr<void> Named(std::string& path, const std::string& name) {
  path = name;
  return nullptr;
}

const SpecialCase kSpecialCases[] = {
    {"APipeWithoutPeer", [](const TempFolder& f, std::string& p) { return Pipe(f, p, false); }},
#if defined(_WIN32)
    {"TheNullDevice", [](const TempFolder&, std::string& p) { return Named(p, "NUL"); }},
    {"TheNullDeviceInAFolder", [](const TempFolder& f, std::string& p) { return Named(p, f.File("NUL")); }},
    {"TheConsole", [](const TempFolder&, std::string& p) { return Named(p, "CON"); }},
#else
    {"AFifoWithBothEndsHeld", [](const TempFolder& f, std::string& p) { return Pipe(f, p, true); }},
    {"TheNullDevice", [](const TempFolder&, std::string& p) { return Named(p, "/dev/null"); }},
#endif
    {"AFolder",
     [](const TempFolder& f, std::string& p) {
       p = f.File("folder");
       std::filesystem::create_directory(p);
       return std::shared_ptr<void>();
     }},
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

class SpecialFiles : public ::testing::TestWithParam<SpecialCase> {};

}  // namespace

TEST_P(SpecialFiles, AnAppendFailsAtOnceAsAFileThatCannotBeOpened) {
  TempFolder folder;
  std::string path;
  const auto keep = GetParam().make(folder, path);
  const Text file = platform::Utf8ToText(path);
  const BoundedOutcome outcome = RunBounded([file] { platform::AppendToFile(file, "line\r\n"); });
  ASSERT_TRUE(outcome.ended) << "the append waits";
  EXPECT_TRUE(outcome.raised);
  EXPECT_EQ(outcome.message.rfind("I/O error: cannot open file \"" + path + "\"", 0), 0u) << outcome.message;
}

TEST_P(SpecialFiles, AnExclusiveReadFailsAtOnceAsAFileThatCannotBeOpened) {
  TempFolder folder;
  std::string path;
  const auto keep = GetParam().make(folder, path);
  const Text file = platform::Utf8ToText(path);
  // Reading is where a pipe that did open would wait.
  const BoundedOutcome outcome = RunBounded([file] {
    platform::ExclusiveReadFile opened(file);
    uint8_t byte = 0;
    opened.Read(&byte, 1);
  });
  ASSERT_TRUE(outcome.ended) << "the open or the read waits";
  EXPECT_TRUE(outcome.raised);
  EXPECT_EQ(outcome.message.rfind("Cannot open file \"" + path + "\". ", 0), 0u) << outcome.message;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFiles, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Several host threads asking the catalogue at once.  The catalogue has one
// connection, and each answer is two queries with parameters bound between
// calls: threads that used it together would crash inside SQLite, spin, or
// get another thread's answer.  Each thread asks numbers whose answers differ
// and checks every answer exactly; the sanitizer builds see any use of the
// connection that is not serialised.
#include <atomic>
#include <latch>
#include <sstream>
#include <thread>

#include "ExpectedPermission.h"

namespace {

// The base name the host sets; the answers below are those of its model.
const std::string kModel = "E9";

struct Asked {
  std::string number;
  PermissionAnswer answer;
};

// Every number of the catalogue's records, with E9's answer to it: values
// that differ from number to number, numbers that E9's set lacks (not found),
// and rule numbers, which never reach the catalogue, in between.
std::vector<Asked> AskedOfTheModel() {
  std::vector<Asked> asked;
  const auto add = [&](const std::string& number) {
    for (const Asked& a : asked) {
      if (a.number == number) return;
    }
    asked.push_back({number, ExpectedPermission(kModel, number)});
  };
  for (const auto& r : expected::kCapabilityRecords) add(r.number);
  for (const char* n : {"0301000001", "0000000000", "9901000001"}) add(n);
  return asked;
}

struct Transformed {
  std::string name;
  int result;
  std::string output;
};

// Derivatives, whose base name only the catalogue knows, and a name that is
// no derivative.
const Transformed kTransformed[] = {
    {"S76Q", 1, "S86Q"}, {"F57M", 1, "F57T"}, {"KQ-Q90", 1, "Q90"}, {"S86Q", 0, "S86Q"}};

class CatalogueThreads : public PermissionHostTest {
 protected:
  void Mismatch(const std::string& what) { mismatches_.Add(what); }
  std::vector<std::string> Mismatches() { return mismatches_.All(); }

  // Asks every number rounds times, starting at offset, so that the threads
  // ask different numbers at the same moment.
  void AskEveryNumber(const std::vector<Asked>& asked, size_t offset, int rounds) {
    for (int round = 0; round < rounds; ++round) {
      for (size_t i = 0; i < asked.size(); ++i) {
        const Asked& a = asked[(i + offset) % asked.size()];
        const PermissionAnswer answer = Ask(a.number);
        if (!(answer == a.answer)) {
          std::ostringstream text;
          text << a.number << " answered " << answer << ", not " << a.answer;
          Mismatch(text.str());
        }
      }
    }
  }

  void TransformEveryName(int rounds) {
    for (int round = 0; round < rounds; ++round) {
      for (const Transformed& t : kTransformed) {
        const HostText name = U(t.name);
        TolvaneChar out[64] = {};
        const int result = TOLVANE_FN(lib, Cmds_TransformPrtName)(name.c_str(), out);
        if (result != t.result || S(out) != t.output) {
          Mismatch(t.name + " transformed to {" + std::to_string(result) + ", " + S(out) + "}");
        }
      }
    }
  }

 private:
  ThreadFindings mismatches_;
  // A use of the connection that is not serialised can leave a thread
  // spinning inside SQLite for ever, where no join returns.
  ProcessDeadline deadline_{std::chrono::seconds(120), "A test of threads asking the catalogue"};
};

}  // namespace

TEST_F(CatalogueThreads, EachThreadGetsItsOwnAnswers) {
  MakeReady();
  SetBaseName(kModel);
  const std::vector<Asked> asked = AskedOfTheModel();
  // The numbers must tell answers apart, or a swapped answer would pass.
  ASSERT_EQ(ExpectedPermission(kModel, "0121000003"), (PermissionAnswer{5, 1, ""}));
  ASSERT_EQ(ExpectedPermission(kModel, "0123000001"), (PermissionAnswer{3, 1, ""}));

  constexpr int kAskers = 4, kRounds = 100;
  std::latch start(kAskers + 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kAskers; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      AskEveryNumber(asked, static_cast<size_t>(t) * asked.size() / kAskers, kRounds);
    });
  }
  threads.emplace_back([&] {
    start.arrive_and_wait();
    TransformEveryName(kRounds * 4);
  });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(Mismatches(), std::vector<std::string>{});
  TOLVANE_FN(lib, CmdsUnInit)();
}

// The build, with the debug switch on its self-tests and debug copies too,
// while other threads ask: before it they are not answered, after it they
// are, and never anything else.
TEST_F(CatalogueThreads, AThreadAskingWhileTheCatalogueIsBuiltGetsNoAnswerOrTheWholeOne) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  SetBaseName(kModel);
  const PermissionAnswer before{0, 0, ""}, after{5, 1, ""};
  constexpr int kAskers = 3;
  std::latch start(kAskers + 1);
  std::atomic<bool> ready{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kAskers; ++t) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      bool answered = false;
      // A few answers after readiness, and the ones before it, however many.
      for (int afterwards = 0; afterwards < 50;) {
        const bool wasReady = ready;
        const PermissionAnswer answer = Ask("0121000003");
        if (answer == after) {
          answered = true;
        } else if (!(answer == before) || answered || wasReady) {
          std::ostringstream text;
          text << "answered " << answer << (answered ? " after the whole answer" : "")
               << (wasReady ? " once ready" : "");
          Mismatch(text.str());
        }
        if (wasReady) ++afterwards;
      }
    });
  }
  start.arrive_and_wait();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  ready = TOLVANE_FN(lib, Cmds_GetAppIsReady)() == 1;
  EXPECT_TRUE(ready);
  if (!ready) ready = true;  // the askers stop either way
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(Mismatches(), std::vector<std::string>{});
  TOLVANE_FN(lib, CmdsUnInit)();
}

// Every file function of the POSIX platform takes a name that is not
// well-formed UTF-16 as naming no file.  Its UTF-8 would carry U+FFFD for each
// lone surrogate and so name the neighbouring file, which none of them may
// find, make, change or move.
#include <gtest/gtest.h>

#include "InvalidFileNames.h"
#include "TestSupport.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

class InvalidFileNames : public ::testing::TestWithParam<InvalidFileName> {
 protected:
  Text Bad() const { return platform::Utf8ToText(folder_.Prefix()) + GetParam().units + u".bin"; }
  std::string Neighbour() const { return folder_.File(GetParam().neighbour + ".bin"); }
  std::string Other() const { return folder_.File("other.bin"); }
  void MakeNeighbourFile() const { WriteFile(Neighbour(), "neighbour"); }

  // The message of the EInOutError that call raises.
  template <class Call>
  static std::string InOutErrorOf(Call call) {
    try {
      call();
    } catch (const platform::EInOutError& e) {
      return e.what();
    }
    ADD_FAILURE() << "raised nothing";
    return {};
  }

 private:
  TempFolder folder_;
};

}  // namespace

TEST_P(InvalidFileNames, ExistsNeitherAsFileNorAsFolder) {
  MakeNeighbourFile();
  EXPECT_FALSE(platform::FileExists(Bad()));
  std::filesystem::remove(Neighbour());
  std::filesystem::create_directory(Neighbour());
  EXPECT_FALSE(platform::DirectoryExists(Bad()));
}

TEST_P(InvalidFileNames, GetsNoFolder) {
  EXPECT_FALSE(platform::CreateDir(Bad()));
  EXPECT_FALSE(Exists(Neighbour()));
}

TEST_P(InvalidFileNames, CannotBeAppendedTo) {
  MakeNeighbourFile();
  EXPECT_EQ(InOutErrorOf([&] { platform::AppendToFile(Bad(), "line\r\n"); }),
            "I/O error: cannot open file \"" + Neighbour() + "\": The name is not valid UTF-16.");
  EXPECT_EQ(ReadFile(Neighbour()), "neighbour");
}

TEST_P(InvalidFileNames, CannotBeOpenedForReading) {
  MakeNeighbourFile();
  EXPECT_EQ(InOutErrorOf([&] { platform::ExclusiveReadFile file(Bad()); }),
            "Cannot open file \"" + Neighbour() + "\". The name is not valid UTF-16.");
}

TEST_P(InvalidFileNames, IsNeitherMovedNorMovedTo) {
  MakeNeighbourFile();
  EXPECT_FALSE(platform::MoveFileNoReplace(Bad(), platform::Utf8ToText(Other())));
  EXPECT_FALSE(Exists(Other()));
  EXPECT_EQ(ReadFile(Neighbour()), "neighbour");
  std::filesystem::rename(Neighbour(), Other());
  EXPECT_FALSE(platform::MoveFileNoReplace(platform::Utf8ToText(Other()), Bad()));
  EXPECT_FALSE(Exists(Neighbour()));
  EXPECT_EQ(ReadFile(Other()), "neighbour");
}

INSTANTIATE_TEST_SUITE_P(Names, InvalidFileNames, ::testing::ValuesIn(kInvalidFileNames),
                         [](const auto& info) { return std::string(info.param.name); });

// A character the ANSI code page lacks comes out as "?", never as the
// system's best-fit look-alike: an infinity sign read as "8" or a full-width
// letter read as the plain one would change what a printer or a log reader
// is told.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Text.h"

TEST(AnsiCodePage, ACharacterTheCodePageLacksBecomesAQuestionMark) {
  const struct {
    const char* name;
    Text text;
    AnsiText utf8;
    AnsiText windows1252;
  } cases[] = {
      {"infinity, best fit 8", u"\u221E", "\xE2\x88\x9E", "?"},
      {"full-width A, best fit A", u"\uFF21", "\xEF\xBC\xA1", "?"},
      {"among characters it has", u"x\u221E\u00E9\uFF21y", "x\xE2\x88\x9E\xC3\xA9\xEF\xBC\xA1y", "x?\xE9?y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::TextToAnsi(c.text), ForCodePage(c.utf8, c.windows1252)) << c.name;
  }
}

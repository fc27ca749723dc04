// File names that are not well-formed UTF-16, each beside the name that its
// UTF-8 would give (U+FFFD for each lone surrogate): on POSIX the first must
// name no file, and above all not the second.
#pragma once

#include <ostream>
#include <string>

struct InvalidFileName {
  const char* name;
  std::u16string units;   // the name, without folder and extension
  std::string neighbour;  // what its UTF-8 would be
};

inline void PrintTo(const InvalidFileName& c, std::ostream* os) { *os << c.name; }

inline const InvalidFileName kInvalidFileNames[] = {
    {"LoneHighSurrogate", u"x\xD800", "x\uFFFD"},
    {"LoneLowSurrogate", u"x\xDC00", "x\uFFFD"},
    {"ReversedPair", u"x\xDC00\xD800", "x\uFFFD\uFFFD"},
};

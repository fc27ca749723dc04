// The second process of the named-mutex tests on Windows, where a test cannot
// fork: "tolvane_mutex_child own|hold NAME" plays that part on the mutex
// NAME (NamedMutexChild.h).  Exit status 2 for a wrong command line.
#include <cstring>

#include "NamedMutexChild.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  for (MutexChildPart part : {MutexChildPart::kHoldAHandle, MutexChildPart::kOwnIt}) {
    if (std::strcmp(argv[1], MutexChildArgument(part)) == 0) PlayMutexChild(part, platform::Utf8ToText(argv[2]));
  }
  return 2;
}

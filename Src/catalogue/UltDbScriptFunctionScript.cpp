#include "catalogue/UltDbScript.h"

void TUltDbScript::RunFunctionScript() {
  // The capability table is filled here.
}

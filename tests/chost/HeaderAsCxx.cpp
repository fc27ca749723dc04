// Tolvane.h read as C++ by a compiler other than GCC (clang for the MSVC
// ABI): it declares every function and type, and no C++ exception class,
// which could not reach such a host.
#include "Tolvane.h"

#ifdef _WIN32
static_assert(sizeof(TolvaneChar) == 2, "texts are UTF-16");
#endif

TCommunicationED g_event = nullptr;
void (TOLVANE_STDCALL* g_init)(void) = &CmdsInit;
extern const unsigned long g_code;
const unsigned long g_code = TOLVANE_EXCEPTION_CODE;

/* Tolvane.h read by a C99 compiler: every function and type, no C++. */
#include "Tolvane.h"

TCommunicationED g_event = 0;
void(TOLVANE_STDCALL* g_init)(void) = &CmdsInit;
TolvaneChar g_text[2] = {0, 0};

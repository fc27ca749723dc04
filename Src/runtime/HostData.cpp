/*
 * Defines the two host-data singletons and wraps them in plain functions, which the life-cycle
 * code lists as function pointers.
 */
#include "runtime/HostData.h"

GlobalSingleton<TGlobalData> G_GlobalData("TGlobalData");
GlobalSingleton<TDevData> G_DevData("TDevData");

void CreateGlobalData() { G_GlobalData.Create(); }
void FreeGlobalData() { G_GlobalData.Free(); }
void CreateDevData() { G_DevData.Create(); }
void FreeDevData() { G_DevData.Free(); }

bool GlobalDataCreated() { return G_GlobalData.Created(); }
bool DevDataCreated() { return G_DevData.Created(); }

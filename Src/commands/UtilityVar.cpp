/*
 * Defines the one process-wide holder and the calls that create it, free it and tell whether it
 * exists.
 */
#include "commands/UtilityVar.h"

#include "runtime/Singletons.h"

GlobalSingleton<TUtilityVar> G_UtilityVar("TUtilityVar");

void CreateUtilityVar() { G_UtilityVar.Create(); }
void FreeUtilityVar() { G_UtilityVar.Free(); }
bool UtilityVarCreated() { return G_UtilityVar.Created(); }

// The create and free procedures of the nineteen singletons and their created
// flags, as the life cycle calls them.  Each procedure lives beside its class.
#pragma once

// 1 to 13: made by CmdsInit.
void CreateConstVar();
void FreeConstVar();
bool ConstVarCreated();
void CreateConstKeyS();
void FreeConstKeyS();
bool ConstKeySCreated();
void CreateConstKeyDo();
void FreeConstKeyDo();
bool ConstKeyDoCreated();
void CreateConstKeyOther();
void FreeConstKeyOther();
bool ConstKeyOtherCreated();
void CreateConstKeyI();
void FreeConstKeyI();
bool ConstKeyICreated();
void CreateConstKeyName();
void FreeConstKeyName();
bool ConstKeyNameCreated();
void CreateConstKeyDoName();
void FreeConstKeyDoName();
bool ConstKeyDoNameCreated();
void CreateConstUtility();
void FreeConstUtility();
bool ConstUtilityCreated();
void CreateObjCmnFunc();
void FreeObjCmnFunc();
bool ObjCmnFuncCreated();
void CreateGlobalData();
void FreeGlobalData();
bool GlobalDataCreated();
void CreateUtilityVar();
void FreeUtilityVar();
bool UtilityVarCreated();
void CreateUtilityData();
void FreeUtilityData();
bool UtilityDataCreated();
void CreateDevData();
void FreeDevData();
bool DevDataCreated();

// 14 to 17: made by Cmds_TrySetAppToReady.
void CreateDbPrts();
void FreeDbPrts();
bool DbPrtsCreated();
void CreateDbSwModules();
void FreeDbSwModules();
bool DbSwModulesCreated();
void CreateDbPermissions();
void FreeDbPermissions();
bool DbPermissionsCreated();
void SelectOemVariant();
void FreeOemVariant();
bool OemVariantCreated();

// 18 and 19: the database objects of the readiness step.
void CreateDbCmn();
void FreeDbCmn();
bool DbCmnCreated();
// TObjDbCmn.IsReady: the next-identifier object has a connection; false
// while the object is absent.
bool DbCmnIsReady();
void CreateUltDbScript();
void FreeUltDbScript();
bool UltDbScriptCreated();

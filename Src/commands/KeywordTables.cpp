/*
 * Builds the keyword tables from the raw word lists and gives each one create, free and created
 * functions over its global singleton. Each constructor fills its table in one pass, adding a name
 * prefix or double quotes where the table needs them. Fields count from 1 and the arrays from 0,
 * so every access shifts the index. Code that reads a table needs its create function to have run
 * first.
 */
#include "commands/KeywordTables.h"

#include "commands/KeywordData.h"
#include "runtime/Singletons.h"

GlobalSingleton<TConstKeyName> G_ConstKeyName("TConstKeyName");
GlobalSingleton<TConstKeyS> G_ConstKeyS("TConstKeyS");
GlobalSingleton<TConstKeyDoName> G_ConstKeyDoName("TConstKeyDoName");
GlobalSingleton<TConstKeyDo> G_ConstKeyDo("TConstKeyDo");
GlobalSingleton<TConstKeyI> G_ConstKeyI("TConstKeyI");
GlobalSingleton<TConstKeyOther> G_ConstKeyOther("TConstKeyOther");

void CreateConstKeyName() { G_ConstKeyName.Create(); }
void FreeConstKeyName() { G_ConstKeyName.Free(); }
bool ConstKeyNameCreated() { return G_ConstKeyName.Created(); }
void CreateConstKeyS() { G_ConstKeyS.Create(); }
void FreeConstKeyS() { G_ConstKeyS.Free(); }
bool ConstKeySCreated() { return G_ConstKeyS.Created(); }
void CreateConstKeyDoName() { G_ConstKeyDoName.Create(); }
void FreeConstKeyDoName() { G_ConstKeyDoName.Free(); }
bool ConstKeyDoNameCreated() { return G_ConstKeyDoName.Created(); }
void CreateConstKeyDo() { G_ConstKeyDo.Create(); }
void FreeConstKeyDo() { G_ConstKeyDo.Free(); }
bool ConstKeyDoCreated() { return G_ConstKeyDo.Created(); }
void CreateConstKeyI() { G_ConstKeyI.Create(); }
void FreeConstKeyI() { G_ConstKeyI.Free(); }
bool ConstKeyICreated() { return G_ConstKeyI.Created(); }
void CreateConstKeyOther() { G_ConstKeyOther.Create(); }
void FreeConstKeyOther() { G_ConstKeyOther.Free(); }
bool ConstKeyOtherCreated() { return G_ConstKeyOther.Created(); }

namespace {

// The word becomes an AnsiText before the quotes are joined on; characters inside it are not
// escaped.
AnsiText Quoted(const char* word) { return "\"" + AnsiText(word) + "\""; }

// The position in the key list of TConstKeyS field j: the two keys without
// a quoted form are skipped.
int KeyOfQuotedField(int j) { return j < TConstKeyName::kBtNeedPwd ? j : j + 2; }

}  // namespace

TConstKeyName::TConstKeyName() {
  for (int i = 1; i <= kCount; ++i)
    fields_[i - 1] = u"KN__" + platform::AsciiToText(kSettingKeys[i - 1]);
}

TConstKeyS::TConstKeyS() {
  // Two shifts meet here: field 10 maps to key 12, which is read at index 11, and field 134 maps
  // to key 136 at index 135.
  for (int j = 1; j <= kCount; ++j) fields_[j - 1] = Quoted(kSettingKeys[KeyOfQuotedField(j) - 1]);
}

TConstKeyDoName::TConstKeyDoName() {
  field1_ = u"KDoN__" + platform::AsciiToText(kActions[0]);
  // The array begins with action 2, so action 2 goes to index 0 and action 24 to index 22.
  for (int i = 2; i <= kCount; ++i) fields2To24_[i - 2] = "KDoN__" + AnsiText(kActions[i - 1]);
}

// Returns by value because fields 2 to 24 are converted on each call; Field(3) converts index 1.
Text TConstKeyDoName::Field(int i) const {
  return i == 1 ? field1_ : platform::AsciiToText(fields2To24_[i - 2]);
}

TConstKeyDo::TConstKeyDo() {
  for (int i = 1; i <= kCount; ++i) fields_[i - 1] = Quoted(kActions[i - 1]);
}

TConstKeyI::TConstKeyI() : fields_(kKeyNumbers) {}

TConstKeyOther::TConstKeyOther() {
  for (int i = 1; i <= kCount; ++i) fields_[i - 1] = kFraming[i - 1];
}

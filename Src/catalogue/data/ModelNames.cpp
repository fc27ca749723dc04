/*
 * Turns one table line per model into small functions that return its display name, its base name
 * and, for most models, its printer number. The macros paste the id into the function names, so
 * the ids here must match the declarations in ModelNames.h, and an id listed twice defines the
 * same function twice. Tables elsewhere, such as the built-in printer list, store the addresses of
 * these functions and get the text by calling them. Since a function's address is a constant,
 * those tables do not depend on the order in which files are initialised. No state is shared and
 * no call order is needed.
 */
#include "catalogue/data/ModelNames.h"

// Joins the parts with exactly one blank and checks neither, so the GUID must hold no blank
// itself. For model 1001 the key "S86Q__01 20200623_171901_0001" already has one, and the result
// has two: cutting at the last gives the GUID, while cutting at the first would leave
// "20200623_171901_0001" in front of it. Model 1007, with the key "Q95__01", has only the one
// added here. The parameters are Text so that + joins texts; two bare literals could not be added.
Text MakePrtNo(const Text& key, const Text& guid) { return key + u" " + guid; }

// One line per model.  The GUIDs were generated once and must never change:
// catalogue rows and capability records meet on the printer number.
#define NAMES(id, defName, basName)                   \
  Text PrtDefName_##id() { return defName; }          \
  Text PrtBasName_##id() { return basName; }
// Adds PrtNo_ to the two functions of NAMES; a model listed with NAMES alone has none, so naming
// its PrtNo_ does not compile. The key is as much a part of the printer number as the GUID: to
// change what is displayed, edit defName and leave the key. No column can be worked out from
// another. Model 2006 shows F83, has the base name Q70 and the key Q70__F83__01, while 2020 has
// the base name JX16-BT although its key begins with KV448. NAMES must stay defined down to the
// last MODEL line, because it is expanded where MODEL is used.
#define MODEL(id, defName, basName, key, guid)        \
  NAMES(id, defName, basName)                         \
  Text PrtNo_##id() { return MakePrtNo(key, guid); }

// RemarkId display name     base name        key                                GUID
MODEL(1001, u"S86Q",         u"S86Q",         u"S86Q__01 20200623_171901_0001",  u"C3C3F798DA7D4779A7354E60500DB7D2")
MODEL(1003, u"VR-B510T",     u"VR-B510T",     u"VR_B510T 20200628_172201_0002",  u"82306E8529184394B1F247FE46881A88")
NAMES(1006, u"MW65",         u"MW65")
MODEL(1007, u"Q95",          u"Q95",          u"Q95__01",                        u"40D132F67AAC485CAE3D071D4EA62BDB")
MODEL(1008, u"Q70",          u"Q70",          u"Q70__01",                        u"088961CA78E14BEE9965B17409DB8DE8")
MODEL(1009, u"H630",         u"H630",         u"H630__01",                       u"3729FCE2059E4A68B902CE44A77A6FE8")
MODEL(1010, u"Z6",           u"Z6",           u"Z6__01",                         u"AC3E188A830D4619839EA09FDFFAD493")
MODEL(1011, u"Q70BT",        u"Q70BT",        u"Q70BT__01",                      u"9D9A6D9CAB8F45EA8D8B9C5B83CEFA0B")
MODEL(1012, u"Q70R",         u"Q70R",         u"Q70R__01",                       u"AB9EE23CFC884770BDD655FF7CFC9EFA")
MODEL(1013, u"Q70R Pro",     u"Q70R Pro",     u"Q70R_Pro__01",                   u"6A119B8B58674EE8A1261D661CBC4F42")
MODEL(1014, u"VR-U460",      u"VR-U460",      u"VR_U460__01",                    u"A02B2001A80747289ACA57527AFA4E4B")
MODEL(1015, u"E9",           u"E9",           u"E9__01",                         u"E32C6FC21D18431BAED1DD630BAFF76B")
MODEL(1016, u"RDQ20GW",      u"RDQ20GW",      u"RDQ20GW__01",                    u"B33E66549DB3447582F15099CBFB319E")
MODEL(1017, u"KV20CF",       u"KV20CF",       u"KV20CF__01",                     u"2DCE540BFFCA4F66A107838CD4D62E4D")
MODEL(1019, u"VR-S740",      u"VR-S740",      u"VR_S740__01",                    u"9C7BD19D7C0F46F8BEDDBFD8253FEDF2")
MODEL(1020, u"KV20CM",       u"KV20CM",       u"KV20CM__01",                     u"3BB68D3CDDC24FAAABD8A7D7C42591FD")
MODEL(1021, u"VR-B860",      u"VR-B860",      u"VR_B860__01",                    u"070FD788D98448C199CBDB4F19B8D2C3")
MODEL(1022, u"KV448",        u"KV448",        u"KV448__01",                      u"2FFE38555DAE42A1BC6EF4E6C8DBB80F")
MODEL(1023, u"F57T",         u"F57T",         u"F57T__01",                       u"6376A6C053F64D83B5C1E143F40FD31A")
MODEL(1024, u"KV919",        u"KV919",        u"KV919__01",                      u"565A72C820264483B1DD48096CE8B2B1")
MODEL(1025, u"KV919M",       u"KV919M",       u"KV919M__01",                     u"7003414CEDF147A981AF53D05898300F")
MODEL(1026, u"VR-Y8",        u"VR-Y8",        u"VR_Y8__01",                      u"EE0727F96CE94429B530CC44849AA526")
MODEL(1029, u"oK5V",         u"oK5V",         u"oK5V__01",                       u"F7B5EEDAD0F941619F810639F71F473C")
MODEL(1030, u"oK5R",         u"oK5R",         u"oK5R__01",                       u"5180E9BF64594C95B97C8A5EA2146032")
MODEL(1031, u"VR-U470",      u"VR-U470",      u"VR_U470__01",                    u"6AD48C4E65CC46278B5B05E33906C74E")
MODEL(1032, u"GC6000",       u"GC6000",       u"GC6000__01",                     u"50642B693EE04314B6F41C4DEC44F178")
MODEL(1033, u"NQ400",        u"NQ400",        u"NQ400__01",                      u"1AC529BAF1564B92BD0429B7FFF275A5")
MODEL(1034, u"WS400",        u"WS400",        u"WS400__01",                      u"5BA1F78539BA453E8CE09A400E11EBE7")
MODEL(1035, u"VR-G580(P44)", u"VR-G580(P44)", u"VR_G580_P44__01",                u"09B38CDC7C0948BE92BF8842E8E30C7D")
MODEL(1036, u"oU7C",         u"oU7C",         u"oU7C__01",                       u"538F179F5D384F4DA864EF80BAA65012")
MODEL(1037, u"oU7S",         u"oU7S",         u"oU7S__01",                       u"0A3B2322A6424F26AC7C437D2198BAF7")
MODEL(1038, u"PL500",        u"PL500",        u"PL500__01",                      u"3C55D37F9F9E405AAC183C97E905FCA5")
MODEL(1039, u"PL700",        u"PL700",        u"PL700__01",                      u"53014537B66748ECBA3244A2482FB9A3")
MODEL(1040, u"KV446",        u"KV446",        u"KV446__01",                      u"4530E4B208294313AD86B53B0C8BECFB")
MODEL(1041, u"Lumen2900",    u"Lumen2900",    u"Lumen2900__01",                  u"3D40D4E79E8641B5A2AFF0BE37989104")
MODEL(1042, u"oU7R",         u"oU7R",         u"oU7R__01",                       u"C3B8203E070E4071A281543AA3A11D6A")
NAMES(2004, u"DV-C66T",      u"C66T")
MODEL(2005, u"KQ-Q90",       u"Q90",          u"Q90__KQ_Q90__01",                u"46D05D46643A4E20B62F8D8D0E5A64AA")
MODEL(2006, u"F83",          u"Q70",          u"Q70__F83__01",                   u"86CFEA1D02894983A405E841291A0C25")
MODEL(2007, u"KV25W",        u"KV20CM",       u"KV20CM__KV25W__01",              u"A7BFF50E1CB8470F989C9D33C1E60AB4")
MODEL(2008, u"KV25F",        u"KV20CF",       u"KV20CF__KV25F__01",              u"020E8ACD895A4FD4BB4735144CD50BE9")
MODEL(2009, u"CNE8T",        u"VR-B510T",     u"VR_B510T__CNE8T__01",            u"2A67F00BCDA04DB48AA3B29AD88F7BD5")
MODEL(2011, u"S76Q",         u"S86Q",         u"2011_S86Q__S76Q__01",            u"4905C88225B6411FAB51477FAC2165D9")
MODEL(2012, u"U240P",        u"KV448",        u"KV448__U240P__01",               u"04DC7ADFB3114D29B7737ACD58E135C8")
MODEL(2013, u"F57M",         u"F57T",         u"F57T__F57M__01",                 u"9270F33BCEBF4053BAD8906CA27798F4")
MODEL(2014, u"W2",           u"Q70",          u"Q70__W2__01",                    u"CFA3CE732888458680F681FE951DC300")
MODEL(2015, u"Nebula",       u"oK5R",         u"oK5R__Nebula__01",               u"98BA3F585DA1410BB926F5DD82A1B2A1")
MODEL(2016, u"Theta",        u"oK5V",         u"oK5V__Theta__01",                u"06F6937C1E634092AF2A39D83C2E7B55")
MODEL(2017, u"oN5C",         u"oK5V",         u"oK5V__oN5C__01",                 u"CCAE6ADA80294AA4ADB034F3ECA5DAB3")
MODEL(2018, u"NQ400R",       u"NQ400",        u"NQ400__NQ400R__01",              u"21A67316CADC4FD48F7559F228268B41")
MODEL(2019, u"JX16",         u"KV448",        u"KV448__JX16__01",                u"69AEDE7318D44C32AC6107E6AC6742EF")
MODEL(2020, u"JX16-BT",      u"JX16-BT",      u"KV448__JX16_BT__01",             u"B8E7CD48363148ACBEE7BCEB44A9503E")
MODEL(2021, u"NQ422",        u"NQ400",        u"NQ400__NQ422__01",               u"0105808464E7450E891D8A226E51190E")
MODEL(2022, u"JX537 MkII",   u"KV446",        u"KV446__JX537_MKII__01",          u"2EA7669E34F24044A9AD76E9E74A0876")
MODEL(2023, u"U216",         u"oU7R",         u"oU7R__U216__01",                 u"FE39AEE6FEAB427E8FD438A82861292F")

MODEL(1002, u"VR-U930",      u"VR-U930",      u"VR_U930 20200628_172201_0001",   u"4073A9821CBE43E2A1A6EACA148C0162")
MODEL(1004, u"VR-B510",      u"VR-B510",      u"VR_B510 20200707_095101_0001",   u"387B901F89FE4890972903C021770466")
MODEL(1005, u"MW66",         u"MW66",         u"MW66 20200707_165401_0001",      u"3A63939528BB456D98FBD723F0A1D7C7")
NAMES(2001, u"ZLZ505",       u"PL500")
NAMES(2002, u"ZLZ707",       u"PL500")
MODEL(2003, u"RJ290",        u"MW66",         u"MW66__RJ290__01",                u"43151D6106244BB892B2A69D8B222D86")

#undef MODEL
#undef NAMES

#define ALIAS(model, name, basName)                   \
  Text AliasName_##model() { return name; }           \
  Text AliasBasName_##model() { return basName; }

ALIAS(F83BT,    u"F83BT",    u"Q70BT")
ALIAS(VR7,      u"VR7",      u"F57")
ALIAS(VR6,      u"VR6",      u"F47")
ALIAS(RJ93,     u"RJ93",     u"Q90")
ALIAS(ZLV779,   u"ZLV779",   u"PL700")
ALIAS(KV13,     u"KV13",     u"LLSKK-A(COM)")
ALIAS(eGLIDE_2, u"eGLIDE 2", u"VR-J480")
ALIAS(U290,     u"U290",     u"oG7T")

#undef ALIAS

#define LIST_MODEL(model, name) \
  Text ListModelName_##model() { return name; }

LIST_MODEL(VR_U750, u"VR-U750")
LIST_MODEL(oG7R,    u"oG7R")
LIST_MODEL(oG7T,    u"oG7T")
LIST_MODEL(oK7R,    u"oK7R")
LIST_MODEL(oK7T,    u"oK7T")
LIST_MODEL(oU7V,    u"oU7V")
LIST_MODEL(oU7F,    u"oU7F")
LIST_MODEL(oU7T,    u"oU7T")
LIST_MODEL(oY7F,    u"oY7F")
LIST_MODEL(oY7R,    u"oY7R")

#undef LIST_MODEL

Text MapModelName_NTB9() { return u"NTB9"; }

// The printer models of the catalogue, in the order in which the catalogue
// inserts them: row number, display name, base name and the key of the
// printer number (the number is the key, one blank and the model's GUID).
//
// Written out apart from the library's own tables, so that a wrong entry
// there cannot agree with a copy of itself here.
#pragma once

namespace expected {

struct CatalogueModel {
  int remarkId;
  const char* displayName;
  const char* baseName;
  const char* key;
};

inline constexpr CatalogueModel kCatalogueModels[] = {
    {1020, "KV20CM", "KV20CM", "KV20CM__01"},
    {2007, "KV25W", "KV20CM", "KV20CM__KV25W__01"},
    {1016, "RDQ20GW", "RDQ20GW", "RDQ20GW__01"},
    {1006, "MW65", "MW65", "MW65 20200727_134101_0001"},
    {2004, "DV-C66T", "C66T", "C66T__DV_C66T__01"},
    {2005, "KQ-Q90", "Q90", "Q90__KQ_Q90__01"},
    {1007, "Q95", "Q95", "Q95__01"},
    {1008, "Q70", "Q70", "Q70__01"},
    {2014, "W2", "Q70", "Q70__W2__01"},
    {1009, "H630", "H630", "H630__01"},
    {1010, "Z6", "Z6", "Z6__01"},
    {1011, "Q70BT", "Q70BT", "Q70BT__01"},
    {1012, "Q70R", "Q70R", "Q70R__01"},
    {2006, "F83", "Q70", "Q70__F83__01"},
    {1013, "Q70R Pro", "Q70R Pro", "Q70R_Pro__01"},
    {1014, "VR-U460", "VR-U460", "VR_U460__01"},
    {1015, "E9", "E9", "E9__01"},
    {1035, "VR-G580(P44)", "VR-G580(P44)", "VR_G580_P44__01"},
    {1017, "KV20CF", "KV20CF", "KV20CF__01"},
    {2008, "KV25F", "KV20CF", "KV20CF__KV25F__01"},
    {1003, "VR-B510T", "VR-B510T", "VR_B510T 20200628_172201_0002"},
    {2009, "CNE8T", "VR-B510T", "VR_B510T__CNE8T__01"},
    {1019, "VR-S740", "VR-S740", "VR_S740__01"},
    {1001, "S86Q", "S86Q", "S86Q__01 20200623_171901_0001"},
    {2011, "S76Q", "S86Q", "2011_S86Q__S76Q__01"},
    {1021, "VR-B860", "VR-B860", "VR_B860__01"},
    {1031, "VR-U470", "VR-U470", "VR_U470__01"},
    {1022, "KV448", "KV448", "KV448__01"},
    {2012, "U240P", "KV448", "KV448__U240P__01"},
    {2019, "JX16", "KV448", "KV448__JX16__01"},
    {2020, "JX16-BT", "JX16-BT", "KV448__JX16_BT__01"},
    {1023, "F57T", "F57T", "F57T__01"},
    {2013, "F57M", "F57T", "F57T__F57M__01"},
    {1024, "KV919", "KV919", "KV919__01"},
    {1025, "KV919M", "KV919M", "KV919M__01"},
    {1026, "VR-Y8", "VR-Y8", "VR_Y8__01"},
    {1032, "GC6000", "GC6000", "GC6000__01"},
    {1033, "NQ400", "NQ400", "NQ400__01"},
    {2018, "NQ400R", "NQ400", "NQ400__NQ400R__01"},
    {2021, "NQ422", "NQ400", "NQ400__NQ422__01"},
    {1034, "WS400", "WS400", "WS400__01"},
    {1038, "PL500", "PL500", "PL500__01"},
    {1039, "PL700", "PL700", "PL700__01"},
    {1040, "KV446", "KV446", "KV446__01"},
    {2022, "JX537 MkII", "KV446", "KV446__JX537_MKII__01"},
    {1041, "Lumen2900", "Lumen2900", "Lumen2900__01"},
    {1029, "oK5V", "oK5V", "oK5V__01"},
    {2016, "Theta", "oK5V", "oK5V__Theta__01"},
    {2017, "oN5C", "oK5V", "oK5V__oN5C__01"},
    {1030, "oK5R", "oK5R", "oK5R__01"},
    {2015, "Nebula", "oK5R", "oK5R__Nebula__01"},
    {1036, "oU7C", "oU7C", "oU7C__01"},
    {1037, "oU7S", "oU7S", "oU7S__01"},
    {1042, "oU7R", "oU7R", "oU7R__01"},
    {2023, "U216", "oU7R", "oU7R__U216__01"},
};

}  // namespace expected

// Model-name constants: the one place where each model's display name, base
// name and printer number is written.
//
// Every catalogue row, capability set, model list, built-in list and name
// transform takes its names from these functions, so that the same model is
// always the same text everywhere; the permission look-up relies on the
// printer number of a catalogue row and of its capability records being equal.
// Each function returns a new text owned by the caller.
#pragma once

#include "platform/Text.h"

// Key + " " + Guid.  A key may itself hold a blank, so the GUID of a printer
// number is the text after its last blank.
Text MakePrtNo(const Text& key, const Text& guid);

// Catalogue models, by PrtRemarkId.  Rows 1006 and 2004 carry their printer
// numbers themselves and have no PrtNo_ constant.
Text PrtDefName_1001(); Text PrtBasName_1001(); Text PrtNo_1001();
Text PrtDefName_1003(); Text PrtBasName_1003(); Text PrtNo_1003();
Text PrtDefName_1006(); Text PrtBasName_1006();
Text PrtDefName_1007(); Text PrtBasName_1007(); Text PrtNo_1007();
Text PrtDefName_1008(); Text PrtBasName_1008(); Text PrtNo_1008();
Text PrtDefName_1009(); Text PrtBasName_1009(); Text PrtNo_1009();
Text PrtDefName_1010(); Text PrtBasName_1010(); Text PrtNo_1010();
Text PrtDefName_1011(); Text PrtBasName_1011(); Text PrtNo_1011();
Text PrtDefName_1012(); Text PrtBasName_1012(); Text PrtNo_1012();
Text PrtDefName_1013(); Text PrtBasName_1013(); Text PrtNo_1013();
Text PrtDefName_1014(); Text PrtBasName_1014(); Text PrtNo_1014();
Text PrtDefName_1015(); Text PrtBasName_1015(); Text PrtNo_1015();
Text PrtDefName_1016(); Text PrtBasName_1016(); Text PrtNo_1016();
Text PrtDefName_1017(); Text PrtBasName_1017(); Text PrtNo_1017();
Text PrtDefName_1019(); Text PrtBasName_1019(); Text PrtNo_1019();
Text PrtDefName_1020(); Text PrtBasName_1020(); Text PrtNo_1020();
Text PrtDefName_1021(); Text PrtBasName_1021(); Text PrtNo_1021();
Text PrtDefName_1022(); Text PrtBasName_1022(); Text PrtNo_1022();
Text PrtDefName_1023(); Text PrtBasName_1023(); Text PrtNo_1023();
Text PrtDefName_1024(); Text PrtBasName_1024(); Text PrtNo_1024();
Text PrtDefName_1025(); Text PrtBasName_1025(); Text PrtNo_1025();
Text PrtDefName_1026(); Text PrtBasName_1026(); Text PrtNo_1026();
Text PrtDefName_1029(); Text PrtBasName_1029(); Text PrtNo_1029();
Text PrtDefName_1030(); Text PrtBasName_1030(); Text PrtNo_1030();
Text PrtDefName_1031(); Text PrtBasName_1031(); Text PrtNo_1031();
Text PrtDefName_1032(); Text PrtBasName_1032(); Text PrtNo_1032();
Text PrtDefName_1033(); Text PrtBasName_1033(); Text PrtNo_1033();
Text PrtDefName_1034(); Text PrtBasName_1034(); Text PrtNo_1034();
Text PrtDefName_1035(); Text PrtBasName_1035(); Text PrtNo_1035();
Text PrtDefName_1036(); Text PrtBasName_1036(); Text PrtNo_1036();
Text PrtDefName_1037(); Text PrtBasName_1037(); Text PrtNo_1037();
Text PrtDefName_1038(); Text PrtBasName_1038(); Text PrtNo_1038();
Text PrtDefName_1039(); Text PrtBasName_1039(); Text PrtNo_1039();
Text PrtDefName_1040(); Text PrtBasName_1040(); Text PrtNo_1040();
Text PrtDefName_1041(); Text PrtBasName_1041(); Text PrtNo_1041();
Text PrtDefName_1042(); Text PrtBasName_1042(); Text PrtNo_1042();
Text PrtDefName_2004(); Text PrtBasName_2004();
Text PrtDefName_2005(); Text PrtBasName_2005(); Text PrtNo_2005();
Text PrtDefName_2006(); Text PrtBasName_2006(); Text PrtNo_2006();
Text PrtDefName_2007(); Text PrtBasName_2007(); Text PrtNo_2007();
Text PrtDefName_2008(); Text PrtBasName_2008(); Text PrtNo_2008();
Text PrtDefName_2009(); Text PrtBasName_2009(); Text PrtNo_2009();
Text PrtDefName_2011(); Text PrtBasName_2011(); Text PrtNo_2011();
Text PrtDefName_2012(); Text PrtBasName_2012(); Text PrtNo_2012();
Text PrtDefName_2013(); Text PrtBasName_2013(); Text PrtNo_2013();
Text PrtDefName_2014(); Text PrtBasName_2014(); Text PrtNo_2014();
Text PrtDefName_2015(); Text PrtBasName_2015(); Text PrtNo_2015();
Text PrtDefName_2016(); Text PrtBasName_2016(); Text PrtNo_2016();
Text PrtDefName_2017(); Text PrtBasName_2017(); Text PrtNo_2017();
Text PrtDefName_2018(); Text PrtBasName_2018(); Text PrtNo_2018();
Text PrtDefName_2019(); Text PrtBasName_2019(); Text PrtNo_2019();
Text PrtDefName_2020(); Text PrtBasName_2020(); Text PrtNo_2020();
Text PrtDefName_2021(); Text PrtBasName_2021(); Text PrtNo_2021();
Text PrtDefName_2022(); Text PrtBasName_2022(); Text PrtNo_2022();
Text PrtDefName_2023(); Text PrtBasName_2023(); Text PrtNo_2023();

// Models outside the catalogue, used by the built-in lists, the model lists of
// the permission rules and the name transforms.  The built-in list writes the
// printer numbers of 2001 and 2002 itself.
Text PrtDefName_1002(); Text PrtBasName_1002(); Text PrtNo_1002();
Text PrtDefName_1004(); Text PrtBasName_1004(); Text PrtNo_1004();
Text PrtDefName_1005(); Text PrtBasName_1005(); Text PrtNo_1005();
Text PrtDefName_2001(); Text PrtBasName_2001();
Text PrtDefName_2002(); Text PrtBasName_2002();
Text PrtDefName_2003(); Text PrtBasName_2003(); Text PrtNo_2003();

// Printer names without a catalogue row, each with the base name that the name
// transform gives for it.
Text AliasName_F83BT();     Text AliasBasName_F83BT();
Text AliasName_VR7();       Text AliasBasName_VR7();
Text AliasName_VR6();       Text AliasBasName_VR6();
Text AliasName_RJ93();      Text AliasBasName_RJ93();
Text AliasName_ZLV779();    Text AliasBasName_ZLV779();
Text AliasName_KV13();      Text AliasBasName_KV13();
Text AliasName_eGLIDE_2();  Text AliasBasName_eGLIDE_2();
Text AliasName_U290();      Text AliasBasName_U290();

// Model names that only the model lists of the permission rules use.
Text ListModelName_VR_U750();
Text ListModelName_oG7R();
Text ListModelName_oG7T();
Text ListModelName_oK7R();
Text ListModelName_oK7T();
Text ListModelName_oU7V();
Text ListModelName_oU7F();
Text ListModelName_oU7T();
Text ListModelName_oY7F();
Text ListModelName_oY7R();

// The one name that the map-model transform recognises.
Text MapModelName_NTB9();

// The built-in functions (codes 1001 to 1324) and commands (2001 to 2068) of the script
// language, one row each: the one place that holds their codes, names, arguments, results and
// text limits. The dispatcher pops and pushes by these rows, the language reference (LANGREF)
// builds its syntax records from them and the compiler checks every call against them.
//
// WHERE A NEW WORKER GOES: a function's worker is a `case kBiName:` in the run function of its
// family's file, core/script/builtins_<family>.cpp (string, number, shared values, system, object
// text, positions, files, dBase, SQL, panels, ...). A new family is a new file of that name whose
// run function is declared in builtin_call.h and listed in kBuiltinFamilies (builtin_dispatch.cpp).
// A command's worker is a `case kCmdName:` of the form command executor (actions_commands.cpp).
// Rows never change their code: compiled libraries call built-ins by number.
//
// Function rows: F(code, Id, "script name", "argument letters", result type). The code's name is
// kBi<Id>. Argument letters, in the script's order: S a text, N a number (a long; a double
// truncated), D a number as a double (a long widened), A any value as pushed, R a record variable
// (taken from the record-reference stack, not the value stack); "" none; "*" the built-in pops by
// itself (SizeOf: one value of any kind). The compiler fills in omitted optional arguments, so
// every call pushes all of them. The result type is the value stack letter pushed: 'N' a long,
// 'D' a double, 'C' a text. Text arguments and text results hold at most 255 characters.
//
// Command rows: C(code, Id, "script name", what it pops, text limit). The code's name is
// kCmd<Id>. What a command pops (CommandPops) becomes the executor's text 1 and text 2, each cut
// to the row's text limit. Commands push nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "wintypes.h"

// clang-format off
#define PELTRA_BUILTIN_FUNCTIONS(F) \
  F(1001, GetCurText, "GetCurText$", "S", 'C')                      \
  F(1002, GetText, "GetText$", "SNN", 'C')                          \
  F(1003, ButtonCheck, "ButtonCheck", "S", 'N')                     \
  F(1004, Asc, "ASC", "S", 'N')                                     \
  F(1005, Chr, "CHR$", "N", 'C')                                    \
  F(1006, Str, "STR$", "A", 'C')                                    \
  F(1007, Val, "VAL", "S", 'D')                                     \
  F(1008, Len, "LEN", "S", 'N')                                     \
  F(1009, Space, "SPACE$", "N", 'C')                                \
  F(1010, String, "STRING$", "NA", 'C')                             \
  F(1011, Left, "LEFT$", "SN", 'C')                                 \
  F(1012, Right, "RIGHT$", "SN", 'C')                               \
  F(1013, Mid, "MID$", "SNN", 'C')                                  \
  F(1014, InstrL, "INSTRL", "SS", 'N')                              \
  F(1015, Instr, "INSTR", "NSS", 'N')                               \
  F(1016, LTrim, "LTRIM$", "S", 'C')                                \
  F(1017, RTrim, "RTRIM$", "S", 'C')                                \
  F(1018, Date, "DATE$", "", 'C')                                   \
  F(1019, Time, "TIME$", "", 'C')                                   \
  F(1020, DbSearch, "DBSearch", "NSN", 'N')                         \
  F(1021, DdeInit, "DDEInit", "SS", 'N')                            \
  F(1022, DdeTerm, "DDETerm", "N", 'N')                             \
  F(1023, DdeExec, "DDEExec", "NS", 'N')                            \
  F(1024, DdeGet, "DDEGet$", "NS", 'C')                             \
  F(1025, DdeSend, "DDESend", "NSS", 'N')                           \
  F(1026, PasteLink, "PasteLink$", "", 'C')                         \
  F(1027, DdeLink, "DDELink", "SSN", 'N')                           \
  F(1028, DdeUnLink, "DDEUnLink", "N", 'N')                         \
  F(1029, DdeRequest, "DDERequest", "SSN", 'N')                     \
  F(1030, DdePoke, "DDEPoke", "SS", 'N')                            \
  F(1031, SetCurText, "SetCurText", "SS", 'N')                      \
  F(1032, SetText, "SetText", "SSNN", 'N')                          \
  F(1033, GetCurRow, "GetCurRow", "S", 'N')                         \
  F(1034, GetCurCol, "GetCurCol", "S", 'N')                         \
  F(1035, GetNbRow, "GetNbRow", "S", 'N')                           \
  F(1036, GetNbCol, "GetNbCol", "S", 'N')                           \
  F(1037, SetCurPos, "SetCurPos", "SNN", 'N')                       \
  F(1038, AddLine, "AddLine", "SS", 'N')                            \
  F(1039, InsertLine, "InsertLine", "SSN", 'N')                     \
  F(1040, DeleteLine, "DeleteLine", "SN", 'N')                      \
  F(1041, File, "FILE$", "S", 'C')                                  \
  F(1042, SetColWidth, "SetColWidth", "SNN", 'N')                   \
  F(1043, GetColWidth, "GetColWidth", "SN", 'N')                    \
  F(1044, SetRowHeight, "SetRowHeight", "SNN", 'N')                 \
  F(1045, GetRowHeight, "GetRowHeight", "SN", 'N')                  \
  F(1046, SetString, "SetString", "SS", 'N')                        \
  F(1047, GetString, "GetString$", "S", 'C')                        \
  F(1048, SetVal, "SetVal", "SD", 'N')                              \
  F(1049, GetVal, "GetVal", "S", 'D')                               \
  F(1050, SetTimer, "SetTimer", "N", 'N')                           \
  F(1051, KillTimer, "KillTimer", "N", 'N')                         \
  F(1052, ChDir, "CHDIR", "S", 'N')                                 \
  F(1053, Kill, "KILL", "S", 'N')                                   \
  F(1054, MkDir, "MKDIR", "S", 'N')                                 \
  F(1055, Rename, "RENAME", "SS", 'N')                              \
  F(1056, RmDir, "RMDIR", "S", 'N')                                 \
  F(1057, Shell, "SHELL", "SN", 'N')                                \
  F(1058, UCase, "UCASE$", "S", 'C')                                \
  F(1059, LCase, "LCASE$", "S", 'C')                                \
  F(1060, MessageBox, "MessageBox", "SSN", 'N')                     \
  F(1061, GetTitle, "GetTitle$", "", 'C')                           \
  F(1062, OpenDbFile, "OpenDBFile", "S", 'N')                       \
  F(1063, CloseDbFile, "CloseDBFile", "N", 'N')                     \
  F(1064, ReadDbRecord, "ReadDBRecord", "NS", 'N')                  \
  F(1065, SearchDbRecord, "SearchDBRecord", "NNSN", 'N')            \
  F(1066, SeekDbRecord, "SeekDBRecord", "NN", 'N')                  \
  F(1067, WriteDbRecord, "WriteDBRecord", "N", 'N')                 \
  F(1068, GetDbField, "GetDBField$", "NN", 'C')                     \
  F(1069, GetDbFieldName, "GetDBFieldName$", "NN", 'C')             \
  F(1070, GetDbFieldNum, "GetDBFieldNum", "NS", 'N')                \
  F(1071, GetDbNbFields, "GetDBNbFields", "N", 'N')                 \
  F(1072, GetDbFieldType, "GetDBFieldType$", "NN", 'C')             \
  F(1073, GetDbFieldSize, "GetDBFieldSize", "NN", 'N')              \
  F(1074, GetDbFieldDec, "GetDBFieldDec", "NN", 'N')                \
  F(1075, DefDbField, "DefDBField", "SSNN", 'N')                    \
  F(1076, CreateDbFile, "CreateDBFile", "S", 'N')                   \
  F(1077, CreateDbScreen, "CreateDBScreen", "SS", 'N')              \
  F(1078, GetDir, "GETDIR$", "S", 'C')                              \
  F(1079, FileDlg, "FileDlg$", "SSSN", 'C')                         \
  F(1080, SetDbField, "SetDBField", "NNS", 'N')                     \
  F(1081, GetDbNbRec, "GetDBNbRec", "N", 'N')                       \
  F(1082, SqlBaseName, "SQLBaseName$", "N", 'C')                    \
  F(1083, SqlAutoConnect, "SQLAutoConnect", "SSSS", 'N')            \
  F(1084, Padding, "PADDING$", "SNS", 'C')                          \
  F(1085, CreateNdxFile, "CreateNDXFile", "SSNS", 'N')              \
  F(1086, OpenNdxFile, "OpenNDXFile", "S", 'N')                     \
  F(1087, CloseNdxFile, "CloseNDXFile", "N", 'N')                   \
  F(1088, AddNdxKey, "AddNDXKey", "NSN", 'N')                       \
  F(1089, RemoveNdxKey, "RemoveNDXKey", "NSN", 'N')                 \
  F(1090, ReadNdxKey, "ReadNDXKey$", "NS", 'C')                     \
  F(1091, SearchNdxKey, "SearchNDXKey$", "NS", 'C')                 \
  F(1092, CurNdxRecNb, "CurNDXRecNb", "N", 'N')                     \
  F(1093, GetNdxKeyExpr, "GetNDXKeyExpr$", "N", 'C')                \
  F(1094, GetNdxKeyLen, "GetNDXKeyLen", "N", 'N')                   \
  F(1095, ScanRow, "ScanRow", "SSNN", 'N')                          \
  F(1096, ScanCol, "ScanCol", "SSNN", 'N')                          \
  F(1097, IsHidden, "IsHidden", "S", 'N')                           \
  F(1098, AddCol, "AddCol", "SS", 'N')                              \
  F(1099, InsertCol, "InsertCol", "SSN", 'N')                       \
  F(1100, DeleteCol, "DeleteCol", "SN", 'N')                        \
  F(1101, FileCopy, "FileCopy", "SS", 'N')                          \
  F(1102, SqlExec, "SQLExec", "NSS", 'N')                           \
  F(1103, SqlNextRows, "SQLNextRows", "NSN", 'N')                   \
  F(1104, HiWord, "HIWORD", "N", 'N')                               \
  F(1105, LoWord, "LOWORD", "N", 'N')                               \
  F(1106, MakeLong, "MAKELONG", "NN", 'N')                          \
  F(1107, ExeName, "ExeName$", "", 'C')                             \
  F(1108, SqlDisconnect, "SQLDisconnect", "N", 'N')                 \
  F(1109, SqlQuery, "SQLQuery", "NSS", 'N')                         \
  F(1110, SetRecord, "SetRecord", "SR", 'N')                        \
  F(1111, GetRecord, "GetRecord", "SR", 'N')                        \
  F(1112, DiskFreeSpace, "DiskFreeSpace", "S", 'N')                 \
  F(1113, ReplaceStr, "ReplaceStr$", "SNSN", 'C')                   \
  F(1114, DeleteDbRecord, "DeleteDBRecord", "NN", 'N')              \
  F(1115, UndeleteDbRecord, "UndeleteDBRecord", "NN", 'N')          \
  F(1116, IsDeletedDbRecord, "IsDeletedDBRecord", "N", 'N')         \
  F(1117, PrintFile, "PrintFile", "SN", 'N')                        \
  F(1118, OpenFile, "OpenFile", "SN", 'N')                          \
  F(1119, CloseFile, "CloseFile", "N", 'N')                         \
  F(1120, Seek, "Seek", "NNN", 'N')                                 \
  F(1121, ReadChar, "ReadChar$", "N", 'C')                          \
  F(1122, ReadLine, "ReadLine$", "N", 'C')                          \
  F(1123, ReadRecord, "ReadRecord", "NR", 'N')                      \
  F(1124, WriteChar, "WriteChar", "NS", 'N')                        \
  F(1125, WriteLine, "WriteLine", "NS", 'N')                        \
  F(1126, WriteRecord, "WriteRecord", "NR", 'N')                    \
  F(1127, SizeOf, "SizeOf", "*", 'N')                               \
  F(1128, ClipCopy, "ClipCopy", "S", 'N')                           \
  F(1129, ClipPaste, "ClipPaste", "S", 'N')                         \
  F(1130, Eof, "EOF", "N", 'N')                                     \
  F(1131, SqlCreateScreen, "SQLCreateScreen", "SNS", 'N')           \
  F(1132, FieldEvaluate, "FieldEvaluate", "S", 'N')                 \
  F(1133, FieldValidate, "FieldValidate", "S", 'N')                 \
  F(1134, EnableChecking, "EnableChecking", "S", 'N')               \
  F(1135, DisableChecking, "DisableChecking", "S", 'N')             \
  F(1136, FormLink, "FormLink", "SS", 'N')                          \
  F(1137, FormCount, "FormCount", "N", 'N')                         \
  F(1138, SqlPrint, "SQLPrint", "NSSN", 'N')                        \
  F(1139, PrintTable, "PrintTable", "SSN", 'N')                     \
  F(1140, Rgb, "RGB", "NNN", 'N')                                   \
  F(1141, SetBkColor, "SetBKColor", "SN", 'N')                      \
  F(1142, SetTxtColor, "SetTXTColor", "SN", 'N')                    \
  F(1143, SetTxtAlign, "SetTXTAlign", "SN", 'N')                    \
  F(1144, FStr, "FSTR$", "DNN", 'C')                                \
  F(1145, Abs, "ABS", "D", 'D')                                     \
  F(1146, Sgn, "SGN", "D", 'D')                                     \
  F(1147, Sqr, "SQR", "D", 'D')                                     \
  F(1148, Cos, "COS", "D", 'D')                                     \
  F(1149, Sin, "SIN", "D", 'D')                                     \
  F(1150, Tan, "TAN", "D", 'D')                                     \
  F(1151, Atn, "ATN", "D", 'D')                                     \
  F(1152, Exp, "EXP", "D", 'D')                                     \
  F(1153, Log, "LOG", "D", 'D')                                     \
  F(1154, Fix, "FIX", "D", 'D')                                     \
  F(1155, Int, "INT", "D", 'D')                                     \
  F(1156, Rnd, "RND", "", 'D')                                      \
  F(1157, Randomize, "RANDOMIZE", "D", 'D')                         \
  F(1158, SqlError, "SQLError", "N", 'N')                           \
  F(1159, SqlSetErrMode, "SQLSetErrMode", "N", 'N')                 \
  F(1160, SqlShowError, "SQLShowError", "N", 'N')                   \
  F(1161, ObjSetPos, "OBJSetPos", "SNN", 'N')                       \
  F(1162, ObjGetPos, "OBJGetPos", "SNN", 'N')                       \
  F(1163, ObjSetSize, "OBJSetSize", "SNN", 'N')                     \
  F(1164, ObjGetSize, "OBJGetSize", "SNN", 'N')                     \
  F(1165, WinSetPos, "WinSetPos", "NNN", 'N')                       \
  F(1166, WinGetPos, "WinGetPos", "NNN", 'N')                       \
  F(1167, WinSetSize, "WinSetSize", "NNN", 'N')                     \
  F(1168, WinGetSize, "WinGetSize", "NNN", 'N')                     \
  F(1169, WinGetClientSize, "WinGetClientSize", "NNN", 'N')         \
  F(1170, ScreenSize, "ScreenSize", "NN", 'N')                      \
  F(1171, SetSeparator, "SetSeparator$", "S", 'C')                  \
  F(1172, QuoteStr, "QuoteStr$", "SS", 'C')                         \
  F(1173, LockDbFile, "LockDBFile", "NN", 'N')                      \
  F(1174, LockNdxFile, "LockNDXFile", "NN", 'N')                    \
  F(1175, LockDbRec, "LockDBRec", "NNNN", 'N')                      \
  F(1176, SetDbLockMethod, "SetDBLockMethod", "NN", 'N')            \
  F(1177, SetNdxLockMethod, "SetNDXLockMethod", "NN", 'N')          \
  F(1178, Compress, "Compress", "SSS", 'N')                         \
  F(1179, Decompress, "Decompress", "SSS", 'N')                     \
  F(1180, SetDbShare, "SetDBShare", "N", 'N')                       \
  F(1181, WinZoom, "WinZoom", "N", 'N')                             \
  F(1182, WinGetHandle, "WinGetHandle", "S", 'N')                   \
  F(1183, WinGetParent, "WinGetParent", "N", 'N')                   \
  F(1184, WinPopup, "WinPopup", "S", 'N')                           \
  F(1185, ActivateObject, "ActivateObject", "NSNN", 'N')            \
  F(1186, SwitchContext, "SwitchContext", "N", 'N')                 \
  F(1187, SqlSetTitles, "SQLSetTitles", "N", 'N')                   \
  F(1188, GetDosEnv, "GetDOSEnv$", "S", 'C')                        \
  F(1189, ScreenToTable, "ScreenToTable", "SNN", 'N')               \
  F(1190, TableToScreen, "TableToScreen", "SNN", 'N')               \
  F(1191, HasFocus, "HasFocus$", "", 'C')                           \
  F(1192, EditSetSel, "EditSetSel", "SNNN", 'N')                    \
  F(1193, EditReplaceSel, "EditReplaceSel", "SS", 'N')              \
  F(1194, GetKeyState, "GetKeyState", "N", 'N')                     \
  F(1195, SetKeybEvent, "SetKeybEvent", "N", 'N')                   \
  F(1196, SqlParse, "SQLParse", "NS", 'N')                          \
  F(1197, SqlExecParsedQuery, "SQLExecParsedQuery", "NS", 'N')      \
  F(1198, SqlGetCursor, "SQLGetCursor", "N", 'N')                   \
  F(1199, SqlReleaseCursor, "SQLReleaseCursor", "N", 'N')           \
  F(1200, SqlCommit, "SQLCommit", "N", 'N')                         \
  F(1201, SqlRollback, "SQLRollback", "N", 'N')                     \
  F(1202, CancelClose, "CancelClose", "", 'N')                      \
  F(1203, FormSeek, "FormSeek", "N", 'N')                           \
  F(1204, PrintStart, "PrintStart", "SNNN", 'N')                    \
  F(1205, PrintEnd, "PrintEnd", "", 'N')                            \
  F(1206, PrintSetMargins, "PrintSetMargins", "NNNN", 'N')          \
  F(1207, PrintGetPageDims, "PrintGetPageDims", "NN", 'N')          \
  F(1208, PrintGetDC, "PrintGetDC", "", 'N')                        \
  F(1209, PrintDefFont, "PrintDefFont", "SNN", 'N')                 \
  F(1210, PrintDefCol, "PrintDefCol", "NNN", 'N')                   \
  F(1211, PrintResetCol, "PrintResetCol", "", 'N')                  \
  F(1212, PrintSetPen, "PrintSetPen", "NN", 'N')                    \
  F(1213, PrintGetPos, "PrintGetPos", "NN", 'N')                    \
  F(1214, PrintSetPos, "PrintSetPos", "NN", 'N')                    \
  F(1215, PrintSkipPage, "PrintSkipPage", "", 'N')                  \
  F(1216, PrintGetTextDims, "PrintGetTextDims", "SNN", 'N')         \
  F(1217, PrintTextLine, "PrintTextLine", "S", 'N')                 \
  F(1218, PrintString, "PrintString", "SN", 'N')                    \
  F(1219, PrintDrawLine, "PrintDrawLine", "NNNN", 'N')              \
  F(1220, PrintObject, "PrintObject", "S", 'N')                     \
  F(1221, EnableInput, "EnableInput", "S", 'N')                     \
  F(1222, DisableInput, "DisableInput", "S", 'N')                   \
  F(1223, LoadLibrary, "LoadLibrary", "S", 'N')                     \
  F(1224, FreeLibrary, "FreeLibrary", "N", 'N')                     \
  F(1225, BufAlloc, "BufAlloc", "N", 'N')                           \
  F(1226, BufRelease, "BufRelease", "N", 'N')                       \
  F(1227, MemVal, "MemVal", "NN", 'N')                              \
  F(1228, MemCopy, "MemCopy", "NNN", 'N')                           \
  F(1229, MemInc, "MemInc", "NN", 'N')                              \
  F(1230, SqlBind, "SQLBind", "NNSNN", 'N')                         \
  F(1231, SqlValString, "SQLValString$", "NNN", 'C')                \
  F(1232, SqlValLong, "SQLValLong", "NN", 'N')                      \
  F(1233, SqlValInt, "SQLValInt", "NN", 'N')                        \
  F(1234, SqlValReal, "SQLValReal", "NN", 'D')                      \
  F(1235, SqlValByte, "SQLValByte", "NN", 'N')                      \
  F(1236, SqlSysCat, "SQLSysCat", "NSSN", 'N')                      \
  F(1237, SqlDescribe, "SQLDescribe", "NSS", 'N')                   \
  F(1238, SqlFetchRow, "SQLFetchRow", "NSN", 'N')                   \
  F(1239, GetCmdLine, "GetCmdLine$", "", 'C')                       \
  F(1240, WinPopin, "WinPopin", "SS", 'N')                          \
  F(1241, ObjCopyData, "OBJCopyData", "NSNS", 'N')                  \
  F(1242, ObjCopyDataW, "OBJCopyDataW", "NSNS", 'N')                \
  F(1243, GetDropInfos, "GetDropInfos", "N", 'N')                   \
  F(1244, GetPaintInfos, "GetPaintInfos", "N", 'N')                 \
  F(1245, ListSelect, "ListSelect", "SN", 'N')                      \
  F(1246, ListDeselect, "ListDeselect", "SN", 'N')                  \
  F(1247, ListItemSelected, "ListItemSelected", "SN", 'N')          \
  F(1248, ListSelectedCount, "ListSelectedCount", "S", 'N')         \
  F(1249, SqlBegTran, "SQLBegTran", "N", 'N')                       \
  F(1250, GsCreateChart, "GSCreateChart", "SSSNSS", 'N')            \
  F(1251, PanelAccess, "PanelAccess", "NNSNSS", 'N')                \
  F(1252, PanelLink, "PanelLink", "NNSS", 'N')                      \
  F(1253, PanelCount, "PanelCount", "N", 'N')                       \
  F(1254, PanelSeek, "PanelSeek", "NN", 'N')                        \
  F(1255, PanelSubLink, "PanelSubLink", "NNSSS", 'N')               \
  F(1256, PanelRequest, "PanelRequest", "N", 'N')                   \
  F(1257, PanelNext, "PanelNext", "N", 'N')                         \
  F(1258, PanelPrior, "PanelPrior", "N", 'N')                       \
  F(1259, PanelFirst, "PanelFirst", "N", 'N')                       \
  F(1260, PanelLast, "PanelLast", "N", 'N')                         \
  F(1261, PanelRefresh, "PanelRefresh", "N", 'N')                   \
  F(1262, PanelCurRow, "PanelCurRow", "N", 'N')                     \
  F(1263, PanelDeleteRow, "PanelDeleteRow", "N", 'N')               \
  F(1264, PanelClear, "PanelClear", "N", 'N')                       \
  F(1265, PanelCancelEvent, "PanelCancelEvent", "N", 'N')           \
  F(1266, PanelEnterQuery, "PanelEnterQuery", "N", 'N')             \
  F(1267, PanelPrepareQuery, "PanelPrepareQuery", "N", 'N')         \
  F(1268, PanelExecQuery, "PanelExecQuery", "N", 'N')               \
  F(1269, PanelSetWhereClause, "PanelSetWhereClause", "NS", 'N')    \
  F(1270, PanelSetOrderBy, "PanelSetOrderBy", "NS", 'N')            \
  F(1271, PanelGetWhereClause, "PanelGetWhereClause$", "N", 'C')    \
  F(1272, PanelGetOrderBy, "PanelGetOrderBy$", "N", 'C')            \
  F(1273, PanelError, "PanelError", "N", 'N')                       \
  F(1274, PanelStatus, "PanelStatus", "N", 'N')                     \
  F(1275, PanelOptions, "PanelOptions", "NN", 'N')                  \
  F(1276, PanelValidate, "PanelValidate", "NN", 'N')                \
  F(1277, ObjCreate, "OBJCreate", "N", 'N')                         \
  F(1278, ObjDelete, "OBJDelete", "S", 'N')                         \
  F(1279, ObjDuplicate, "OBJDuplicate", "NSNSNN", 'N')              \
  F(1280, ObjSetDataText, "OBJSetDataText", "SS", 'N')              \
  F(1281, ObjGetDataTextLen, "OBJGetDataTextLen", "S", 'N')         \
  F(1282, ObjGetDataText, "OBJGetDataText", "SNN", 'N')             \
  F(1283, UserMessageDecode, "UserMessageDecode", "SN", 'N')        \
  F(1284, SendMsg, "SendMsg", "NNNN", 'N')                          \
  F(1285, ObjSendMsg, "OBJSendMsg", "SNNN", 'N')                    \
  F(1286, ScrollSetRange, "ScrollSetRange", "SNN", 'N')             \
  F(1287, ScrollGetRange, "ScrollGetRange", "SNN", 'N')             \
  F(1288, XTableSelectBlock, "XTableSelectBlock", "SNNNN", 'N')     \
  F(1289, XTableGetSelectUpper, "XTableGetSelectUpper", "SNN", 'N') \
  F(1290, XTableGetSelectLower, "XTableGetSelectLower", "SNN", 'N') \
  F(1291, ObjGetProp, "OBJGetProp", "SN", 'N')                      \
  F(1292, ObjSetProp, "OBJSetProp", "SNN", 'N')                     \
  F(1293, ObjGetPropString, "OBJGetPropString$", "SN", 'C')         \
  F(1294, ObjSetPropString, "OBJSetPropString", "SNS", 'N')         \
  F(1295, MdiCloseAll, "MDICloseAll", "", 'N')                      \
  F(1296, MdiClose, "MDIClose", "N", 'N')                           \
  F(1297, MdiGetActive, "MDIGetActive", "", 'N')                    \
  F(1298, MdiActivate, "MDIActivate", "N", 'N')                     \
  F(1299, MdiShow, "MDIShow", "NN", 'N')                            \
  F(1300, SqlServerType, "SQLServerType", "N", 'N')                 \
  F(1301, SqlAsyncAllowed, "SQLAsyncAllowed", "NN", 'N')            \
  F(1302, SqlBreak, "SQLBreak", "N", 'N')                           \
  F(1303, SqlErrMsg, "SQLErrMsg$", "N", 'C')                        \
  F(1304, PanelReleaseAccess, "PanelReleaseAccess", "N", 'N')       \
  F(1305, PanelUnlink, "PanelUnlink", "N", 'N')                     \
  F(1306, PanelLookUp, "PanelLookUp", "NNSSNS", 'N')                \
  F(1307, PanelCreateForm, "PanelCreateForm", "SS", 'N')            \
  F(1308, WinClose, "WinClose", "N", 'N')                           \
  F(1309, SqlReadBlob, "SQLReadBlob", "NSSSS", 'N')                 \
  F(1310, SqlWriteBlob, "SQLWriteBlob", "NSSSS", 'N')               \
  F(1311, ExtractIcon, "ExtractIcon", "SN", 'N')                    \
  F(1312, SetIcon, "SetIcon", "NN", 'N')                            \
  F(1313, SavePltFile, "SavePltFile", "S", 'N')                     \
  F(1314, MenuCreateBarItem, "MenuCreateBarItem", "NSSN", 'N')      \
  F(1315, MenuCreateItem, "MenuCreateItem", "NSSSN", 'N')           \
  F(1316, MenuDelete, "MenuDelete", "NS", 'N')                      \
  F(1317, MdiSetBarsSize, "MDISetBarsSize", "NN", 'N')              \
  F(1318, PostMsg, "PostMsg", "NNNN", 'N')                          \
  F(1319, MenuDraw, "MenuDraw", "N", 'N')                           \
  F(1320, PrintReport, "PrintReport", "NSSN", 'N')                  \
  F(1321, MenuCopy, "MenuCopy", "NSNSN", 'N')                       \
  F(1322, FileDlg2, "FileDlg2$", "SSSNN", 'C')                      \
  F(1323, LoadPlxLibrary, "LoadPlxLibrary", "S", 'N')               \
  F(1324, FreePlxLibrary, "FreePlxLibrary", "S", 'N')

#define PELTRA_BUILTIN_COMMANDS(C) \
  C(2001, Chain, "Chain", kText2, 120)                    \
  C(2002, Run, "Run", kText2Text1, 120)                   \
  C(2003, Print, "Print", kNothing, 120)                  \
  C(2004, Close, "Close", kNothing, 120)                  \
  C(2005, Display, "Display", kText2Text1, 255)           \
  C(2006, Load, "Load", kText2Text1, 120)                 \
  C(2007, Save, "Save", kText2Text1, 120)                 \
  C(2008, ExcelRequest, "EXCELRequest", kText2Text1, 120) \
  C(2009, ExcelPoke, "EXCELPoke", kText2Text1, 120)       \
  C(2010, DdeExecute, "DDEExecute", kText2Text1, 120)     \
  C(2011, Message, "Message", kText2Text1, 120)           \
  C(2012, Popup, "Popup", kText2, 120)                    \
  C(2013, Clear, "Clear", kText1, 120)                    \
  C(2014, Click, "Click", kText1, 120)                    \
  C(2015, DbAccess, "DBAccess", kText2, 120)              \
  C(2016, DbOpen, "DBOpen", kText2, 120)                  \
  C(2017, DbClose, "DBClose", kNothing, 120)              \
  C(2018, DbFirst, "DBFirst", kNothing, 120)              \
  C(2019, DbLast, "DBLast", kNothing, 120)                \
  C(2020, DbPrior, "DBPrior", kNothing, 120)              \
  C(2021, DbNext, "DBNext", kNothing, 120)                \
  C(2022, DbWrite, "DBWrite", kNothing, 120)              \
  C(2023, DbAppend, "DBAppend", kNothing, 120)            \
  C(2024, DbCur, "DBCur", kNothing, 120)                  \
  C(2025, SetFocus, "SetFocus", kText1, 120)              \
  C(2026, Show, "Show", kText1, 120)                      \
  C(2027, Hide, "Hide", kText1, 120)                      \
  C(2028, SetCheck, "SetCheck", kText2Text1, 120)         \
  C(2029, UnCheck, "UnCheck", kText1, 120)                \
  C(2030, SqlConnect, "SQLConnect", kNothing, 120)        \
  C(2031, SqlRequest, "SQLRequest", kText2Text1, 255)     \
  C(2032, FileList, "FileList", kText2Text1, 120)         \
  C(2033, Beep, "Beep", kNumber, 120)                     \
  C(2034, WinEnable, "WinEnable", kNothing, 120)          \
  C(2035, WinDisable, "WinDisable", kNothing, 120)        \
  C(2036, WinShow, "WinShow", kNothing, 120)              \
  C(2037, WinHide, "WinHide", kNothing, 120)              \
  C(2038, SetTitle, "SetTitle", kText2, 120)              \
  C(2039, ZoomEffect, "ZoomEffect", kText2Text1, 120)     \
  C(2040, WordRequest, "WORDRequest", kText2Text1, 120)   \
  C(2041, WordPoke, "WORDPoke", kText2Text1, 120)         \
  C(2042, ModalPopup, "ModalPopup", kText2, 120)          \
  C(2043, DirList, "DirList", kText2Text1, 120)           \
  C(2044, EditCut, "EditCut", kText1, 120)                \
  C(2045, EditCopy, "EditCopy", kText1, 120)              \
  C(2046, EditPaste, "EditPaste", kText1, 120)            \
  C(2047, EditClear, "EditClear", kText1, 120)            \
  C(2048, EditUndo, "EditUndo", kText1, 120)              \
  C(2049, ExitWindows, "ExitWindows", kNothing, 120)      \
  C(2050, WaitCursor, "WaitCursor", kWaitCursor, 120)     \
  C(2051, FormRequest, "FormRequest", kNothing, 120)      \
  C(2052, FormUpdate, "FormUpdate", kTextsAndDigit, 255)  \
  C(2053, FormDelete, "FormDelete", kTextsAndDigit, 255)  \
  C(2054, FormNext, "FormNext", kNothing, 120)            \
  C(2055, FormPrior, "FormPrior", kNothing, 120)          \
  C(2056, FormClear, "FormClear", kNothing, 120)          \
  C(2057, SqlAccess, "SQLAccess", kText2Text1, 255)       \
  C(2058, FormFirst, "FormFirst", kNothing, 120)          \
  C(2059, FormLast, "FormLast", kNothing, 120)            \
  C(2060, FormInsert, "FormInsert", kTextsAndDigit, 255)  \
  C(2061, ObjectList, "ObjectList", kText2Text1, 120)     \
  C(2062, Delay, "Delay", kNumber, 120)                   \
  C(2063, SendClick, "SendClick", kText1, 120)            \
  C(2064, Popin, "Popin", kText2Text1, 120)               \
  C(2065, SqlConnect2, "SQLConnect2", kNumber, 120)       \
  C(2066, MdiCascade, "MDICascade", kNothing, 120)        \
  C(2067, MdiTile, "MDITile", kNothing, 120)              \
  C(2068, MdiArrange, "MDIArrange", kNothing, 120)
// clang-format on

namespace plt::script {

constexpr WORD kFirstBuiltin = 1001;
constexpr WORD kLastBuiltin = 1324;
constexpr WORD kFirstCommand = 2001;
constexpr WORD kLastCommand = 2068;

enum BuiltinCode : WORD {
#define PELTRA_FUNCTION_CODE(code, id, name, arguments, result) kBi##id = code,
  PELTRA_BUILTIN_FUNCTIONS(PELTRA_FUNCTION_CODE)
#undef PELTRA_FUNCTION_CODE
};

enum CommandCode : WORD {
#define PELTRA_COMMAND_CODE(code, id, name, pops, limit) kCmd##id = code,
  PELTRA_BUILTIN_COMMANDS(PELTRA_COMMAND_CODE)
#undef PELTRA_COMMAND_CODE
};

// What a command takes off the value stack (top first) and where it goes.
enum class CommandPops : uint8_t {
  kNothing,
  kText2,          // one text, as text 2
  kText1,          // one text, as text 1
  kText2Text1,     // text 2, then text 1 (the script writes text 1 first)
  kNumber,         // a number, written as text 2 with "%ld"
  kWaitCursor,     // a number, forced to 4 when below 0 or above 4, written as text 2 with "%1d"
  kTextsAndDigit,  // text 2, text 1, then a number forced into 0 to 9: text 1 becomes that digit
                   // followed by the first 9 characters of text 1
};

struct BuiltinFunction {
  WORD code;
  const char* name;
  const char* arguments;
  uint8_t result;
};

struct BuiltinCommand {
  WORD code;
  const char* name;
  CommandPops pops;
  uint8_t textLimit;
};

inline constexpr BuiltinFunction kBuiltinFunctions[] = {
#define PELTRA_FUNCTION_ROW(code, id, name, arguments, result) {code, name, arguments, result},
    PELTRA_BUILTIN_FUNCTIONS(PELTRA_FUNCTION_ROW)
#undef PELTRA_FUNCTION_ROW
};

inline constexpr BuiltinCommand kBuiltinCommands[] = {
#define PELTRA_COMMAND_ROW(code, id, name, pops, limit) {code, name, CommandPops::pops, limit},
    PELTRA_BUILTIN_COMMANDS(PELTRA_COMMAND_ROW)
#undef PELTRA_COMMAND_ROW
};

// Every code from the first to the last has its row, in code order.
constexpr bool rowsAreInCodeOrder() {
  for (size_t i = 0; i < std::size(kBuiltinFunctions); ++i) {
    if (kBuiltinFunctions[i].code != kFirstBuiltin + i) return false;
  }
  for (size_t i = 0; i < std::size(kBuiltinCommands); ++i) {
    if (kBuiltinCommands[i].code != kFirstCommand + i) return false;
  }
  return std::size(kBuiltinFunctions) == kLastBuiltin - kFirstBuiltin + 1 &&
         std::size(kBuiltinCommands) == kLastCommand - kFirstCommand + 1;
}
static_assert(rowsAreInCodeOrder());

// The row of a function code; nullptr for any other code.
constexpr const BuiltinFunction* builtinFunction(WORD code) {
  return code >= kFirstBuiltin && code <= kLastBuiltin ? &kBuiltinFunctions[code - kFirstBuiltin] : nullptr;
}
// The row of a command code; nullptr for any other code.
constexpr const BuiltinCommand* builtinCommand(WORD code) {
  return code >= kFirstCommand && code <= kLastCommand ? &kBuiltinCommands[code - kFirstCommand] : nullptr;
}

// The argument letters a command's script call takes, in the script's order ("S", "SS", "N",
// "NSS" or ""); nullptr for a code that is no command.
constexpr const char* commandArgumentLetters(WORD code) {
  const BuiltinCommand* command = builtinCommand(code);
  if (command == nullptr) return nullptr;
  switch (command->pops) {
    case CommandPops::kText2:
    case CommandPops::kText1: return "S";
    case CommandPops::kText2Text1: return "SS";
    case CommandPops::kNumber:
    case CommandPops::kWaitCursor: return "N";
    case CommandPops::kTextsAndDigit: return "NSS";
    case CommandPops::kNothing: break;
  }
  return "";
}

// The value stack letter a function code pushes ('N' for codes that are no function).
constexpr uint8_t builtinResultType(WORD code) {
  const BuiltinFunction* function = builtinFunction(code);
  return function != nullptr ? function->result : 'N';
}

// The script name of a function or command code, "" for other codes.
constexpr const char* builtinName(WORD code) {
  if (const BuiltinFunction* function = builtinFunction(code)) return function->name;
  if (const BuiltinCommand* command = builtinCommand(code)) return command->name;
  return "";
}

// Whether two names are the same letters regardless of case (the names of the table are ASCII).
constexpr bool sameNameIgnoringCase(const char* a, const char* b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *a != '\0' && lower(*a) == lower(*b); ++a, ++b) {
  }
  return lower(*a) == lower(*b);
}

// The code of a function or command name (compared without regard to case), 0 when none.
constexpr WORD builtinCode(const char* name) {
  for (const BuiltinFunction& function : kBuiltinFunctions) {
    if (sameNameIgnoringCase(function.name, name)) return function.code;
  }
  for (const BuiltinCommand& command : kBuiltinCommands) {
    if (sameNameIgnoringCase(command.name, name)) return command.code;
  }
  return 0;
}

}  // namespace plt::script

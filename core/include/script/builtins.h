// The built-in functions (codes 1001 to 1324) and commands (2001 to 2068) of the script
// language, one row each: a row holds every fact of its built-in. The dispatcher pops, calls and
// pushes by these rows, the language reference (LANGREF) builds its syntax records and defaults
// from them, the compiler checks and completes every call by them and the decoder reads their
// pure flag. Rows never change their code: compiled libraries call built-ins by number.
//
// Function rows: F(code, Id, "script name", "argument letters", result type, optional arguments,
// pure flag, worker family). The code's name is kBi<Id>.
// - Argument letters, in the script's order: S a text, N a number (a long; a double truncated),
//   D a number as a double (a long widened), A any value as pushed, R a record variable (taken
//   from the record-reference stack, not the value stack); "" none; "*" the built-in pops by
//   itself (SizeOf: one value of any kind). Text arguments and text results hold at most 255
//   characters.
// - The result type is the value stack letter pushed: 'N' a long, 'D' a double, 'C' a text.
// - Optional arguments: kAllRequired, or atLeast(least count, default of the others) with, for
//   one argument (counted from 1) whose default differs, atLeast(least, others, argument, its
//   default). A default is a number or a text. The compiler fills in omitted optional arguments,
//   so every call pushes all of them.
// - Pure (kPure): the built-in can neither run a script nor free or move a global block, so a run
//   calls it without unlocking its blocks; kImpure otherwise, or kImpureWholeText for a text
//   function whose worker always writes its whole result with its NUL (the result is then not
//   cleared before it runs).
// - The worker family (BuiltinFamily, which names each family's file): its run function does the
//   built-in in a `case kBi<Id>:` and registers itself as the worker of the family's rows (see
//   script/builtin_workers.h); None for a built-in without a worker, which pushes the answer of a
//   missing object.
//
// Command rows: C(code, Id, "script name", what it pops, text limit, optional arguments). The
// code's name is kCmd<Id>. What a command pops (CommandPops) becomes the executor's text 1 and
// text 2, each cut to the row's text limit. Commands push nothing; their worker is a
// `case kCmd<Id>:` of the form command executor (forms/builtins/actions_commands.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "wintypes.h"

// clang-format off
#define PELTRA_BUILTIN_FUNCTIONS(F)                                                                             \
  F(1001, GetCurText, "GetCurText$", "S", 'C', kAllRequired, kImpure, ObjectText)                               \
  F(1002, GetText, "GetText$", "SNN", 'C', atLeast(1, 1), kImpure, ObjectText)                                  \
  F(1003, ButtonCheck, "ButtonCheck", "S", 'N', kAllRequired, kImpure, ObjectState)                             \
  F(1004, Asc, "ASC", "S", 'N', kAllRequired, kPure, String)                                                    \
  F(1005, Chr, "CHR$", "N", 'C', kAllRequired, kPure, String)                                                   \
  F(1006, Str, "STR$", "A", 'C', kAllRequired, kPure, String)                                                   \
  F(1007, Val, "VAL", "S", 'D', kAllRequired, kPure, String)                                                    \
  F(1008, Len, "LEN", "S", 'N', kAllRequired, kPure, String)                                                    \
  F(1009, Space, "SPACE$", "N", 'C', kAllRequired, kPure, String)                                               \
  F(1010, String, "STRING$", "NA", 'C', kAllRequired, kPure, String)                                            \
  F(1011, Left, "LEFT$", "SN", 'C', kAllRequired, kPure, String)                                                \
  F(1012, Right, "RIGHT$", "SN", 'C', kAllRequired, kPure, String)                                              \
  F(1013, Mid, "MID$", "SNN", 'C', atLeast(2, 255), kPure, String)                                              \
  F(1014, InstrL, "INSTRL", "SS", 'N', kAllRequired, kPure, String)                                             \
  F(1015, Instr, "INSTR", "NSS", 'N', kAllRequired, kPure, String)                                              \
  F(1016, LTrim, "LTRIM$", "S", 'C', kAllRequired, kPure, String)                                               \
  F(1017, RTrim, "RTRIM$", "S", 'C', kAllRequired, kPure, String)                                               \
  F(1018, Date, "DATE$", "", 'C', kAllRequired, kPure, String)                                                  \
  F(1019, Time, "TIME$", "", 'C', kAllRequired, kPure, String)                                                  \
  F(1020, DbSearch, "DBSearch", "NSN", 'N', atLeast(2, 1), kImpure, Dbase)                                      \
  F(1021, DdeInit, "DDEInit", "SS", 'N', kAllRequired, kImpure, Dde)                                            \
  F(1022, DdeTerm, "DDETerm", "N", 'N', kAllRequired, kImpure, Dde)                                             \
  F(1023, DdeExec, "DDEExec", "NS", 'N', kAllRequired, kImpure, Dde)                                            \
  F(1024, DdeGet, "DDEGet$", "NS", 'C', kAllRequired, kImpure, Dde)                                             \
  F(1025, DdeSend, "DDESend", "NSS", 'N', kAllRequired, kImpure, Dde)                                           \
  F(1026, PasteLink, "PasteLink$", "", 'C', kAllRequired, kImpure, Dde)                                         \
  F(1027, DdeLink, "DDELink", "SSN", 'N', atLeast(2, 0), kImpure, Dde)                                          \
  F(1028, DdeUnLink, "DDEUnLink", "N", 'N', kAllRequired, kImpure, Dde)                                         \
  F(1029, DdeRequest, "DDERequest", "SSN", 'N', atLeast(2, 0), kImpure, Dde)                                    \
  F(1030, DdePoke, "DDEPoke", "SS", 'N', kAllRequired, kImpure, Dde)                                            \
  F(1031, SetCurText, "SetCurText", "SS", 'N', kAllRequired, kImpure, ObjectText)                               \
  F(1032, SetText, "SetText", "SSNN", 'N', atLeast(2, 1), kImpure, ObjectText)                                  \
  F(1033, GetCurRow, "GetCurRow", "S", 'N', kAllRequired, kImpure, ObjectPosition)                              \
  F(1034, GetCurCol, "GetCurCol", "S", 'N', kAllRequired, kImpure, ObjectPosition)                              \
  F(1035, GetNbRow, "GetNbRow", "S", 'N', kAllRequired, kImpure, ObjectPosition)                                \
  F(1036, GetNbCol, "GetNbCol", "S", 'N', kAllRequired, kImpure, ObjectPosition)                                \
  F(1037, SetCurPos, "SetCurPos", "SNN", 'N', atLeast(1, 1), kImpure, ObjectPosition)                           \
  F(1038, AddLine, "AddLine", "SS", 'N', kAllRequired, kImpure, ObjectText)                                     \
  F(1039, InsertLine, "InsertLine", "SSN", 'N', atLeast(2, 1), kImpure, ObjectText)                             \
  F(1040, DeleteLine, "DeleteLine", "SN", 'N', atLeast(1, 1), kImpure, ObjectText)                              \
  F(1041, File, "FILE$", "S", 'C', kAllRequired, kImpure, System)                                               \
  F(1042, SetColWidth, "SetColWidth", "SNN", 'N', kAllRequired, kImpure, ObjectPosition)                        \
  F(1043, GetColWidth, "GetColWidth", "SN", 'N', kAllRequired, kImpure, ObjectPosition)                         \
  F(1044, SetRowHeight, "SetRowHeight", "SNN", 'N', kAllRequired, kImpure, ObjectPosition)                      \
  F(1045, GetRowHeight, "GetRowHeight", "SN", 'N', kAllRequired, kImpure, ObjectPosition)                       \
  F(1046, SetString, "SetString", "SS", 'N', kAllRequired, kImpure, SharedValue)                                \
  F(1047, GetString, "GetString$", "S", 'C', kAllRequired, kImpure, SharedValue)                                \
  F(1048, SetVal, "SetVal", "SD", 'N', kAllRequired, kImpure, SharedValue)                                      \
  F(1049, GetVal, "GetVal", "S", 'D', kAllRequired, kImpure, SharedValue)                                       \
  F(1050, SetTimer, "SetTimer", "N", 'N', kAllRequired, kImpure, Timer)                                         \
  F(1051, KillTimer, "KillTimer", "N", 'N', kAllRequired, kImpure, Timer)                                       \
  F(1052, ChDir, "CHDIR", "S", 'N', kAllRequired, kImpure, Dos)                                                 \
  F(1053, Kill, "KILL", "S", 'N', kAllRequired, kImpure, Dos)                                                   \
  F(1054, MkDir, "MKDIR", "S", 'N', kAllRequired, kImpure, Dos)                                                 \
  F(1055, Rename, "RENAME", "SS", 'N', kAllRequired, kImpure, Dos)                                              \
  F(1056, RmDir, "RMDIR", "S", 'N', kAllRequired, kImpure, Dos)                                                 \
  F(1057, Shell, "SHELL", "SN", 'N', atLeast(1, 1), kImpure, Dos)                                               \
  F(1058, UCase, "UCASE$", "S", 'C', kAllRequired, kPure, String)                                               \
  F(1059, LCase, "LCASE$", "S", 'C', kAllRequired, kPure, String)                                               \
  F(1060, MessageBox, "MessageBox", "SSN", 'N', atLeast(1, 0, 2, ""), kImpure, System)                          \
  F(1061, GetTitle, "GetTitle$", "", 'C', kAllRequired, kImpure, System)                                        \
  F(1062, OpenDbFile, "OpenDBFile", "S", 'N', kAllRequired, kImpure, Dbase)                                     \
  F(1063, CloseDbFile, "CloseDBFile", "N", 'N', kAllRequired, kImpure, Dbase)                                   \
  F(1064, ReadDbRecord, "ReadDBRecord", "NS", 'N', atLeast(1, "C"), kImpure, Dbase)                             \
  F(1065, SearchDbRecord, "SearchDBRecord", "NNSN", 'N', atLeast(3, 1), kImpure, Dbase)                         \
  F(1066, SeekDbRecord, "SeekDBRecord", "NN", 'N', atLeast(1, 1), kImpure, Dbase)                               \
  F(1067, WriteDbRecord, "WriteDBRecord", "N", 'N', kAllRequired, kImpure, Dbase)                               \
  F(1068, GetDbField, "GetDBField$", "NN", 'C', kAllRequired, kImpure, Dbase)                                   \
  F(1069, GetDbFieldName, "GetDBFieldName$", "NN", 'C', kAllRequired, kImpure, Dbase)                           \
  F(1070, GetDbFieldNum, "GetDBFieldNum", "NS", 'N', kAllRequired, kImpure, Dbase)                              \
  F(1071, GetDbNbFields, "GetDBNbFields", "N", 'N', kAllRequired, kImpure, Dbase)                               \
  F(1072, GetDbFieldType, "GetDBFieldType$", "NN", 'C', kAllRequired, kImpure, Dbase)                           \
  F(1073, GetDbFieldSize, "GetDBFieldSize", "NN", 'N', kAllRequired, kImpure, Dbase)                            \
  F(1074, GetDbFieldDec, "GetDBFieldDec", "NN", 'N', kAllRequired, kImpure, Dbase)                              \
  F(1075, DefDbField, "DefDBField", "SSNN", 'N', atLeast(2, 0, 3, 10), kImpure, Dbase)                          \
  F(1076, CreateDbFile, "CreateDBFile", "S", 'N', kAllRequired, kImpure, Dbase)                                 \
  F(1077, CreateDbScreen, "CreateDBScreen", "SS", 'N', kAllRequired, kImpure, Dbase)                            \
  F(1078, GetDir, "GETDIR$", "S", 'C', atLeast(0, ""), kImpure, Dos)                                            \
  F(1079, FileDlg, "FileDlg$", "SSSN", 'C', atLeast(3, 0), kImpure, Dos)                                        \
  F(1080, SetDbField, "SetDBField", "NNS", 'N', kAllRequired, kImpure, Dbase)                                   \
  F(1081, GetDbNbRec, "GetDBNbRec", "N", 'N', kAllRequired, kImpure, Dbase)                                     \
  F(1082, SqlBaseName, "SQLBaseName$", "N", 'C', kAllRequired, kImpure, Sql)                                    \
  F(1083, SqlAutoConnect, "SQLAutoConnect", "SSSS", 'N', kAllRequired, kImpure, Sql)                            \
  F(1084, Padding, "PADDING$", "SNS", 'C', atLeast(2, " "), kPure, String)                                      \
  F(1085, CreateNdxFile, "CreateNDXFile", "SSNS", 'N', atLeast(3, "C"), kImpure, Dbase)                         \
  F(1086, OpenNdxFile, "OpenNDXFile", "S", 'N', kAllRequired, kImpure, Dbase)                                   \
  F(1087, CloseNdxFile, "CloseNDXFile", "N", 'N', kAllRequired, kImpure, Dbase)                                 \
  F(1088, AddNdxKey, "AddNDXKey", "NSN", 'N', kAllRequired, kImpure, Dbase)                                     \
  F(1089, RemoveNdxKey, "RemoveNDXKey", "NSN", 'N', kAllRequired, kImpure, Dbase)                               \
  F(1090, ReadNdxKey, "ReadNDXKey$", "NS", 'C', atLeast(1, "C"), kImpure, Dbase)                                \
  F(1091, SearchNdxKey, "SearchNDXKey$", "NS", 'C', kAllRequired, kImpure, Dbase)                               \
  F(1092, CurNdxRecNb, "CurNDXRecNb", "N", 'N', kAllRequired, kImpure, Dbase)                                   \
  F(1093, GetNdxKeyExpr, "GetNDXKeyExpr$", "N", 'C', kAllRequired, kImpure, Dbase)                              \
  F(1094, GetNdxKeyLen, "GetNDXKeyLen", "N", 'N', kAllRequired, kImpure, Dbase)                                 \
  F(1095, ScanRow, "ScanRow", "SSNN", 'N', atLeast(2, 1), kImpure, ObjectPosition)                              \
  F(1096, ScanCol, "ScanCol", "SSNN", 'N', atLeast(2, 1), kImpure, ObjectPosition)                              \
  F(1097, IsHidden, "IsHidden", "S", 'N', kAllRequired, kImpure, ObjectState)                                   \
  F(1098, AddCol, "AddCol", "SS", 'N', kAllRequired, kImpure, ObjectText)                                       \
  F(1099, InsertCol, "InsertCol", "SSN", 'N', atLeast(2, 1), kImpure, ObjectText)                               \
  F(1100, DeleteCol, "DeleteCol", "SN", 'N', atLeast(1, 1), kImpure, ObjectText)                                \
  F(1101, FileCopy, "FileCopy", "SS", 'N', kAllRequired, kImpure, Dos)                                          \
  F(1102, SqlExec, "SQLExec", "NSS", 'N', kAllRequired, kImpure, Sql)                                           \
  F(1103, SqlNextRows, "SQLNextRows", "NSN", 'N', kAllRequired, kImpure, Sql)                                   \
  F(1104, HiWord, "HIWORD", "N", 'N', kAllRequired, kPure, Number)                                              \
  F(1105, LoWord, "LOWORD", "N", 'N', kAllRequired, kPure, Number)                                              \
  F(1106, MakeLong, "MAKELONG", "NN", 'N', kAllRequired, kPure, Number)                                         \
  F(1107, ExeName, "ExeName$", "", 'C', kAllRequired, kImpure, Dos)                                             \
  F(1108, SqlDisconnect, "SQLDisconnect", "N", 'N', kAllRequired, kImpure, Sql)                                 \
  F(1109, SqlQuery, "SQLQuery", "NSS", 'N', kAllRequired, kImpure, Sql)                                         \
  F(1110, SetRecord, "SetRecord", "SR", 'N', kAllRequired, kImpure, SharedValue)                                \
  F(1111, GetRecord, "GetRecord", "SR", 'N', kAllRequired, kImpure, SharedValue)                                \
  F(1112, DiskFreeSpace, "DiskFreeSpace", "S", 'N', atLeast(0, ""), kImpure, Dos)                               \
  F(1113, ReplaceStr, "ReplaceStr$", "SNSN", 'C', atLeast(3, 255), kPure, String)                               \
  F(1114, DeleteDbRecord, "DeleteDBRecord", "NN", 'N', atLeast(1, 0), kImpure, Dbase)                           \
  F(1115, UndeleteDbRecord, "UndeleteDBRecord", "NN", 'N', atLeast(1, 0), kImpure, Dbase)                       \
  F(1116, IsDeletedDbRecord, "IsDeletedDBRecord", "N", 'N', kAllRequired, kImpure, Dbase)                       \
  F(1117, PrintFile, "PrintFile", "SN", 'N', atLeast(1, 0), kImpure, PrintFile)                                 \
  F(1118, OpenFile, "OpenFile", "SN", 'N', kAllRequired, kImpure, ScriptFile)                                   \
  F(1119, CloseFile, "CloseFile", "N", 'N', kAllRequired, kImpure, ScriptFile)                                  \
  F(1120, Seek, "Seek", "NNN", 'N', kAllRequired, kImpure, ScriptFile)                                          \
  F(1121, ReadChar, "ReadChar$", "N", 'C', kAllRequired, kImpure, ScriptFile)                                   \
  F(1122, ReadLine, "ReadLine$", "N", 'C', kAllRequired, kImpure, ScriptFile)                                   \
  F(1123, ReadRecord, "ReadRecord", "NR", 'N', kAllRequired, kImpure, ScriptFile)                               \
  F(1124, WriteChar, "WriteChar", "NS", 'N', kAllRequired, kImpure, ScriptFile)                                 \
  F(1125, WriteLine, "WriteLine", "NS", 'N', kAllRequired, kImpure, ScriptFile)                                 \
  F(1126, WriteRecord, "WriteRecord", "NR", 'N', kAllRequired, kImpure, ScriptFile)                             \
  F(1127, SizeOf, "SizeOf", "*", 'N', kAllRequired, kPure, Stack)                                               \
  F(1128, ClipCopy, "ClipCopy", "S", 'N', kAllRequired, kImpure, ObjectState)                                   \
  F(1129, ClipPaste, "ClipPaste", "S", 'N', kAllRequired, kImpure, ObjectState)                                 \
  F(1130, Eof, "EOF", "N", 'N', kAllRequired, kImpure, ScriptFile)                                              \
  F(1131, SqlCreateScreen, "SQLCreateScreen", "SNS", 'N', kAllRequired, kImpure, Generator)                     \
  F(1132, FieldEvaluate, "FieldEvaluate", "S", 'N', atLeast(0, ""), kImpure, FieldChecking)                     \
  F(1133, FieldValidate, "FieldValidate", "S", 'N', atLeast(0, ""), kImpure, FieldChecking)                     \
  F(1134, EnableChecking, "EnableChecking", "S", 'N', atLeast(0, ""), kImpure, FieldChecking)                   \
  F(1135, DisableChecking, "DisableChecking", "S", 'N', atLeast(0, ""), kImpure, FieldChecking)                 \
  F(1136, FormLink, "FormLink", "SS", 'N', kAllRequired, kImpure, Panel)                                        \
  F(1137, FormCount, "FormCount", "N", 'N', kAllRequired, kImpure, Panel)                                       \
  F(1138, SqlPrint, "SQLPrint", "NSSN", 'N', atLeast(3, 0), kImpure, Sql)                                       \
  F(1139, PrintTable, "PrintTable", "SSN", 'N', atLeast(2, 0), kImpure, Sql)                                    \
  F(1140, Rgb, "RGB", "NNN", 'N', kAllRequired, kPure, Number)                                                  \
  F(1141, SetBkColor, "SetBKColor", "SN", 'N', kAllRequired, kImpure, ObjectState)                              \
  F(1142, SetTxtColor, "SetTXTColor", "SN", 'N', kAllRequired, kImpure, ObjectState)                            \
  F(1143, SetTxtAlign, "SetTXTAlign", "SN", 'N', kAllRequired, kImpure, ObjectState)                            \
  F(1144, FStr, "FSTR$", "DNN", 'C', kAllRequired, kPure, String)                                               \
  F(1145, Abs, "ABS", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1146, Sgn, "SGN", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1147, Sqr, "SQR", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1148, Cos, "COS", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1149, Sin, "SIN", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1150, Tan, "TAN", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1151, Atn, "ATN", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1152, Exp, "EXP", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1153, Log, "LOG", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1154, Fix, "FIX", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1155, Int, "INT", "D", 'D', kAllRequired, kPure, Number)                                                    \
  F(1156, Rnd, "RND", "", 'D', kAllRequired, kPure, Number)                                                     \
  F(1157, Randomize, "RANDOMIZE", "D", 'D', kAllRequired, kPure, Number)                                        \
  F(1158, SqlError, "SQLError", "N", 'N', atLeast(0, 1), kImpure, Sql)                                          \
  F(1159, SqlSetErrMode, "SQLSetErrMode", "N", 'N', kAllRequired, kImpure, Sql)                                 \
  F(1160, SqlShowError, "SQLShowError", "N", 'N', atLeast(0, 1), kImpure, Sql)                                  \
  F(1161, ObjSetPos, "OBJSetPos", "SNN", 'N', kAllRequired, kImpure, ObjectGeometry)                            \
  F(1162, ObjGetPos, "OBJGetPos", "SNN", 'N', kAllRequired, kImpure, ObjectGeometry)                            \
  F(1163, ObjSetSize, "OBJSetSize", "SNN", 'N', kAllRequired, kImpure, ObjectGeometry)                          \
  F(1164, ObjGetSize, "OBJGetSize", "SNN", 'N', kAllRequired, kImpure, ObjectGeometry)                          \
  F(1165, WinSetPos, "WinSetPos", "NNN", 'N', kAllRequired, kImpure, ObjectGeometry)                            \
  F(1166, WinGetPos, "WinGetPos", "NNN", 'N', kAllRequired, kImpure, ObjectGeometry)                            \
  F(1167, WinSetSize, "WinSetSize", "NNN", 'N', kAllRequired, kImpure, ObjectGeometry)                          \
  F(1168, WinGetSize, "WinGetSize", "NNN", 'N', kAllRequired, kImpure, ObjectGeometry)                          \
  F(1169, WinGetClientSize, "WinGetClientSize", "NNN", 'N', kAllRequired, kImpure, ObjectGeometry)              \
  F(1170, ScreenSize, "ScreenSize", "NN", 'N', kAllRequired, kImpure, ObjectGeometry)                           \
  F(1171, SetSeparator, "SetSeparator$", "S", 'C', kAllRequired, kImpure, ObjectState)                          \
  F(1172, QuoteStr, "QuoteStr$", "SS", 'C', atLeast(1, "'"), kImpure, ObjectState)                              \
  F(1173, LockDbFile, "LockDBFile", "NN", 'N', kAllRequired, kImpure, Dbase)                                    \
  F(1174, LockNdxFile, "LockNDXFile", "NN", 'N', kAllRequired, kImpure, Dbase)                                  \
  F(1175, LockDbRec, "LockDBRec", "NNNN", 'N', kAllRequired, kImpure, Dbase)                                    \
  F(1176, SetDbLockMethod, "SetDBLockMethod", "NN", 'N', kAllRequired, kImpure, Dbase)                          \
  F(1177, SetNdxLockMethod, "SetNDXLockMethod", "NN", 'N', kAllRequired, kImpure, Dbase)                        \
  F(1178, Compress, "Compress", "SSS", 'N', atLeast(2, ""), kImpure, Dos)                                       \
  F(1179, Decompress, "Decompress", "SSS", 'N', atLeast(2, ""), kImpure, Dos)                                   \
  F(1180, SetDbShare, "SetDBShare", "N", 'N', kAllRequired, kImpure, Dbase)                                     \
  F(1181, WinZoom, "WinZoom", "N", 'N', kAllRequired, kImpure, System)                                          \
  F(1182, WinGetHandle, "WinGetHandle", "S", 'N', atLeast(0, ""), kImpure, ObjectState)                         \
  F(1183, WinGetParent, "WinGetParent", "N", 'N', kAllRequired, kImpure, System)                                \
  F(1184, WinPopup, "WinPopup", "S", 'N', kAllRequired, kImpure, Window)                                        \
  F(1185, ActivateObject, "ActivateObject", "NSNN", 'N', kAllRequired, kImpure, ObjectState)                    \
  F(1186, SwitchContext, "SwitchContext", "N", 'N', kAllRequired, kImpure, None)                                \
  F(1187, SqlSetTitles, "SQLSetTitles", "N", 'N', kAllRequired, kImpure, System)                                \
  F(1188, GetDosEnv, "GetDOSEnv$", "S", 'C', kAllRequired, kImpure, Dos)                                        \
  F(1189, ScreenToTable, "ScreenToTable", "SNN", 'N', kAllRequired, kImpure, TableTransfer)                     \
  F(1190, TableToScreen, "TableToScreen", "SNN", 'N', kAllRequired, kImpure, TableTransfer)                     \
  F(1191, HasFocus, "HasFocus$", "", 'C', kAllRequired, kImpure, ObjectState)                                   \
  F(1192, EditSetSel, "EditSetSel", "SNNN", 'N', kAllRequired, kImpure, ObjectPosition)                         \
  F(1193, EditReplaceSel, "EditReplaceSel", "SS", 'N', kAllRequired, kImpure, ObjectPosition)                   \
  F(1194, GetKeyState, "GetKeyState", "N", 'N', kAllRequired, kImpure, System)                                  \
  F(1195, SetKeybEvent, "SetKeybEvent", "N", 'N', kAllRequired, kImpure, ObjectState)                           \
  F(1196, SqlParse, "SQLParse", "NS", 'N', kAllRequired, kImpure, Sql)                                          \
  F(1197, SqlExecParsedQuery, "SQLExecParsedQuery", "NS", 'N', kAllRequired, kImpure, Sql)                      \
  F(1198, SqlGetCursor, "SQLGetCursor", "N", 'N', kAllRequired, kImpure, Sql)                                   \
  F(1199, SqlReleaseCursor, "SQLReleaseCursor", "N", 'N', kAllRequired, kImpure, Sql)                           \
  F(1200, SqlCommit, "SQLCommit", "N", 'N', kAllRequired, kImpure, Sql)                                         \
  F(1201, SqlRollback, "SQLRollback", "N", 'N', kAllRequired, kImpure, Sql)                                     \
  F(1202, CancelClose, "CancelClose", "", 'N', kAllRequired, kImpure, FormApi)                                  \
  F(1203, FormSeek, "FormSeek", "N", 'N', atLeast(0, 0), kImpure, Panel)                                        \
  F(1204, PrintStart, "PrintStart", "SNNN", 'N', atLeast(2, 0), kImpure, Print)                                 \
  F(1205, PrintEnd, "PrintEnd", "", 'N', kAllRequired, kImpure, Print)                                          \
  F(1206, PrintSetMargins, "PrintSetMargins", "NNNN", 'N', kAllRequired, kImpure, Print)                        \
  F(1207, PrintGetPageDims, "PrintGetPageDims", "NN", 'N', kAllRequired, kImpure, Print)                        \
  F(1208, PrintGetDC, "PrintGetDC", "", 'N', kAllRequired, kImpure, Print)                                      \
  F(1209, PrintDefFont, "PrintDefFont", "SNN", 'N', atLeast(2, 0), kImpure, Print)                              \
  F(1210, PrintDefCol, "PrintDefCol", "NNN", 'N', atLeast(1, 0), kImpure, Print)                                \
  F(1211, PrintResetCol, "PrintResetCol", "", 'N', kAllRequired, kImpure, Print)                                \
  F(1212, PrintSetPen, "PrintSetPen", "NN", 'N', atLeast(1, 0), kImpure, Print)                                 \
  F(1213, PrintGetPos, "PrintGetPos", "NN", 'N', kAllRequired, kImpure, Print)                                  \
  F(1214, PrintSetPos, "PrintSetPos", "NN", 'N', kAllRequired, kImpure, Print)                                  \
  F(1215, PrintSkipPage, "PrintSkipPage", "", 'N', kAllRequired, kImpure, Print)                                \
  F(1216, PrintGetTextDims, "PrintGetTextDims", "SNN", 'N', kAllRequired, kImpure, Print)                       \
  F(1217, PrintTextLine, "PrintTextLine", "S", 'N', kAllRequired, kImpure, Print)                               \
  F(1218, PrintString, "PrintString", "SN", 'N', atLeast(1, 0), kImpure, Print)                                 \
  F(1219, PrintDrawLine, "PrintDrawLine", "NNNN", 'N', kAllRequired, kImpure, Print)                            \
  F(1220, PrintObject, "PrintObject", "S", 'N', kAllRequired, kImpure, FormPrint)                               \
  F(1221, EnableInput, "EnableInput", "S", 'N', kAllRequired, kImpure, ObjectState)                             \
  F(1222, DisableInput, "DisableInput", "S", 'N', kAllRequired, kImpure, ObjectState)                           \
  F(1223, LoadLibrary, "LoadLibrary", "S", 'N', kAllRequired, kImpure, System)                                  \
  F(1224, FreeLibrary, "FreeLibrary", "N", 'N', kAllRequired, kImpure, System)                                  \
  F(1225, BufAlloc, "BufAlloc", "N", 'N', kAllRequired, kImpure, Memory)                                        \
  F(1226, BufRelease, "BufRelease", "N", 'N', kAllRequired, kImpure, Memory)                                    \
  F(1227, MemVal, "MemVal", "NN", 'N', kAllRequired, kImpure, Memory)                                           \
  F(1228, MemCopy, "MemCopy", "NNN", 'N', kAllRequired, kImpure, Memory)                                        \
  F(1229, MemInc, "MemInc", "NN", 'N', kAllRequired, kImpure, Memory)                                           \
  F(1230, SqlBind, "SQLBind", "NNSNN", 'N', kAllRequired, kImpure, Sql)                                         \
  F(1231, SqlValString, "SQLValString$", "NNN", 'C', kAllRequired, kImpureWholeText, Sql)                       \
  F(1232, SqlValLong, "SQLValLong", "NN", 'N', kAllRequired, kImpure, Sql)                                      \
  F(1233, SqlValInt, "SQLValInt", "NN", 'N', kAllRequired, kImpure, Sql)                                        \
  F(1234, SqlValReal, "SQLValReal", "NN", 'D', kAllRequired, kImpure, Sql)                                      \
  F(1235, SqlValByte, "SQLValByte", "NN", 'N', kAllRequired, kImpure, Sql)                                      \
  F(1236, SqlSysCat, "SQLSysCat", "NSSN", 'N', kAllRequired, kImpure, Sql)                                      \
  F(1237, SqlDescribe, "SQLDescribe", "NSS", 'N', kAllRequired, kImpure, Sql)                                   \
  F(1238, SqlFetchRow, "SQLFetchRow", "NSN", 'N', kAllRequired, kImpure, Sql)                                   \
  F(1239, GetCmdLine, "GetCmdLine$", "", 'C', kAllRequired, kImpure, System)                                    \
  F(1240, WinPopin, "WinPopin", "SS", 'N', kAllRequired, kImpure, FormApi)                                      \
  F(1241, ObjCopyData, "OBJCopyData", "NSNS", 'N', kAllRequired, kImpure, ObjectCopy)                           \
  F(1242, ObjCopyDataW, "OBJCopyDataW", "NSNS", 'N', kAllRequired, kImpure, ObjectCopy)                         \
  F(1243, GetDropInfos, "GetDropInfos", "N", 'N', kAllRequired, kImpure, Drop)                                  \
  F(1244, GetPaintInfos, "GetPaintInfos", "N", 'N', kAllRequired, kImpure, Window)                              \
  F(1245, ListSelect, "ListSelect", "SN", 'N', kAllRequired, kImpure, ObjectPosition)                           \
  F(1246, ListDeselect, "ListDeselect", "SN", 'N', kAllRequired, kImpure, ObjectPosition)                       \
  F(1247, ListItemSelected, "ListItemSelected", "SN", 'N', kAllRequired, kImpure, ObjectPosition)               \
  F(1248, ListSelectedCount, "ListSelectedCount", "S", 'N', kAllRequired, kImpure, ObjectPosition)              \
  F(1249, SqlBegTran, "SQLBegTran", "N", 'N', kAllRequired, kImpure, Sql)                                       \
  F(1250, GsCreateChart, "GSCreateChart", "SSSNSS", 'N', kAllRequired, kImpure, Chart)                          \
  F(1251, PanelAccess, "PanelAccess", "NNSNSS", 'N', kAllRequired, kImpure, Panel)                              \
  F(1252, PanelLink, "PanelLink", "NNSS", 'N', kAllRequired, kImpure, Panel)                                    \
  F(1253, PanelCount, "PanelCount", "N", 'N', kAllRequired, kImpure, Panel)                                     \
  F(1254, PanelSeek, "PanelSeek", "NN", 'N', kAllRequired, kImpure, Panel)                                      \
  F(1255, PanelSubLink, "PanelSubLink", "NNSSS", 'N', kAllRequired, kImpure, Panel)                             \
  F(1256, PanelRequest, "PanelRequest", "N", 'N', kAllRequired, kImpure, Panel)                                 \
  F(1257, PanelNext, "PanelNext", "N", 'N', kAllRequired, kImpure, Panel)                                       \
  F(1258, PanelPrior, "PanelPrior", "N", 'N', kAllRequired, kImpure, Panel)                                     \
  F(1259, PanelFirst, "PanelFirst", "N", 'N', kAllRequired, kImpure, Panel)                                     \
  F(1260, PanelLast, "PanelLast", "N", 'N', kAllRequired, kImpure, Panel)                                       \
  F(1261, PanelRefresh, "PanelRefresh", "N", 'N', kAllRequired, kImpure, Panel)                                 \
  F(1262, PanelCurRow, "PanelCurRow", "N", 'N', kAllRequired, kImpure, Panel)                                   \
  F(1263, PanelDeleteRow, "PanelDeleteRow", "N", 'N', kAllRequired, kImpure, Panel)                             \
  F(1264, PanelClear, "PanelClear", "N", 'N', kAllRequired, kImpure, Panel)                                     \
  F(1265, PanelCancelEvent, "PanelCancelEvent", "N", 'N', kAllRequired, kImpure, Panel)                         \
  F(1266, PanelEnterQuery, "PanelEnterQuery", "N", 'N', kAllRequired, kImpure, Panel)                           \
  F(1267, PanelPrepareQuery, "PanelPrepareQuery", "N", 'N', kAllRequired, kImpure, Panel)                       \
  F(1268, PanelExecQuery, "PanelExecQuery", "N", 'N', kAllRequired, kImpure, Panel)                             \
  F(1269, PanelSetWhereClause, "PanelSetWhereClause", "NS", 'N', kAllRequired, kImpure, Panel)                  \
  F(1270, PanelSetOrderBy, "PanelSetOrderBy", "NS", 'N', kAllRequired, kImpure, Panel)                          \
  F(1271, PanelGetWhereClause, "PanelGetWhereClause$", "N", 'C', kAllRequired, kImpure, Panel)                  \
  F(1272, PanelGetOrderBy, "PanelGetOrderBy$", "N", 'C', kAllRequired, kImpure, Panel)                          \
  F(1273, PanelError, "PanelError", "N", 'N', kAllRequired, kImpure, Panel)                                     \
  F(1274, PanelStatus, "PanelStatus", "N", 'N', kAllRequired, kImpure, Panel)                                   \
  F(1275, PanelOptions, "PanelOptions", "NN", 'N', kAllRequired, kImpure, Panel)                                \
  F(1276, PanelValidate, "PanelValidate", "NN", 'N', kAllRequired, kImpure, Panel)                              \
  F(1277, ObjCreate, "OBJCreate", "N", 'N', kAllRequired, kImpure, FormApi)                                     \
  F(1278, ObjDelete, "OBJDelete", "S", 'N', kAllRequired, kImpure, FormApi)                                     \
  F(1279, ObjDuplicate, "OBJDuplicate", "NSNSNN", 'N', kAllRequired, kImpure, ObjectCopy)                       \
  F(1280, ObjSetDataText, "OBJSetDataText", "SS", 'N', kAllRequired, kImpure, FormApi)                          \
  F(1281, ObjGetDataTextLen, "OBJGetDataTextLen", "S", 'N', kAllRequired, kImpure, FormApi)                     \
  F(1282, ObjGetDataText, "OBJGetDataText", "SNN", 'N', kAllRequired, kImpure, FormApi)                         \
  F(1283, UserMessageDecode, "UserMessageDecode", "SN", 'N', kAllRequired, kImpure, ObjectState)                \
  F(1284, SendMsg, "SendMsg", "NNNN", 'N', kAllRequired, kImpure, ObjectProperty)                               \
  F(1285, ObjSendMsg, "OBJSendMsg", "SNNN", 'N', kAllRequired, kImpure, ObjectProperty)                         \
  F(1286, ScrollSetRange, "ScrollSetRange", "SNN", 'N', kAllRequired, kImpure, ObjectProperty)                  \
  F(1287, ScrollGetRange, "ScrollGetRange", "SNN", 'N', kAllRequired, kImpure, ObjectProperty)                  \
  F(1288, XTableSelectBlock, "XTableSelectBlock", "SNNNN", 'N', kAllRequired, kImpure, ObjectProperty)          \
  F(1289, XTableGetSelectUpper, "XTableGetSelectUpper", "SNN", 'N', kAllRequired, kImpure, ObjectProperty)      \
  F(1290, XTableGetSelectLower, "XTableGetSelectLower", "SNN", 'N', kAllRequired, kImpure, ObjectProperty)      \
  F(1291, ObjGetProp, "OBJGetProp", "SN", 'N', kAllRequired, kImpure, ObjectProperty)                           \
  F(1292, ObjSetProp, "OBJSetProp", "SNN", 'N', kAllRequired, kImpure, ObjectProperty)                          \
  F(1293, ObjGetPropString, "OBJGetPropString$", "SN", 'C', kAllRequired, kImpure, ObjectProperty)              \
  F(1294, ObjSetPropString, "OBJSetPropString", "SNS", 'N', kAllRequired, kImpure, ObjectProperty)              \
  F(1295, MdiCloseAll, "MDICloseAll", "", 'N', kAllRequired, kImpure, FormApi)                                  \
  F(1296, MdiClose, "MDIClose", "N", 'N', kAllRequired, kImpure, FormApi)                                       \
  F(1297, MdiGetActive, "MDIGetActive", "", 'N', kAllRequired, kImpure, FormApi)                                \
  F(1298, MdiActivate, "MDIActivate", "N", 'N', kAllRequired, kImpure, FormApi)                                 \
  F(1299, MdiShow, "MDIShow", "NN", 'N', kAllRequired, kImpure, FormApi)                                        \
  F(1300, SqlServerType, "SQLServerType", "N", 'N', kAllRequired, kImpure, Sql)                                 \
  F(1301, SqlAsyncAllowed, "SQLAsyncAllowed", "NN", 'N', kAllRequired, kImpure, Sql)                            \
  F(1302, SqlBreak, "SQLBreak", "N", 'N', kAllRequired, kImpure, Sql)                                           \
  F(1303, SqlErrMsg, "SQLErrMsg$", "N", 'C', kAllRequired, kImpure, Sql)                                        \
  F(1304, PanelReleaseAccess, "PanelReleaseAccess", "N", 'N', kAllRequired, kImpure, Panel)                     \
  F(1305, PanelUnlink, "PanelUnlink", "N", 'N', kAllRequired, kImpure, Panel)                                   \
  F(1306, PanelLookUp, "PanelLookUp", "NNSSNS", 'N', kAllRequired, kImpure, Panel)                              \
  F(1307, PanelCreateForm, "PanelCreateForm", "SS", 'N', kAllRequired, kImpure, Generator)                      \
  F(1308, WinClose, "WinClose", "N", 'N', kAllRequired, kImpure, FormApi)                                       \
  F(1309, SqlReadBlob, "SQLReadBlob", "NSSSS", 'N', kAllRequired, kImpure, Sql)                                 \
  F(1310, SqlWriteBlob, "SQLWriteBlob", "NSSSS", 'N', kAllRequired, kImpure, Sql)                               \
  F(1311, ExtractIcon, "ExtractIcon", "SN", 'N', kAllRequired, kImpure, ObjectProperty)                         \
  F(1312, SetIcon, "SetIcon", "NN", 'N', kAllRequired, kImpure, ObjectProperty)                                 \
  F(1313, SavePltFile, "SavePltFile", "S", 'N', kAllRequired, kImpure, ObjectCopy)                              \
  F(1314, MenuCreateBarItem, "MenuCreateBarItem", "NSSN", 'N', atLeast(3, 0), kImpure, RuntimeMenu)             \
  F(1315, MenuCreateItem, "MenuCreateItem", "NSSSN", 'N', atLeast(4, 0), kImpure, RuntimeMenu)                  \
  F(1316, MenuDelete, "MenuDelete", "NS", 'N', atLeast(1, ""), kImpure, RuntimeMenu)                            \
  F(1317, MdiSetBarsSize, "MDISetBarsSize", "NN", 'N', kAllRequired, kImpure, Window)                           \
  F(1318, PostMsg, "PostMsg", "NNNN", 'N', kAllRequired, kImpure, ObjectProperty)                               \
  F(1319, MenuDraw, "MenuDraw", "N", 'N', kAllRequired, kImpure, RuntimeMenu)                                   \
  F(1320, PrintReport, "PrintReport", "NSSN", 'N', kAllRequired, kImpure, StoredReport)                         \
  F(1321, MenuCopy, "MenuCopy", "NSNSN", 'N', atLeast(4, 0), kImpure, RuntimeMenu)                              \
  F(1322, FileDlg2, "FileDlg2$", "SSSNN", 'C', kAllRequired, kImpure, Dos)                                      \
  F(1323, LoadPlxLibrary, "LoadPlxLibrary", "S", 'N', kAllRequired, kImpure, System)                            \
  F(1324, FreePlxLibrary, "FreePlxLibrary", "S", 'N', atLeast(1, 0), kImpure, System)

// Each row is expanded twice further down: once into a kCmd enumerator and once into a row of
// kBuiltinCommands, so one edit here changes both together. A new command goes at the end with the
// next code, and kLastCommand rises with it, or rowsAreInCodeOrder stops the build. The
// backslashes join the rows into one line before comments are removed, so a // comment inside the
// list would swallow every row after it.
#define PELTRA_BUILTIN_COMMANDS(C)                                                                              \
  C(2001, Chain, "Chain", kText2, 120, kAllRequired)                                                            \
  C(2002, Run, "Run", kText2Text1, 120, kAllRequired)                                                           \
  C(2003, Print, "Print", kNothing, 120, kAllRequired)                                                          \
  C(2004, Close, "Close", kNothing, 120, kAllRequired)                                                          \
  C(2005, Display, "Display", kText2Text1, 255, kAllRequired)                                                   \
  C(2006, Load, "Load", kText2Text1, 120, kAllRequired)                                                         \
  C(2007, Save, "Save", kText2Text1, 120, kAllRequired)                                                         \
  C(2008, ExcelRequest, "EXCELRequest", kText2Text1, 120, kAllRequired)                                         \
  C(2009, ExcelPoke, "EXCELPoke", kText2Text1, 120, kAllRequired)                                               \
  C(2010, DdeExecute, "DDEExecute", kText2Text1, 120, kAllRequired)                                             \
  C(2011, Message, "Message", kText2Text1, 120, kAllRequired)                                                   \
  C(2012, Popup, "Popup", kText2, 120, kAllRequired)                                                            \
  C(2013, Clear, "Clear", kText1, 120, kAllRequired)                                                            \
  C(2014, Click, "Click", kText1, 120, kAllRequired)                                                            \
  C(2015, DbAccess, "DBAccess", kText2, 120, kAllRequired)                                                      \
  C(2016, DbOpen, "DBOpen", kText2, 120, kAllRequired)                                                          \
  C(2017, DbClose, "DBClose", kNothing, 120, kAllRequired)                                                      \
  C(2018, DbFirst, "DBFirst", kNothing, 120, kAllRequired)                                                      \
  C(2019, DbLast, "DBLast", kNothing, 120, kAllRequired)                                                        \
  C(2020, DbPrior, "DBPrior", kNothing, 120, kAllRequired)                                                      \
  C(2021, DbNext, "DBNext", kNothing, 120, kAllRequired)                                                        \
  C(2022, DbWrite, "DBWrite", kNothing, 120, kAllRequired)                                                      \
  C(2023, DbAppend, "DBAppend", kNothing, 120, kAllRequired)                                                    \
  C(2024, DbCur, "DBCur", kNothing, 120, kAllRequired)                                                          \
  C(2025, SetFocus, "SetFocus", kText1, 120, kAllRequired)                                                      \
  C(2026, Show, "Show", kText1, 120, kAllRequired)                                                              \
  C(2027, Hide, "Hide", kText1, 120, kAllRequired)                                                              \
  C(2028, SetCheck, "SetCheck", kText2Text1, 120, atLeast(1, ""))                                               \
  C(2029, UnCheck, "UnCheck", kText1, 120, kAllRequired)                                                        \
  C(2030, SqlConnect, "SQLConnect", kNothing, 120, kAllRequired)                                                \
  C(2031, SqlRequest, "SQLRequest", kText2Text1, 255, kAllRequired)                                             \
  C(2032, FileList, "FileList", kText2Text1, 120, kAllRequired)                                                 \
  C(2033, Beep, "Beep", kNumber, 120, atLeast(0, 1))                                                            \
  C(2034, WinEnable, "WinEnable", kNothing, 120, kAllRequired)                                                  \
  C(2035, WinDisable, "WinDisable", kNothing, 120, kAllRequired)                                                \
  C(2036, WinShow, "WinShow", kNothing, 120, kAllRequired)                                                      \
  C(2037, WinHide, "WinHide", kNothing, 120, kAllRequired)                                                      \
  C(2038, SetTitle, "SetTitle", kText2, 120, kAllRequired)                                                      \
  C(2039, ZoomEffect, "ZoomEffect", kText2Text1, 120, kAllRequired)                                             \
  C(2040, WordRequest, "WORDRequest", kText2Text1, 120, kAllRequired)                                           \
  C(2041, WordPoke, "WORDPoke", kText2Text1, 120, kAllRequired)                                                 \
  C(2042, ModalPopup, "ModalPopup", kText2, 120, kAllRequired)                                                  \
  C(2043, DirList, "DirList", kText2Text1, 120, kAllRequired)                                                   \
  C(2044, EditCut, "EditCut", kText1, 120, kAllRequired)                                                        \
  C(2045, EditCopy, "EditCopy", kText1, 120, kAllRequired)                                                      \
  C(2046, EditPaste, "EditPaste", kText1, 120, kAllRequired)                                                    \
  C(2047, EditClear, "EditClear", kText1, 120, kAllRequired)                                                    \
  C(2048, EditUndo, "EditUndo", kText1, 120, kAllRequired)                                                      \
  C(2049, ExitWindows, "ExitWindows", kNothing, 120, kAllRequired)                                              \
  C(2050, WaitCursor, "WaitCursor", kWaitCursor, 120, kAllRequired)                                             \
  C(2051, FormRequest, "FormRequest", kNothing, 120, kAllRequired)                                              \
  C(2052, FormUpdate, "FormUpdate", kTextsAndDigit, 255, atLeast(0, "", 1, 0))                                  \
  C(2053, FormDelete, "FormDelete", kTextsAndDigit, 255, atLeast(0, "", 1, 0))                                  \
  C(2054, FormNext, "FormNext", kNothing, 120, kAllRequired)                                                    \
  C(2055, FormPrior, "FormPrior", kNothing, 120, kAllRequired)                                                  \
  C(2056, FormClear, "FormClear", kNothing, 120, kAllRequired)                                                  \
  C(2057, SqlAccess, "SQLAccess", kText2Text1, 255, kAllRequired)                                               \
  C(2058, FormFirst, "FormFirst", kNothing, 120, kAllRequired)                                                  \
  C(2059, FormLast, "FormLast", kNothing, 120, kAllRequired)                                                    \
  C(2060, FormInsert, "FormInsert", kTextsAndDigit, 255, atLeast(0, "", 1, 0))                                  \
  C(2061, ObjectList, "ObjectList", kText2Text1, 120, kAllRequired)                                             \
  C(2062, Delay, "Delay", kNumber, 120, kAllRequired)                                                           \
  C(2063, SendClick, "SendClick", kText1, 120, kAllRequired)                                                    \
  C(2064, Popin, "Popin", kText2Text1, 120, kAllRequired)                                                       \
  C(2065, SqlConnect2, "SQLConnect2", kNumber, 120, kAllRequired)                                               \
  C(2066, MdiCascade, "MDICascade", kNothing, 120, kAllRequired)                                                \
  C(2067, MdiTile, "MDITile", kNothing, 120, kAllRequired)                                                      \
  C(2068, MdiArrange, "MDIArrange", kNothing, 120, kAllRequired)
// clang-format on

namespace plt::script {

// The four bounds are what the lookups test a code against before they index a table. The two
// ranges do not touch: codes such as 0, 1325 or 2000 belong to neither, so one number is enough to
// tell a function from a command, and 0 is free to mean no built-in.
constexpr WORD kFirstBuiltin = 1001;
// Written by hand and not derived from the list, which makes it an independent check: 1324 - 1001
// + 1 = 324 must equal the number of function rows. Adding a row without raising this value fails
// at compile time.
constexpr WORD kLastBuiltin = 1324;
// The commands start at a round distance from the functions, which leaves the codes 1325 to 2000
// unassigned. Functions can be appended in that gap without moving a command's code.
constexpr WORD kFirstCommand = 2001;
// With 2001 as the first code this makes 68 commands. As with the functions, it has to rise by one
// for each command appended to the list.
constexpr WORD kLastCommand = 2068;

// The enumerators are unscoped and have WORD as their underlying type, so they work as case labels
// on a plain WORD code and can be passed to the lookups below without a cast.
enum BuiltinCode : WORD {
// The row F(1004, Asc, ...) becomes kBiAsc = 1004, and the other six columns are dropped. An
// operand of ## is pasted without being macro-expanded first, so an Id that is also a macro name
// in some included header still gives the intended enumerator. Two rows with the same Id would
// define one enumerator twice and fail to compile.
#define PELTRA_FUNCTION_CODE(code, id, name, arguments, result, optional, pure, family) kBi##id = code,
  // This expansion works although kAllRequired, atLeast and kPure are declared further down: the
  // macro discards those columns, so the compiler does not see the names here. The row tables,
  // which do use them, have to stay below those declarations.
  PELTRA_BUILTIN_FUNCTIONS(PELTRA_FUNCTION_CODE)
#undef PELTRA_FUNCTION_CODE
};

// The prefix kCmd keeps these names apart from the kBi names of the functions, so the same Id
// could stand in both lists without a clash.
enum CommandCode : WORD {
// C(2033, Beep, ...) becomes kCmdBeep = 2033. The text limit, the pops and the optional arguments
// are left to the row table; the comma inside atLeast(0, 1) does not split the row, because the
// preprocessor keeps parenthesised commas within one macro argument.
#define PELTRA_COMMAND_CODE(code, id, name, pops, limit, optional) kCmd##id = code,
  // The list ends without a comma of its own, but each expanded row brings one. C++ accepts the
  // trailing comma before the closing brace, so the last row needs no special form.
  PELTRA_BUILTIN_COMMANDS(PELTRA_COMMAND_CODE)
#undef PELTRA_COMMAND_CODE
};

// What a command takes off the value stack (top first) and where it goes.
enum class CommandPops : uint8_t {
  // Commands of this kind take no arguments in a script: commandArgumentLetters gives "" for them,
  // and with kAllRequired their least argument count comes out as 0.
  kNothing,
  // Chain, Popup, ModalPopup, DBAccess, DBOpen and SetTitle use this: the one text the script
  // writes arrives in the second slot. In a script such a call looks just like a kText1 one, so
  // choosing the wrong kind still compiles and passes both static_asserts, but the executor finds
  // its text in the other slot.
  kText2,          // one text, as text 2
  // Clear, Click, Show and Hide are of this kind. The letters are "S" as for kText2, so only the
  // slot that the text lands in differs.
  kText1,          // one text, as text 1
  // Arguments are pushed in the order written, so the last one lies on top. For a call with "A"
  // and "B", the first pop yields "B" as text 2 and the second yields "A" as text 1; popping in
  // the other order would swap the two.
  kText2Text1,     // text 2, then text 1 (the script writes text 1 first)
  // Beep, Delay and SQLConnect2 use this. A call with 500 hands the executor the text "500", so
  // numeric commands travel through the same two text slots as the others and need no parameter of
  // their own.
  kNumber,         // a number, written as text 2 with "%ld"
  // The result is one digit for any input: 2 gives "2", 4 gives "4", while 7 and -1 both give "4".
  // Out-of-range values are replaced by 4 and not clamped to the nearer end, so a negative number
  // does not become 0.
  kWaitCursor,     // a number, forced to 4 when below 0 or above 4, written as text 2 with "%1d"
  // FormUpdate, FormDelete and FormInsert pack three arguments into two texts this way. The number
  // is written first, so it lies deepest and is popped last. With 3 and a text 1 of
  // "ABCDEFGHIJKL", text 1 becomes "3ABCDEFGHI": ten characters, of which the digit takes the
  // first place and "JKL" is lost.
  kTextsAndDigit,  // text 2, text 1, then a number forced into 0 to 9: text 1 becomes that digit
                   // followed by the first 9 characters of text 1
};

// The default the compiler pushes for an omitted optional argument: a number or a text.
struct ArgumentDefault {
  // This pointer also serves as the tag that tells the two kinds apart, so test it against nullptr
  // and not for emptiness: the default "" of GETDIR$ is a text of length zero, while nullptr means
  // that the number counts. It points at a literal in the rows and owns nothing.
  const char* text = nullptr;  // nullptr: a number default
  // Meaningful while text is nullptr. For a text default it keeps the value 0, which must not be
  // taken for a numeric default.
  int32_t number = 0;

  // Gives the number 0. It fills the members `others` and `own` of rows that state no default,
  // which is why code must look at the minimum or at ownArgument before it believes a default.
  constexpr ArgumentDefault() = default;
  // Left implicit so that a row can write a bare number, as in atLeast(2, 255). A literal 0, as in
  // atLeast(2, 0), also comes here: the exact match with an integer beats the conversion of 0 to a
  // null pointer, so it stays a numeric default.
  constexpr ArgumentDefault(int32_t value) : number(value) {}
  // Implicit as well, for rows such as atLeast(1, "C"). The text must outlive the tables, which a
  // string literal does. A null pointer passed here would read back as the number 0, since text is
  // what marks the kind.
  constexpr ArgumentDefault(const char* value) : text(value) {}
};

// A built-in's optional arguments: the least argument count (-1 when every argument is
// required), the default of every optional argument and, for argument `ownArgument` (counted
// from 1; 0 for none), a default of its own.
struct OptionalArguments {
  // The marker for "all required" is -1 and not 0, because 0 is a real count: SQLError with
  // atLeast(0, 1) may be called with no argument at all. Readers therefore test for below zero or
  // at least zero, not for truth.
  int8_t minimum = -1;
  // Shared by every optional argument except the one that ownArgument names. SetText with
  // atLeast(2, 1) uses it twice: a call that gives just the two texts gets 1 for argument 3 and 1
  // for argument 4.
  ArgumentDefault others;
  // Counting from 1 leaves 0 free to mean that no argument stands apart. It has to name an
  // argument beyond the least count, since a required argument can't be left out and so needs no
  // default; optionalArgumentsFit enforces this.
  int8_t ownArgument = 0;
  // Consulted when ownArgument is not 0. Otherwise it holds the number 0 and stays out of reach,
  // because builtinArgumentDefault turns away argument numbers below 1 before it compares them
  // with ownArgument.
  ArgumentDefault own;
};

// Every member keeps its initializer: minimum -1, no argument of its own. Rows use this name so
// that a built-in without optional arguments can't be mistaken for one whose least count is merely
// equal to its number of arguments.
constexpr OptionalArguments kAllRequired{};

// MessageBox shows the long form: atLeast(1, 0, 2, "") requires the first text, gives argument 2
// the empty text and leaves argument 3 with the number 0. One exception per row is all this can
// express, so a built-in that needed three different defaults would need a wider structure. Being
// constexpr, it lets the tables be built at compile time.
constexpr OptionalArguments atLeast(int8_t minimum, ArgumentDefault others, int8_t ownArgument = 0,
                                    ArgumentDefault own = {}) {
  // The braces fill the members by position, so this order has to follow the declaration in
  // OptionalArguments. Both argument numbers are int8_t, and swapping them would still compile.
  return {minimum, others, ownArgument, own};
}

// Whether a built-in may run scripts or free or move blocks (see the rows above).
enum class Purity : uint8_t { kImpure, kImpureWholeText, kPure };
// The three aliases let a row write the bare word kPure where the scoped enum would demand
// Purity::kPure. The names go into the row table unchanged, without any pasting, so they have to
// be visible where the tables are defined.
constexpr Purity kPure = Purity::kPure;
// The careful choice for a new row. Marking a built-in pure that can run a script or move a block
// would let a run keep addresses into blocks that have changed under it, while marking a pure one
// impure costs no more than the unlocking.
constexpr Purity kImpure = Purity::kImpure;
// SQLValString$ is the one row that uses it. It still counts as impure, because
// BuiltinFunction::pure compares with kPure alone. Giving it to a worker that can return before
// writing its text would expose whatever the uncleared result buffer held before.
constexpr Purity kImpureWholeText = Purity::kImpureWholeText;

// The families of workers: one run function each, in the file of the core named beside it.
enum class BuiltinFamily : uint8_t {
  // SwitchContext is the one row of this family. The family column is pasted behind a k, so the
  // word None in the row becomes this enumerator, and a misspelt family is a compile error.
  kNone,            // no worker
  // SizeOf stands alone here because it pops its own value: its letters are "*" and so do not tell
  // the dispatcher what to take off the stack.
  kStack,           // script/builtin_dispatch.cpp (SizeOf)
  // Together with kStack and kNumber this family holds exactly the pure rows of the table; every
  // row of the other families is marked impure. DATE$ and TIME$ are counted as text functions and
  // belong here too.
  kString,          // script/builtins_string.cpp
  // Covers both the whole-number helpers such as HIWORD and RGB, which take and return longs, and
  // the functions from ABS to RANDOMIZE, which return a double even where the answer is whole, as
  // with INT and SGN.
  kNumber,          // script/builtins_number.cpp
  // SetRecord and GetRecord belong to this family. Their second letter is R, so that argument
  // comes from the record-reference stack and the value stack holds just their text.
  kSharedValue,     // script/builtins_shared_values.cpp
  // The family can't be told from a script name. SQLSetTitles is handled here and not in kSql, and
  // so are WinZoom, WinGetParent and FILE$. The family column of the row decides which run
  // function needs the case.
  kSystem,          // script/builtins_system.cpp
  // Takes the rows from PrintStart to PrintDrawLine. The other names that begin with Print lead
  // elsewhere: PrintFile to kPrintFile, PrintObject to kFormPrint, PrintTable to kSql and
  // PrintReport to kStoredReport.
  kPrint,           // script/builtins_print.cpp
  kMemory,          // script/builtins_memory.cpp
  // Just WinPopup, GetPaintInfos and MDISetBarsSize. Most other window built-ins are spread over
  // kFormApi (WinPopin, WinClose), kObjectGeometry (WinSetPos and its relatives), kObjectState
  // (WinGetHandle) and kSystem.
  kWindow,          // script/builtins_window.cpp
  // Besides OBJCopyData, OBJCopyDataW and OBJDuplicate this includes SavePltFile, whose name does
  // not suggest it.
  kObjectCopy,      // script/builtins_object_copy.cpp
  kDbase,           // script/builtins_dbase.cpp
  kDde,             // script/builtins_dde.cpp
  // More than file work: SHELL, ExeName$, GetDOSEnv$, the two file dialogs and the compression
  // pair are rows of this family as well.
  kDos,             // script/builtins_dos.cpp
  kFieldChecking,   // forms/builtins/field_checking_builtins.cpp
  kObjectText,      // forms/builtins/object_text_builtins.cpp
  kObjectPosition,  // forms/builtins/object_position_builtins.cpp
  // Also the home of a few text helpers that name no object: SetSeparator$, QuoteStr$ and
  // UserMessageDecode. They are impure like the rest of the family, unlike the text functions of
  // kString.
  kObjectState,     // forms/builtins/object_state_builtins.cpp
  kObjectGeometry,  // forms/objects/object_geometry.cpp
  kSql,             // data/builtins_sql.cpp
  // Serves the Panel built-ins and also FormLink, FormCount and FormSeek. PanelCreateForm is the
  // exception among the Panel names, as it belongs to kGenerator.
  kPanel,           // forms/panels/panel_builtins.cpp
  kTableTransfer,   // forms/objects/table_transfer.cpp
  kDrop,            // forms/objects/object_drop.cpp
  // Several families, this one among them, mix names of different beginnings: OBJCreate and
  // OBJDelete, most of the MDI built-ins, WinPopin, WinClose and CancelClose all end in this one
  // run function.
  kFormApi,         // forms/api/script_api_forms.cpp
  // Includes the message senders SendMsg, PostMsg and OBJSendMsg and the icon pair ExtractIcon and
  // SetIcon, next to the properties, scroll ranges and spreadsheet blocks.
  kObjectProperty,  // forms/api/object_properties_api.cpp
  kRuntimeMenu,     // forms/window/runtime_menus.cpp
  kTimer,           // forms/window/script_timers.cpp
  // ReadRecord and WriteRecord take an R argument after the file number, so these two draw on both
  // stacks, like the record pair of kSharedValue.
  kScriptFile,      // forms/builtins/script_files.cpp
  kPrintFile,       // forms/paint/print_file.cpp
  kFormPrint,       // forms/paint/form_print.cpp
  kChart,           // forms/objects/charts.cpp
  // Reached by SQLCreateScreen and PanelCreateForm, whose names would otherwise suggest kSql and
  // kPanel.
  kGenerator,       // designer/generator_builtins.cpp
  kStoredReport,    // forms/panels/stored_report_run.cpp
};

// An aggregate without constructors, so a braced row can fill it at compile time. The members have
// to stand in the order in which PELTRA_FUNCTION_ROW lists them; a new member needs a new column
// in every row and in both macros that take a function row.
struct BuiltinFunction {
  // Repeats what the row's index already implies, since index + 1001 gives the same number. The
  // copy is what lets rowsAreInCodeOrder prove the order, and it lets builtinCode answer from a
  // row without counting.
  WORD code;
  // The trailing $ of a text function is part of the name: a search for "GetText" does not find
  // "GetText$". Letter case is free, as builtinCode compares without it.
  const char* name;
  // The length of this text is the argument count, so adding a letter changes the count that
  // builtinLeastArguments and the checks below derive. "*" also has length 1 and stands for one
  // value, so the count is right for SizeOf too.
  const char* arguments;
  // Stored as a byte, although the rows write a character such as 'N'. The conversion inside
  // braces is allowed because each value is a constant that fits.
  uint8_t result;
  OptionalArguments optional;
  Purity purity;
  // The id that picks the worker is not kept in the row. A worker tells its built-ins apart by
  // code, through the kBi names.
  BuiltinFamily family;

  // Folds the three purities into two for callers that just need to know about unlocking: both
  // impure kinds give false. A caller that wants to know whether the result needs clearing has to
  // read `purity` itself.
  constexpr bool pure() const { return purity == kPure; }
};

// Narrower than a function's row on purpose: a command pushes nothing, so there is no result
// letter, and it has no purity, so builtinIsPure gives false for each command code.
struct BuiltinCommand {
  WORD code;
  const char* name;
  // The one statement of a command's arguments. The letters that a script call takes are derived
  // from it by commandArgumentLetters, so they can't drift apart from what is popped.
  CommandPops pops;
  // The rows use 120 or 255. The latter is the largest value a byte holds, and a larger constant
  // in a row would be rejected as a narrowing conversion. Display, SQLRequest, SQLAccess,
  // FormUpdate, FormDelete and FormInsert have the 255.
  uint8_t textLimit;
  OptionalArguments optional;
};

// Inline makes this one array for the whole program although it is defined in a header, so a row's
// address is the same in every source file and stays valid for the life of the program. F(1008,
// Len, ...) becomes {1008, "LEN", "S", 'N', kAllRequired, kPure, BuiltinFamily::kString}; the Id
// is dropped because it served just for the enumerator.
inline constexpr BuiltinFunction kBuiltinFunctions[] = {
#define PELTRA_FUNCTION_ROW(code, id, name, arguments, result, optional, pure, family) \
  {code, name, arguments, result, optional, pure, BuiltinFamily::k##family},
    PELTRA_BUILTIN_FUNCTIONS(PELTRA_FUNCTION_ROW)
#undef PELTRA_FUNCTION_ROW
};

// The pops column is written bare in the list and gets its CommandPops:: here, so kNumber in the
// row of Delay becomes CommandPops::kNumber. The function families are qualified in a similar way,
// but by pasting, which is why their column lacks the k.
inline constexpr BuiltinCommand kBuiltinCommands[] = {
#define PELTRA_COMMAND_ROW(code, id, name, pops, limit, optional) {code, name, CommandPops::pops, limit, optional},
    PELTRA_BUILTIN_COMMANDS(PELTRA_COMMAND_ROW)
#undef PELTRA_COMMAND_ROW
};

// Every code from the first to the last has its row, in code order.
constexpr bool rowsAreInCodeOrder() {
  // Row i has to carry the code 1001 + i. If the row of 1004 were deleted, index 3 would hold 1005
  // and the comparison would fail there; a duplicated or swapped row is caught in the same way.
  for (size_t i = 0; i < std::size(kBuiltinFunctions); ++i) {
    if (kBuiltinFunctions[i].code != kFirstBuiltin + i) return false;
  }
  // The commands get the same test from their own base, 2001, because builtinCommand subtracts
  // that one and indexes a separate array.
  for (size_t i = 0; i < std::size(kBuiltinCommands); ++i) {
    if (kBuiltinCommands[i].code != kFirstCommand + i) return false;
  }
  // The loops alone would pass a table that lacks its last rows. Without row 1324, for example,
  // every remaining row is still in place, yet a lookup of 1324 would read past the end. Comparing
  // the sizes with 324 and 68 closes that gap, and it also catches rows appended beyond the last
  // code.
  return std::size(kBuiltinFunctions) == kLastBuiltin - kFirstBuiltin + 1 &&
         std::size(kBuiltinCommands) == kLastCommand - kFirstCommand + 1;
}
// Evaluated by the compiler in each source file that includes this header, so a misnumbered list
// does not build. The lookups that follow rely on this and do not compare a row's code themselves.
static_assert(rowsAreInCodeOrder());

// The row of a function code; nullptr for any other code.
constexpr const BuiltinFunction* builtinFunction(WORD code) {
  // The code is the index once the base is taken off: 1013 for MID$ gives 1013 - 1001 = 12, the
  // thirteenth row. The range has to be tested first, as a lower code would give a negative index.
  // Callers must test for nullptr, which includes the 0 that builtinCode returns for an unknown
  // name.
  return code >= kFirstBuiltin && code <= kLastBuiltin ? &kBuiltinFunctions[code - kFirstBuiltin] : nullptr;
}
// The row of a command code; nullptr for any other code.
constexpr const BuiltinCommand* builtinCommand(WORD code) {
  // Beep, 2033, is at index 32. A function code gives nullptr here just as a command code does in
  // builtinFunction, so trying one lookup after the other sorts out any code.
  return code >= kFirstCommand && code <= kLastCommand ? &kBuiltinCommands[code - kFirstCommand] : nullptr;
}

// The optional arguments of a function or command code; nullptr for any other code.
constexpr const OptionalArguments* builtinOptionalArguments(WORD code) {
  // The ranges are disjoint, so at most one of the two lookups succeeds and their order does not
  // matter. The address points into the static table and may be kept.
  if (const BuiltinFunction* function = builtinFunction(code)) return &function->optional;
  // A result other than nullptr says that the code exists, not that something is optional: Click,
  // for example, yields its kAllRequired entry with minimum -1, which the caller has to test.
  if (const BuiltinCommand* command = builtinCommand(code)) return &command->optional;
  return nullptr;
}

// The default of optional argument `argument` (counted from 1) of a function or command code;
// nullptr when the code has no optional arguments or `argument` is below 1.
constexpr const ArgumentDefault* builtinArgumentDefault(WORD code, int argument) {
  // Functions and commands share this path, so the defaults of a command such as SetCheck are
  // found in the same way as those of MID$.
  const OptionalArguments* optional = builtinOptionalArguments(code);
  // Without the test of the minimum, an all-required built-in would seem to have a default of 0,
  // because its unused defaults hold that number. Turning away argument numbers below 1 also keeps
  // 0 from matching the ownArgument of 0 that means none.
  if (optional == nullptr || optional->minimum < 0 || argument < 1) return nullptr;
  // For DefDBField, with atLeast(2, 0, 3, 10), argument 3 gives the number 10 and argument 4 gives
  // 0. A required argument, or one past the last letter, is not told apart and also gets `others`.
  // The caller therefore has to ask just about positions above the least count and up to the
  // number of letters.
  return argument == optional->ownArgument ? &optional->own : &optional->others;
}

// Whether a function code is pure: it can neither run a script nor free or move a global block.
constexpr bool builtinIsPure(WORD code) {
  // Commands and unknown codes find no row here and so count as impure. That is the cautious
  // answer: a run then unlocks its blocks around the call.
  const BuiltinFunction* function = builtinFunction(code);
  return function != nullptr && function->pure();
}

// The argument letters a command's script call takes, in the script's order ("S", "SS", "N",
// "NSS" or ""); nullptr for a code that is no command.
constexpr const char* commandArgumentLetters(CommandPops pops) {
  // There is no default label, so compilers that check switches over enums can warn when a new
  // kind of pops has no case here. Without its own case it would get "", and its calls would be
  // taken to have no arguments.
  switch (pops) {
    // Which slot the text goes to is invisible to a script, so both kinds share one case.
    case CommandPops::kText2:
    case CommandPops::kText1: return "S";
    // The first letter stands for text 1 and the second for text 2, the reverse of the order in
    // which they are popped. As both are texts, the letters do not show this.
    case CommandPops::kText2Text1: return "SS";
    // WaitCursor differs from Beep only in how its number is forced and printed after the pop, so
    // a call of either looks the same.
    case CommandPops::kNumber:
    case CommandPops::kWaitCursor: return "N";
    // The number comes first because it lies below both texts on the stack. Its default of its own
    // in FormUpdate, atLeast(0, "", 1, 0), therefore names argument 1, while arguments 2 and 3
    // fall back to "".
    case CommandPops::kTextsAndDigit: return "NSS";
    // Leaves the switch for the shared return of "", which also gives the function a result for a
    // value outside the enum.
    case CommandPops::kNothing: break;
  }
  return "";
}
// The two overloads can't be confused: CommandPops is a scoped enum and does not convert to a
// WORD, nor a WORD to it, while a kCmd enumerator converts to a WORD and picks this one.
constexpr const char* commandArgumentLetters(WORD code) {
  const BuiltinCommand* command = builtinCommand(code);
  // The two empty answers differ: 2003, Print, gives "" because it is a command without arguments,
  // while 1004 gives nullptr because it is a function. Test the pointer before reading the text.
  return command != nullptr ? commandArgumentLetters(command->pops) : nullptr;
}

// The letters a script call of a function or command code takes, in the script's order: the
// row's argument letters ("A" for SizeOf's "*": one value of any kind), a command's by what it
// pops; nullptr for any other code.
constexpr const char* builtinCallLetters(WORD code) {
  // Functions have to be handled here first, because commandArgumentLetters answers nullptr for a
  // function code and could not tell it from an unknown one.
  if (const BuiltinFunction* function = builtinFunction(code)) {
    // Reading the first character is valid for rows without arguments too, as "" still has its
    // NUL. For "*" the compiler is told "A", so it checks SizeOf like any call with one value,
    // while the dispatcher still sees the "*" in the row.
    return function->arguments[0] == '*' ? "A" : function->arguments;
  }
  // Passes on nullptr for a code in neither range, so this function needs no test of its own for
  // unknown codes.
  return commandArgumentLetters(code);
}

// The least argument count of a script call of a function or command code (every letter when no
// argument is optional); -1 for any other code.
constexpr int builtinLeastArguments(WORD code) {
  // Works from the call letters and not from the row, so SizeOf counts as one argument and
  // commands, which store no letters, are counted as well.
  const char* letters = builtinCallLetters(code);
  // This test guards more than the count: letters are missing exactly when neither table has the
  // code, and that is also when the optional arguments looked up below would be nullptr. Moving
  // that lookup's use above it would lose the protection.
  if (letters == nullptr) return -1;
  int count = 0;
  while (letters[count] != '\0') ++count;
  // Can't be nullptr at this point, since a code that has letters has a row in one of the tables.
  const OptionalArguments* optional = builtinOptionalArguments(code);
  // MID$ has three letters and a minimum of 2, so the answer is 2; LEFT$ has two letters and
  // minimum -1, so it is 2 by the count. A minimum of 0 has to pass this test, or FormUpdate would
  // appear to need all three of its arguments.
  return optional->minimum >= 0 ? optional->minimum : count;
}

// Every row's optional arguments fit its argument letters: the least count at most their number,
// an argument with a default of its own among the optional ones.
constexpr bool optionalArgumentsFit(const OptionalArguments& optional, const char* letters) {
  // Takes the letters as a parameter because a function's row stores them while a command's are
  // derived; the caller supplies whichever applies.
  int count = 0;
  while (letters[count] != '\0') ++count;
  // With every argument required, a default of its own could not be used, so a row that names one
  // is treated as a mistake.
  if (optional.minimum < 0) return optional.ownArgument == 0;
  // For DefDBField 2 <= 4 holds, and 3 is above 2 and at most 4, so the row passes; atLeast(2, 0,
  // 2, 10) would fail because argument 2 is required. A least count equal to the number of letters
  // is accepted, as in FreePlxLibrary, and leaves nothing to omit. Whether a default is a number
  // or a text is not compared with the letter it stands for, so that has to be matched by hand.
  return optional.minimum <= count &&
         (optional.ownArgument == 0 || (optional.ownArgument > optional.minimum && optional.ownArgument <= count));
}
constexpr bool rowsHaveFittingDefaults() {
  // The raw letters are enough here: "*" has the same length as the "A" that builtinCallLetters
  // would give, and only the length is used.
  for (const BuiltinFunction& function : kBuiltinFunctions) {
    // Stops at the first row that does not fit. The assertion then reports the failure as a whole
    // without naming the row.
    if (!optionalArgumentsFit(function.optional, function.arguments)) return false;
  }
  for (const BuiltinCommand& command : kBuiltinCommands) {
    // Uses the overload for CommandPops, which returns a text for every kind, so the length loop
    // is not given a nullptr. SetCheck, for instance, passes with a least count of 1 against the 2
    // of "SS".
    if (!optionalArgumentsFit(command.optional, commandArgumentLetters(command.pops))) return false;
  }
  return true;
}
// Has to stand after both checking functions and both tables, since a constant expression can use
// only what is already defined. Once it holds, builtinLeastArguments can't exceed the number of
// letters.
static_assert(rowsHaveFittingDefaults());

// The value stack letter a function code pushes ('N' for codes that are no function).
constexpr uint8_t builtinResultType(WORD code) {
  const BuiltinFunction* function = builtinFunction(code);
  // VAL gives 'D' and LEN gives 'N'. As commands and unknown codes also give 'N', the answer does
  // not prove that something is pushed; ask builtinFunction first when that matters.
  return function != nullptr ? function->result : 'N';
}

// The script name of a function or command code, "" for other codes.
constexpr const char* builtinName(WORD code) {
  // Both lookups are tried, and the returned text is the literal in the row, spelt as in the list
  // and with any trailing $. It needs no freeing and stays valid.
  if (const BuiltinFunction* function = builtinFunction(code)) return function->name;
  if (const BuiltinCommand* command = builtinCommand(code)) return command->name;
  // An empty text and not nullptr, so the result can be copied or printed without a test. No row
  // has an empty name, so "" still marks an unknown code.
  return "";
}

// Whether two names are the same letters regardless of case (the names of the table are ASCII).
constexpr bool sameNameIgnoringCase(const char* a, const char* b) {
  // Arithmetic on a char yields an int, so the cast brings the result back to char and both
  // branches have one type: 'Q' becomes 'q'. Doing it by hand keeps the function constexpr and
  // independent of the locale; characters outside A to Z, such as $ or accented letters, pass
  // unchanged and must match exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Testing the end of `a` alone is enough: if `b` ends first, its NUL differs from the current
  // character of `a` and the loop stops, so neither text is read past its end. Both pointers must
  // lead to NUL-terminated texts.
  for (; *a != '\0' && lower(*a) == lower(*b); ++a, ++b) {
  }
  // Settles both ways out of the loop. After a mismatch the two characters still differ, giving
  // false. After the end of `a`, the result is true only if `b` ends there too: "len" equals
  // "LEN", but for "LEFT" and "LEFT$" a NUL meets the $ and the names differ.
  return lower(*a) == lower(*b);
}

// The code of a function or command name (compared without regard to case), 0 when none.
constexpr WORD builtinCode(const char* name) {
  // A plain search through the rows, up to 392 comparisons for an unknown name, so a caller that
  // needs a code often should keep it. Looking up by code costs one subtraction instead.
  for (const BuiltinFunction& function : kBuiltinFunctions) {
    // The first match wins, and functions come before commands. The two static_asserts do not
    // compare names, so a name entered twice would build, and its later row could not be found by
    // name.
    if (sameNameIgnoringCase(function.name, name)) return function.code;
  }
  // Reached when no function matched. The result may therefore be a code from either range, and
  // the caller can tell which by trying builtinFunction or builtinCommand on it.
  for (const BuiltinCommand& command : kBuiltinCommands) {
    if (sameNameIgnoringCase(command.name, name)) return command.code;
  }
  // Both ranges start above 1000, so 0 can't be a real code. Passed on to the other lookups it
  // behaves as any unknown code: nullptr from the row lookups, -1 as the least argument count, ""
  // as the name.
  return 0;
}

}  // namespace plt::script

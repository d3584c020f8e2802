// Every built-in whose worker exists is served by it: called with plain arguments, none of the
// codes of the table below is answered with the dispatcher's placeholder (0, 0.0 or the empty
// text of a code that no worker serves). The table grows as workers are written.
#include <cstdlib>
#include <string>

#include "script/builtin_dispatch.h"
#include "script/builtin_workers.h"
#include "script/builtins.h"
#include "script/script_state.h"
#include "script_test_support.h"

namespace {

using namespace plt;
using namespace plt::script;
using namespace plt::script::testing;

const WORD kCodesWithWorkers[] = {
    // Texts, numbers, dates and times.
    kBiAsc, kBiChr, kBiStr, kBiVal, kBiLen, kBiSpace, kBiString, kBiLeft, kBiRight, kBiMid, kBiInstrL, kBiInstr,
    kBiLTrim, kBiRTrim, kBiDate, kBiTime, kBiUCase, kBiLCase, kBiPadding, kBiReplaceStr, kBiFStr, kBiHiWord,
    kBiLoWord, kBiMakeLong, kBiRgb, kBiSizeOf, kBiAbs, kBiSgn, kBiSqr, kBiCos, kBiSin, kBiTan, kBiAtn, kBiExp,
    kBiLog, kBiFix, kBiInt, kBiRnd, kBiRandomize,
    // Shared named values.
    kBiSetString, kBiGetString, kBiSetVal, kBiGetVal, kBiSetRecord, kBiGetRecord,
    // The system, libraries and memory blocks.
    kBiFile, kBiMessageBox, kBiGetTitle, kBiWinZoom, kBiWinGetParent, kBiSqlSetTitles, kBiGetKeyState,
    kBiLoadLibrary, kBiFreeLibrary, kBiGetCmdLine, kBiLoadPlxLibrary, kBiFreePlxLibrary, kBiBufAlloc,
    kBiBufRelease, kBiMemVal, kBiMemCopy, kBiMemInc, kBiSetTimer, kBiKillTimer, kBiChDir, kBiKill, kBiMkDir,
    kBiRename, kBiRmDir, kBiGetDir, kBiDiskFreeSpace, kBiFileCopy, kBiExeName, kBiGetDosEnv,
    // Script files.
    kBiOpenFile, kBiCloseFile, kBiSeek, kBiReadChar, kBiReadLine, kBiReadRecord, kBiWriteChar, kBiWriteLine,
    kBiWriteRecord, kBiEof, kBiPrintFile, kBiFileDlg, kBiFileDlg2, kBiCompress, kBiDecompress,
    // Form windows.
    kBiWinPopup, kBiGetPaintInfos, kBiMdiSetBarsSize,
    // Printing.
    kBiPrintStart, kBiPrintEnd, kBiPrintSetMargins, kBiPrintGetPageDims, kBiPrintGetDC, kBiPrintDefFont,
    kBiPrintDefCol, kBiPrintResetCol, kBiPrintSetPen, kBiPrintGetPos, kBiPrintSetPos, kBiPrintSkipPage,
    kBiPrintGetTextDims, kBiPrintTextLine, kBiPrintString, kBiPrintDrawLine,
    // dBase files and indexes.
    kBiDbSearch, kBiOpenDbFile, kBiCloseDbFile, kBiReadDbRecord, kBiSearchDbRecord, kBiSeekDbRecord,
    kBiWriteDbRecord, kBiGetDbField, kBiGetDbFieldName, kBiGetDbFieldNum, kBiGetDbNbFields, kBiGetDbFieldType,
    kBiGetDbFieldSize, kBiGetDbFieldDec, kBiDefDbField, kBiCreateDbFile, kBiSetDbField, kBiGetDbNbRec,
    kBiCreateNdxFile, kBiOpenNdxFile, kBiCloseNdxFile, kBiAddNdxKey, kBiRemoveNdxKey, kBiReadNdxKey,
    kBiSearchNdxKey, kBiCurNdxRecNb, kBiGetNdxKeyExpr, kBiGetNdxKeyLen, kBiDeleteDbRecord, kBiUndeleteDbRecord,
    kBiIsDeletedDbRecord, kBiLockDbFile, kBiLockNdxFile, kBiLockDbRec, kBiSetDbLockMethod, kBiSetNdxLockMethod,
    kBiSetDbShare,
    // Objects and forms.
    kBiObjCreate, kBiObjCopyData, kBiObjCopyDataW, kBiObjDuplicate, kBiSavePltFile, kBiExtractIcon,
    // Object texts, lines, columns, positions, searches and selections.
    kBiGetCurText, kBiGetText, kBiSetCurText, kBiSetText, kBiAddLine, kBiInsertLine, kBiDeleteLine, kBiAddCol,
    kBiInsertCol, kBiDeleteCol, kBiGetCurRow, kBiGetCurCol, kBiGetNbRow, kBiGetNbCol, kBiSetCurPos, kBiSetColWidth,
    kBiGetColWidth, kBiSetRowHeight, kBiGetRowHeight, kBiScanRow, kBiScanCol, kBiEditSetSel, kBiEditReplaceSel,
    kBiListSelect, kBiListDeselect, kBiListItemSelected, kBiListSelectedCount, kBiScreenToTable, kBiTableToScreen,
    kBiGetDropInfos,
    // Object state, appearance, positions and sizes.
    kBiButtonCheck, kBiIsHidden, kBiClipCopy, kBiClipPaste, kBiSetBkColor, kBiSetTxtColor, kBiSetTxtAlign,
    kBiSetSeparator, kBiQuoteStr, kBiWinGetHandle, kBiActivateObject, kBiHasFocus, kBiSetKeybEvent, kBiEnableInput,
    kBiDisableInput, kBiUserMessageDecode, kBiObjSetPos, kBiObjGetPos, kBiObjSetSize, kBiObjGetSize, kBiWinSetPos,
    kBiWinGetPos, kBiWinSetSize, kBiWinGetSize, kBiWinGetClientSize, kBiScreenSize,
};

// Pushes a plain value for each argument letter: an empty text, the number 0 or nothing for a
// record (taken from the record stack, which is empty).
std::string pushArguments(const char* letters) {
  if (letters[0] == '*') return "  pushl =0\n";
  std::string body;
  for (const char* l = letters; *l != '\0'; ++l) {
    if (*l == 'S') body += "  pushs =\"\"\n";
    if (*l == 'N' || *l == 'A') body += "  pushl =0\n";
    if (*l == 'D') body += "  pushd =0\n";
  }
  return body;
}

class BuiltinWorkersTest : public ScriptTest {};

TEST_F(BuiltinWorkersTest, NoCodeWithAWorkerAnswersThePlaceholder) {
  setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
  for (WORD code : kCodesWithWorkers) {
    const BuiltinFunction* row = builtinFunction(code);
    ASSERT_NE(row, nullptr) << code;
    std::string body = pushArguments(row->arguments) + "  call " + row->name + "\n  popl ret\n";
    std::string path = library("WORKER.PLX", function("T", body));
    scriptState().lastPlaceholderCode = 0;
    call(path, "T");
    EXPECT_NE(scriptState().lastPlaceholderCode, code) << row->name;
  }
  unsetenv("PELTRA_PRINT_DIR");
}

// Every family registers its run function from its own file when the library is loaded, those
// of data, forms and designer too: a row that names a family has its worker, a row of None none.
TEST(BuiltinWorkerTable, EveryRowOfAFamilyHasItsFamilysWorker) {
  for (const BuiltinFunction& row : kBuiltinFunctions) {
    EXPECT_EQ(builtinWorker(row.code) != nullptr, row.family != BuiltinFamily::kNone) << row.name;
  }
  EXPECT_EQ(builtinWorker(kBiGetCurText), builtinWorker(kBiSetCurText));  // one family, one worker
  EXPECT_NE(builtinWorker(kBiGetCurText), builtinWorker(kBiLen));
  EXPECT_EQ(builtinWorker(kFirstBuiltin - 1), nullptr);
  EXPECT_EQ(builtinWorker(kFirstCommand), nullptr);
}

}  // namespace

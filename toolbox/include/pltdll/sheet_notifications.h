// The window messages by which a spreadsheet window (KXSpreadSheet) tells its owner what the user
// did and what changed: one set, 1281 to 1299, shared by the sheet that sends them and the core's
// table objects that receive them. Each goes first to the sheet itself, then to its owner and its
// callback while nobody has answered; several are questions whose answer refuses the action.
#pragma once

#include "wintypes.h"

namespace sheet_notice {

constexpr UINT kDoubleClick = 1281;     // a cell or a header double-clicked, or Enter asked to edit
constexpr UINT kEditBegins = 1282;      // editing of the active cell begins
constexpr UINT kEditEnds = 1283;        // editing ends (wParam 1 when the text was changed)
constexpr UINT kLockedCell = 1284;      // a locked cell is to be entered or edited
constexpr UINT kPastDataRows = 1285;    // a move goes more than one row past the data
constexpr UINT kPastDataCols = 1286;    // the same for columns
constexpr UINT kPastBoth = 1287;        // the same for rows and columns at once
constexpr UINT kDataChanged = 1288;     // the data of a cell changed
constexpr UINT kLeaveCell = 1289;       // the active cell is about to change
constexpr UINT kClick = 1290;           // a cell or a header clicked
constexpr UINT kKeyDown = 1291;         // a key went down on the sheet or one of its editors
constexpr UINT kLeaveRow = 1292;        // in row mode the active row is about to change
constexpr UINT kRightButton = 1293;     // a right-button event on a cell or a header
constexpr UINT kRowEditBegins = 1294;   // in row mode an edit of a row begins
constexpr UINT kColumnsResized = 1295;  // the user finished resizing columns
constexpr UINT kRowsResized = 1296;     // the user finished resizing rows
constexpr UINT kOwnerDraw = 1297;       // an owner-drawn cell must be painted
constexpr UINT kFillRows = 1298;        // virtual mode: rows must be filled
constexpr UINT kBlockDropped = 1299;    // a dragged block was dropped

}  // namespace sheet_notice

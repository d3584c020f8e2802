// Drops of a dragged object onto a form window: the `DropInfo` block that travels from the source
// to the window under the cursor as message 1428, completed by the receiving running form (the
// object hit, the row and column inside a list, table or spreadsheet), kept as the task's last
// drop for GetDropInfos, and the drop event 512 on the object hit (or on "Main").
//
// DropInfo, 476 bytes, 16-bit integers: wSize 476, wType 32, SourceWnd, SourceObject (100),
// SourceRow, SourceCol, DestWnd, DestObject (100), DestPtX, DestPtY (client points of DestWnd),
// DestRow, DestCol (from 1, 0 none), SourceItem (256, always empty).
#pragma once

#include "win16.h"

namespace plt::forms {

namespace drop {
constexpr size_t kSize = 476;
constexpr size_t kWSize = 0;
constexpr size_t kType = 2;
constexpr size_t kSourceWindow = 4;
constexpr size_t kSourceObject = 6;
constexpr size_t kNameWidth = 100;
constexpr size_t kSourceRow = 106;
constexpr size_t kSourceColumn = 108;
constexpr size_t kDestWindow = 110;
constexpr size_t kDestObject = 112;
constexpr size_t kDestX = 212;
constexpr size_t kDestY = 214;
constexpr size_t kDestRow = 216;
constexpr size_t kDestColumn = 218;
constexpr WORD kDropType = 32;
}  // namespace drop

constexpr WORD kEventDropped = 512;

// True for a window that holds a form record and is a running form or a design surface.
bool ISFORMWINDOW(HWND window);
// Builds the DropInfo of a drop at the screen point and posts it (1428) to the target window.
void DROPONFORM(HWND sourceForm, LPCSTR sourceName, HWND target, POINT screen);
// Message 1428 of the running form `receiver`: completes the block for that window, keeps it as
// the task's last drop, frees it and raises event 512. 0, with the block freed and no event, for a
// null handle, a block shorter than a DropInfo, or when the last-drop block cannot be made.
WORD RECEIVEDROP(HWND receiver, HGLOBAL handle);
// The row and column inside the object's control under a point in form client coordinates.
void DROPITEMAT(HWND formWindow, int index, POINT point, int* row, int* column);
// Copies the task's last drop (476 bytes) into the buffer; 0 when no drop happened yet.
WORD GETDROPINFO(uint8_t* buffer);

}  // namespace plt::forms

// Export: GETDROPINFO for outside callers.
PLT_API WORD _PLGETDROPINFOS(LPVOID buffer);

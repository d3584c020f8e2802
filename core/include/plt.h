// PLT's exported entries: what programs and other libraries may call of the core library.
//
// Every entry has C linkage and its upper-case name; results are codes as each comment says, and
// nothing is thrown across the boundary. The internal headers of core/ include this one and add
// what only the core itself uses. The dBase, SQL, DDE and designer families of entries are in
// the four headers included at the end; the records of a form in memory that the form entries hand
// out and take are in plt_form_records.h and plt_object_blocks.h.
#pragma once

#include <cstdint>

#include "win16.h"

// The host's dispatch procedure (_SETLPDISPATCHPROC): receives the messages that forms pass on.
typedef LRESULT (*DISPATCHPROC)(HWND, UINT, WPARAM, LPARAM);

extern "C" {

// --- data/sql_connections
// Export. The server type code of the connection or cursor, 0 when it has no window.
PLT_API int16_t _GETSERVERTYPE(int16_t value);

// --- forms/field_checking
PLT_API WORD _PLENABLECHECKING(HWND formWindow, LPCSTR target);
PLT_API WORD _PLDISABLECHECKING(HWND formWindow, LPCSTR target);
PLT_API WORD _PLFIELDVALIDATE(HWND formWindow, LPCSTR target);
PLT_API WORD _PLFIELDEVALUATE(HWND formWindow, LPCSTR target);

// --- forms/input_box
// The input box's subclass procedure: the common procedure with the LINEDIT class procedure.
PLT_API LRESULT NEWLINEPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// --- forms/line_edit
// Registers the class "LINEDIT" once per task: 1 when it is registered (now or earlier), 0 when
// RegisterClass fails.
PLT_API WORD _EDITREGISTRATION(HINSTANCE instance);
PLT_API LRESULT MYEDITWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Deletes the fonts the task's LINEDIT controls share.
PLT_API void _RELEASELINEEDITFONTSTRUCT();

// --- forms/office_commands
PLT_API void _PLEXCELREQUEST(HWND formWindow, LPCSTR object, LPCSTR link);
PLT_API void _PLEXCELPOKE(HWND formWindow, LPCSTR objectOrText, LPCSTR link);
PLT_API void _PLDDEEXECUTE(HWND formWindow, LPCSTR objectOrText, LPCSTR link);
PLT_API void _PLWORDREQUEST(HWND formWindow, LPCSTR object, LPCSTR link);
PLT_API void _PLWORDPOKE(HWND formWindow, LPCSTR objectOrText, LPCSTR link);

// --- forms/running_forms
PLT_API ATOM _TSTCLASSREGISTRATION(HINSTANCE instance);
PLT_API LRESULT TSTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API HWND _TESTWINDOW(HWND window);
PLT_API WORD _CUSTOMTRANSLATEACCELERATOR(MSG* message);
PLT_API WORD _PLSETFOCUS(HWND formWindow, LPCSTR nameOrId);

// --- forms/subclass_proc
// The kinds' subclass procedures (window procedure convention).
PLT_API LRESULT BUTNEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT COMBONEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT COMBOEDNEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT LISTBNEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT OPTLISTNEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT SCROLLNEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT NEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// --- forms/table_transfer
// Exports of the same (TableToScreen, ScreenToTable).
PLT_API int32_t _PLTABLETOSCREEN(HWND formWindow, LPCSTR table, int32_t row);
PLT_API int32_t _PLSCREENTOTABLE(HWND formWindow, LPCSTR table, int32_t row);

// --- forms/table_window
// Registers "PltTable" for the instance once per task (the task's table-class word); its atom,
// 0 when registration failed.
PLT_API ATOM _REGISTERTABLECLASS(HINSTANCE instance);
PLT_API LRESULT TABLEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The editor's window procedure.
PLT_API LRESULT TBEDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- model/add_objects
// Export: the same, as a 16-bit result.
PLT_API int16_t PLADDPLTOBJECT(HGLOBAL* record, LPCSTR name, WORD kind, const BYTE* description);

// --- model/content_files
// Export. The file's length in bytes; the position is left where it was.
PLT_API DWORD __LFILELENGTH(HFILE file);
// Export. A new text block (format 1) holding the file and a NUL, trailing Ctrl+Z and NUL
// characters cut (files of 2 bytes or more); 0 for an empty or missing file.
PLT_API HGLOBAL _READTEXTFILE(LPCSTR fileName);
// Export. MAKELONG(device bitmap, palette) of a BMP file or raw bitmap record; 0 on failure.
PLT_API DWORD _READBITMAPFILE(LPCSTR fileName);
// Export. A new METAFILEPICT block (mapping mode 8, extents 0) of a .WMF file; 0 on failure.
PLT_API HGLOBAL _READMETAFILEFILE(LPCSTR fileName);

// --- model/dib_pictures
// Export. Writes the bitmap as a DIB file at the file's current position; the number of bytes
// written (packed DIB + 14), 0 when nothing was written.
PLT_API DWORD _WRITEDIB(HFILE file, HBITMAP bitmap, HPALETTE palette);

// --- model/far_heap
// Export. A far-heap copy of the NUL-terminated text: the old block (when not null) is resized
// to the text's length + 1, else a new block is made. Null when memory is short (the old block
// is then left as it was). Used for every object name.
PLT_API DWORD _OPTILSTRCPY(DWORD oldAddress, LPCSTR text);

// --- model/data_field_values
// Export. Stores a text into a data field's DataFieldRecord (the object's property block), taking
// over the far-heap text `text` (an address _OPTILSTRCPY answered, or 0; it is freed in every
// case). With `shown` 0 the text is read by the field's value type into its value, and an empty or
// unreadable text stores the type's empty value (none for a text, long 0x7FFFFFFF, the largest
// double, day 0, hour 24); with `shown` not 0 it becomes the text shown instead of the value.
// 1 when the record changed, 0 when not or for a block shorter than 242 bytes.
PLT_API WORD TEXTTOFIELDVALUE(HGLOBAL record, DWORD text, WORD shown);

// --- model/file_commands
// Export. Runs file command `command` on the form window; the result per command (see the codes):
// New 0; Open 1 in the player when a form is to run, else 0; Save and Save As 1 when saved; Exit
// check 0 for Cancel, else 1; Export selection 1 when written; any other command 0.
PLT_API WORD _PROCEEDFILEIO(HWND formWindow, WORD command);

// --- model/form_file_reader
// Export. A new FormRecord read from the form named in `fileName` (buffer of at least 128 bytes):
// the runtime pack first, then the disk (the buffer then receives the full path, ANSI). With
// `keepSelection` 0 the saved selection becomes 0 and a trailing group selection is dropped.
// Returns 0 when the file is missing, or after the host's string 548 in a message box when it is
// of a newer version or corrupt; an empty record when memory for the record is short. The caller
// frees the record with PLRELEASEPLTSTRUCT.
PLT_API HGLOBAL PLREADPLT(LPSTR fileName, WORD keepSelection);

// --- model/form_file_writer
// Export. Writes the form to the file named in `fileName` (buffer of at least 128 bytes, which
// receives the full path in ANSI). 1 when the file was created and written; 0 when it could not
// be created or the handle is 0. Failed writes inside the open file are not reported.
PLT_API WORD PLSAVEPLT(HGLOBAL record, LPSTR fileName);
// Export. PLSAVEPLT of the window's form; 0 when the window has no form.
PLT_API WORD PLSAVEPLTFILE(HWND formWindow, LPSTR fileName);

// --- model/form_record
// Export. A new empty FormRecord (header and 20 slots, version 7), or 0 when memory is short.
PLT_API HGLOBAL PLINITPLTSTRUCT();
// Export. Frees the record and everything it owns; a 0 handle is ignored.
PLT_API void PLRELEASEPLTSTRUCT(HGLOBAL record);
// Export. Index of the object named `nameOrId` (compared without regard to case) or, when the
// pointer carries an object id, of the object with that id; -1 when none. The two
// out words (may be null) receive 0 first and, on success, the object's kind and data format.
// An id travels either as the pointer value itself (any value from 1 to 0xFFFF, the far pointer
// with segment 0 of outside callers) or tagged by plt::objectIdPointer(id). A null pointer finds
// nothing.
PLT_API int16_t _FINDOBJECT(HWND formWindow, LPCSTR nameOrId, LPWORD kind, LPWORD dataFormat);
// Export. Index in the record's table of the object whose id is `id`, -1 when none (also for a 0
// or dead handle). PLADDPLTOBJECT answers the id; this finds the slot it went to.
PLT_API int16_t OBJECTINDEXFROMID(HGLOBAL record, WORD id);
// Export. Moves the object at `index` ahead of every windowed object and data field just before
// it; returns its new index (the given one when it cannot move or the index is out of range).
PLT_API int16_t _BRINGTOTOP1(HGLOBAL record, int16_t index);

// --- forms/form_print
// Export. Prints the form record at its size on the screen on WIN.INI's default printer, with the
// modeless cancel box "PrintDlgBox" of `hostInstance` owned by `owner` (disabled meanwhile); the
// document is "PRINT " and the title. 0 when printed; 1 without a printer, when the printer
// refused the job or a band, or when the user cancelled.
PLT_API WORD PRINTFORM(HINSTANCE hostInstance, HWND owner, HGLOBAL record, LPCSTR title);
// Export. PrintObject: draws the object (name or id) into the job PrintStart opened, at its
// current position, which then moves to the object's top-right corner; 1 when drawn, 0 without a
// job, for a missing object or a kind that draws nothing (group, menu item, panel).
PLT_API WORD _PLPRINTOBJECT(HWND formWindow, LPCSTR object);

// --- forms/charts
// Export. Closes the chart server GSWDLL when a chart loaded it (AGClose, GSCloseServer, the
// library freed); the player calls it when its main window is destroyed. Always 1.
PLT_API WORD _CLOSEGSW();

// --- model/host_interface
// Texts: the field is zero-filled, then the text copied, cut to the field's width less one.
PLT_API LPSTR _SETCMDLINE(LPCSTR text);   // 128-byte field; returns the stored text
PLT_API LPSTR _SETAPPNAME(LPCSTR text);   // 15-byte field: WIN.INI section of the settings
PLT_API LPSTR _SETAPPTITLE(LPCSTR text);  // 25-byte field
PLT_API LPSTR _SETINFILE(LPCSTR text);    // 80-byte field: the file the next Open or run uses
PLT_API LPSTR _GETPLTCMDLINE();           // the stored command line inside the caller's state

PLT_API HINSTANCE _SETINSTANCE(HINSTANCE instance);
PLT_API WORD _SETVERSION(WORD majorVersion);
PLT_API WORD _SETVIEWFORMAT(WORD clipboardFormat);
PLT_API WORD _SETTESTMODE(WORD runMode);
PLT_API WORD _GETTESTMODE();
PLT_API HWND _SETHMAIN(HWND window);
PLT_API HWND _SETMDICURRENT(HWND window);
PLT_API HWND _GETMDICURRENT();
PLT_API HWND _SETSTATUS(HWND window);
PLT_API HWND _GETSTATUS();
PLT_API WORD _GETPLTORDERING();
PLT_API WORD _GETMULTIINSTANCE();
PLT_API WORD _SETCLASSINITIATED(WORD flag);
PLT_API WORD _GETCLASSINITIATED();
PLT_API WORD _SETTABLECLASSCREATED(WORD flag);
PLT_API WORD _GETTABLECLASSCREATED();
PLT_API WORD _SETTSTCLASSREGISTERED(WORD flag);
PLT_API WORD _GETTSTCLASSREGISTERED();
PLT_API WORD _SETISEDITLINEREG(WORD flag);
PLT_API WORD _GETISEDITLINEREG();
PLT_API WORD _SETDEBUGMODE(WORD flag);
PLT_API WORD _GETDEBUGMODE();
PLT_API HWND _SETHPLTCOMP(HWND window);
PLT_API HGLOBAL _SETHPLXFILENAME(HGLOBAL block);
PLT_API HWND _GETHCURTESTWND();
PLT_API WORD _SETEXECSCRIPT(WORD flag);
PLT_API WORD _GETEXECSCRIPT();
PLT_API HWND _GETTSTWIN();
PLT_API HGLOBAL _SETHDEBUG(HGLOBAL block);
PLT_API WORD _SETTRACETYPE(WORD type);
PLT_API WORD _SETEDITMODE(WORD flag);
PLT_API DISPATCHPROC _SETLPDISPATCHPROC(DISPATCHPROC procedure);
// SQL connection windows, index = connection number - 1 (0 to 8). An index outside the table
// stores nothing and reads 0.
PLT_API HWND _SETHSQLWIN(WORD index, HWND window);
PLT_API HWND _GETHSQLWIN(WORD index);
// Name of action command 2001 + i; i = 68 gives "$EOT$", the end of the table. An index outside
// 0..68 also gives "$EOT$", so a caller walking the table always stops.
PLT_API LPCSTR _GETCOMMANDES(WORD index);
// Start-up, once per task when the host's main window is created: screen metrics, settings,
// international formats, NVCTL and the custom control libraries. Returns NVCTL's load error (below
// 32) when that library cannot be loaded, else the result of loading the custom control libraries.
PLT_API WORD _INITSYS(HWND hostWindow);
// Fills an IntlRecord (24-byte image, model/intl_records.h) from WIN.INI [intl] and sets the
// task's field separator to ";".
PLT_API void _INTERNATIONAL(LPBYTE record);
// Releases what the task holds of shared resources: font and brush caches, PLTDLL's libraries,
// the custom control libraries, NVCTL. A second call finds nothing to release.
PLT_API void _RELEASEALLRESOURCES();

// --- model/intl_format
// Reads the seven strings of `IntlInfo`; a missing or empty key keeps its default.
PLT_API void _GETINTLINFO();
// The text as the C library's atof reads it (at most 79 characters; "." is the decimal point). 1.
PLT_API WORD _STRINGTODOUBLE(LPCSTR text, double* out);
// Fixed-point text with n decimals, "." as the point, no grouping; with n of 15 or more trailing
// zeros (then a trailing point) are removed, with n of 0 the point. 1.
PLT_API WORD _DOUBLETOSTRING(double value, LPSTR out, WORD decimals);
// A 32-bit value (style 0 number, layouts 0-11; 1 currency, 0-15; 2 percent, 0-3). A style or
// layout outside the tables leaves out untouched.
PLT_API void _DFINTTOSTRING(LONG value, WORD style, WORD layout, LPSTR out, WORD decimals);
// The same styles and layouts for doubles.
PLT_API void _DFFLOATTOSTRING(double value, WORD style, WORD layout, LPSTR out, WORD decimals);
// A date (day in the low word of dayMonth, month in the high word) in style 0-7, the separator
// text between the fields; another style leaves out untouched.
PLT_API void _DATETOSTRING(DWORD dayMonth, WORD year, LPSTR out, LPCSTR separator, WORD style);
// A time in style 0-3 (12- or 24-hour, with or without seconds); another style leaves out untouched.
PLT_API void _TIMETOSTRING(WORD hour, WORD minute, WORD second, LPSTR out, LPCSTR separator, WORD style);
// Reads a date text into a DMY (three int16_t) by the order code of a DateFormat (7-byte record,
// toolbox/base/date_records.h). 1 when three fields were read, 0 when the text ended early.
PLT_API WORD _MYDATESTRINGTODMY(LPCSTR text, int16_t* dmy, const BYTE* dateFormat);
// Writes a DMY by a DateFormat; an order code outside 100-103 gives an empty text. 1.
PLT_API WORD _MYDATEDMYTOSTRING(const int16_t* dmy, LPSTR out, const BYTE* dateFormat);
// Seven words: hour, minute, second, day of the week (0 Sunday), month, day, four-digit year.
PLT_API void _GETDATETIME(LPWORD record);

// --- model/object_data
// Export. SETOBJECTDATA with palette 0.
PLT_API void _SETDATA(HWND formWindow, int16_t index, HANDLE data, WORD format, WORD postEvent);

// --- model/property_blocks
// Export. Builds the kind's property block for the object at `index` and stores its handle in the
// object's slot (a failed allocation leaves it 0). Returns 0 for 55, 56, 550, 551, 555, 556, 557,
// 570 and 599; for 560 the builder's result (1 built, 0 not); for any other kind the kind itself
// (no block). A negative index does nothing (result as for the kind).
PLT_API WORD _CREATECONTROLSTRUCT(HGLOBAL record, WORD kind, int16_t index);

// --- model/runtime_pack
// Export. Opens the runtime pack named in `fileName` and makes its directory the task's pack
// (the previous pack's directory is freed). Returns the directory's handle, 0 in edit mode, when
// the file is missing or is no pack (the task then keeps no pack). On success `fileName` (at
// least 13 bytes) receives the first entry's name, converted from OEM to ANSI.
PLT_API HGLOBAL _INITPLR(LPSTR fileName);
// Export. Frees the task's pack directory; later lookups go to the disk.
PLT_API void _RELEASEPLR();
// Export. A shareable block holding the whole file (pack first, then disk) followed by a NUL; its
// length goes to `size`. 0 when the file is empty or found nowhere. The caller frees the block.
PLT_API HGLOBAL READBLOBFILE(DWORD* size, LPCSTR fileName);

// --- model/table_cells
// Export. Any mode other than 3 and 10 first empties the object (mode 2 frees its text and index,
// the others forget them) and resets the first visible row and column to 1, the current cell to
// (0, 0) and the row count to 0; mode 1 then takes the text, indexes it and sets the row count to
// its line count (at most 32000: the rows a table shows).
PLT_API void _SETTABLECONTAINS(HGLOBAL record, int16_t index, HGLOBAL text, WORD mode);

// --- model/task_state
// Export: frees the caller's state and removes its entry (the last entry moves into its slot); a
// caller without a state changes nothing. The next call of that task starts a fresh state.
PLT_API void UNREGISTERTASK();

// --- script/string_builtins
// Removes leading and trailing blanks of `text` into `result` (256 bytes); returns the last
// character of the result as a signed byte, 0 when the result is empty.
PLT_API int16_t _PLTRIM(LPCSTR text, LPSTR result);

// --- script/debugger_link
// The deferred event queue of debug mode (200 events): made by the player started with "/D" (1
// when it exists), freed when the debugger turns debug mode off.
PLT_API WORD _INITPOPUPQUEUE();
PLT_API void _FREEPOPUPQUEUE();

}  // extern "C"

namespace plt {

// An object id travels where a name is expected as a tagged value: all bits above the low 16 set,
// which no address of this process has (user space never reaches the top of the address space),
// so an id can never be taken for a name and a name never for an id. A pointer value from 1 to
// 0xFFFF is an id too (outside callers pass ids so); a null pointer is no id.
constexpr uintptr_t kObjectIdTag = ~uintptr_t{0xFFFF};
inline LPCSTR objectIdPointer(WORD id) { return reinterpret_cast<LPCSTR>(kObjectIdTag | id); }

// Messages a debugger host posts to the traced running form: go on after a trace step, and after
// a release.
constexpr UINT kMsgDebugRelease1 = 1175;
constexpr UINT kMsgDebugRelease2 = 1176;

// The debugger link as the debugger window sees it: the WM_COMMAND ids the interpreter sends or
// posts to it, the trace types, the break-flag block (4 bytes per instruction of block C: u8 stop
// flags, u8 unused, u16 the number the debugger gets back), and the messages the debugger posts
// to the player's main window (a trace type in the high word; a release after a wait).
namespace debug {
constexpr WORD kAnnounce = 253;
constexpr WORD kStored = 254;
constexpr WORD kStopped = 252;
constexpr WORD kWaiting = 262;
constexpr WORD kModalReturned = 261;
constexpr WORD kAnnounceAgain = 260;
constexpr WORD kRunEnded = 258;
constexpr WORD kTraceStep = 356;
constexpr WORD kTraceBreak = 357;
constexpr size_t kBreakEntrySize = 4;
constexpr BYTE kStopOnBreak = 1;  // stops with trace type 357
constexpr BYTE kStopOnStep = 2;   // stops with trace type 356
constexpr UINT kMsgPlayerTrace = 1174;
constexpr UINT kMsgPlayerRelease = 1177;
}  // namespace debug

}  // namespace plt

#include "plt_dbase.h"
#include "plt_dde.h"
#include "plt_sql.h"
#include "plt_designer.h"

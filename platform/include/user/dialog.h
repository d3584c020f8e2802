// USER: the dialog manager (dialogs from RT_DIALOG templates in dialog units, modal and modeless,
// keyboard navigation), dialog item helpers and the message box.
//
// Dialogs are windows of the class "#32770" (or of the template's class), with DLGWINDOWEXTRA extra
// bytes: DWL_MSGRESULT (LONG at 0) carries the result of a message the dialog procedure handled,
// DWL_USER (LONG at 8) is free for the program. Controls are created in template order and keep it
// (GetWindow(GW_CHILD) is the first item). When the template sets DS_SETFONT, the font (bold, as in
// Windows 3.1) goes to every control with WM_SETFONT and gives the dialog units; otherwise the system
// font does.
//
// Modal loops end when EndDialog is called. In the headless display a modal dialog whose queue is
// idle sends WM_ENTERIDLE (MSGF_DIALOGBOX, dialog) to its owner, and when even then nothing is left
// to do it ends with IDCANCEL, so that a test never hangs. PltTestAnswerMessageBox(caption, id)
// answers the next dialog or message box of that caption: a dialog gets WM_COMMAND(id) after
// WM_INITDIALOG, as if that button were pressed; when its procedure ignores the command (answers
// FALSE) the dialog ends with id, when it takes the command without ending (a check failed) the
// dialog goes on.
#pragma once

#include "messages.h"

typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

#define DLGWINDOWEXTRA 30
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8

#define DM_GETDEFID (WM_USER + 0)  // answers MAKELONG(id, DC_HASDEFID), 0 for none
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Modal dialogs answer the EndDialog result, -1 when the dialog could not be created.
PLT_API int DialogBox(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc);
PLT_API int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
// templ is a global block holding an RT_DIALOG template (DialogBoxIndirect) or a pointer to one
// (DialogBoxIndirectParam, CreateDialogIndirect*), with size bytes readable where a size is given.
PLT_API int DialogBoxIndirect(HINSTANCE hInstance, HGLOBAL templ, HWND owner, DLGPROC proc);
PLT_API int DialogBoxIndirectParam(HINSTANCE hInstance, HGLOBAL templ, HWND owner, DLGPROC proc, LPARAM param);
// Modeless: the dialog window, or 0. It is shown when the template has WS_VISIBLE.
PLT_API HWND CreateDialog(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc);
PLT_API HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
PLT_API HWND CreateDialogIndirect(HINSTANCE hInstance, const void* templ, HWND owner, DLGPROC proc);
PLT_API HWND CreateDialogIndirectParam(HINSTANCE hInstance, const void* templ, HWND owner, DLGPROC proc, LPARAM param);
// The same from a template of known size (every length checked against it): 0 when malformed.
PLT_API HWND PltCreateDialogFromBytes(HINSTANCE hInstance, const void* templ, DWORD size, HWND owner, DLGPROC proc,
                                      LPARAM param);
// Ends a modal dialog after the current message (the dialog is destroyed by the loop); a modeless
// dialog is only hidden (the program destroys it). Does nothing for a window that is not a dialog.
PLT_API void EndDialog(HWND dialog, int result);
PLT_API LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Keyboard navigation for a dialog: Tab / Shift+Tab over WS_TABSTOP controls, arrows inside WS_GROUP
// groups, Enter to the default push button (DM_GETDEFID, else IDOK), Escape to IDCANCEL, Alt+letter
// and plain letters (when the control does not want characters) to the control of that mnemonic;
// controls say what they want with WM_GETDLGCODE. TRUE when the message was for the dialog (it has
// then been handled or dispatched).
PLT_API BOOL IsDialogMessage(HWND dialog, LPMSG msg);

PLT_API HWND GetDlgItem(HWND dialog, int id);
PLT_API int GetDlgCtrlID(HWND hwnd);
PLT_API void SetDlgItemText(HWND dialog, int id, LPCSTR text);
PLT_API int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
PLT_API void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// *translated FALSE when the text is not a number in range (16 bits); answers 0 then.
PLT_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
PLT_API void CheckDlgButton(HWND dialog, int id, UINT check);
PLT_API UINT IsDlgButtonChecked(HWND dialog, int id);
PLT_API void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
PLT_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
PLT_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
PLT_API void MapDialogRect(HWND dialog, LPRECT rect);
PLT_API DWORD GetDialogBaseUnits();  // MAKELONG(x, y) of the system font

// Fills the list box (or combo box) idList with LB_DIR of the file part of path (a DOS pattern,
// "*.*" when empty) after making its drive and directory the current ones, sets the static idStatic
// (if not 0) to the current directory, and leaves the file part in path (at least 13 bytes).
// FALSE when the directory does not exist. DlgDirSelect copies the selected item: a directory
// "[name]" as "name" and a drive "[-x-]" as "x:" (answering TRUE), a file as its name (FALSE).
PLT_API int DlgDirList(HWND dialog, LPSTR path, int idList, int idStatic, UINT attributes);
PLT_API BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int idList);
PLT_API int DlgDirListComboBox(HWND dialog, LPSTR path, int idCombo, int idStatic, UINT attributes);
PLT_API BOOL DlgDirSelectComboBox(HWND dialog, LPSTR buffer, int idCombo);

// Message boxes (MB_OK .. MB_ICONASTERISK are in input.h).
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0
#define MB_DEFMASK 0x0F00

// A modal box with the text, the caption ("Error" when null) and the buttons of type; answers the
// ID of the button chosen, 0 when it could not be shown. Escape answers IDCANCEL where there is a
// Cancel button, IDOK in a box with only OK, and does nothing otherwise. Its icon is an SS_ICON
// static with id 0xFFFF, its text a static with id 0xFFFE.
PLT_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);


// WinHelp: there is no help engine; the call does nothing and answers TRUE.
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101
#define HELP_MULTIKEY 0x0201
PLT_API BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

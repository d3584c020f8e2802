// The common dialogs: opening and saving files, choosing a colour, a font and a printer. They are
// the layer's own dialogs, built with the dialog manager from built-in templates (or the caller's,
// with the ENABLETEMPLATE flags), with the control ids (user/dlgs.h), structures and flags of
// Windows 3.1 so that hooks and custom templates work. A hook (ENABLEHOOK) sees every message
// first, WM_INITDIALOG with lParam pointing at the caller's structure; a TRUE answer replaces the
// dialog's own handling.
//
// Each answers TRUE for OK and FALSE for Cancel or an error (CommDlgExtendedError tells which).
// A hook of the open and save dialogs ends its dialog by posting it WM_COMMAND IDABORT with the
// answer in the low word of lParam (IDOK: as OK, the file buffer as the hook left it).
// The dialogs' captions are "Open", "Save As", "Color", "Font", "Print" and "Print Setup" unless
// the caller gives a title, so the test API answers them by caption (PltTestAnswerMessageBox).
#pragma once

#include "wintypes.h"
#include "gdi/types.h"

typedef UINT (*COMMDLGHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// ---- open and save ----
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000

// lpstrFilter: pairs of NUL-terminated texts (description, pattern), ended by an empty text;
// nFilterIndex counts the pairs from 1. lpstrFile holds the initial name and receives the full
// DOS path (with OFN_ALLOWMULTISELECT and several files: the directory, then the names, separated
// by blanks); nFileOffset and nFileExtension index into it.
struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  UINT nFileOffset;
  UINT nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  COMMDLGHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef OPENFILENAME* LPOPENFILENAME;

PLT_API BOOL GetOpenFileName(LPOPENFILENAME ofn);
PLT_API BOOL GetSaveFileName(LPOPENFILENAME ofn);
// The name part of a path into title (size bytes): 0, or the size needed when it does not fit,
// -1 for an invalid name.
PLT_API int GetFileTitle(LPCSTR file, LPSTR title, UINT size);

// ---- colour ----
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040

// lpCustColors points to 16 COLORREF values, read and written back.
struct CHOOSECOLOR {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;
  DWORD Flags;
  LPARAM lCustData;
  COMMDLGHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef CHOOSECOLOR* LPCHOOSECOLOR;
PLT_API BOOL ChooseColor(LPCHOOSECOLOR cc);

// ---- font ----
#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004
#define CF_ENABLEHOOK 0x00000008
#define CF_ENABLETEMPLATE 0x00000010
#define CF_ENABLETEMPLATEHANDLE 0x00000020
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_USESTYLE 0x00000080
#define CF_EFFECTS 0x00000100
#define CF_APPLY 0x00000200
#define CF_ANSIONLY 0x00000400
#define CF_NOVECTORFONTS 0x00000800
#define CF_NOSIMULATIONS 0x00001000
#define CF_LIMITSIZE 0x00002000
#define CF_FIXEDPITCHONLY 0x00004000
#define CF_WYSIWYG 0x00008000
#define CF_FORCEFONTEXIST 0x00010000
#define CF_SCALABLEONLY 0x00020000
#define CF_TTONLY 0x00040000
#define CF_NOFACESEL 0x00080000
#define CF_NOSTYLESEL 0x00100000
#define CF_NOSIZESEL 0x00200000

#define SIMULATED_FONTTYPE 0x8000
#define PRINTER_FONTTYPE 0x4000
#define SCREEN_FONTTYPE 0x2000
#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400

// iPointSize is in tenths of a point; lfHeight of the LOGFONT follows hDC's vertical resolution
// (the screen's 96 dpi when hDC is 0).
struct CHOOSEFONT {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LOGFONT* lpLogFont;
  int16_t iPointSize;
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  COMMDLGHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  UINT nFontType;
  int16_t nSizeMin;
  int16_t nSizeMax;
};
typedef CHOOSEFONT* LPCHOOSEFONT;
PLT_API BOOL ChooseFont(LPCHOOSEFONT cf);

// ---- printing ----
#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_ENABLEPRINTTEMPLATE 0x00004000
#define PD_ENABLESETUPTEMPLATE 0x00008000
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000

// hDevNames is a global block: four words (offsets of the driver, device and output names from
// the block's start, then DN_DEFAULTPRN when it is the default printer) and the three NUL-terminated
// names. The printer is the WIN.INI [windows] device= entry ("name,driver,port"; without one the
// layer's "PDF Printer,PDF,FILE:"). hDevMode is
// not filled (0): the printer's settings are reached through its driver (gdi/devmode.h).
struct PRINTDLG {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  UINT nFromPage;
  UINT nToPage;
  UINT nMinPage;
  UINT nMaxPage;
  UINT nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  COMMDLGHOOKPROC lpfnPrintHook;
  COMMDLGHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};
typedef PRINTDLG* LPPRINTDLG;
#define DN_DEFAULTPRN 0x0001
PLT_API BOOL PrintDlg(LPPRINTDLG pd);

// ---- errors (CommDlgExtendedError) ----
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define PDERR_SETUPFAILURE 0x1001
#define PDERR_PARSEFAILURE 0x1002
#define PDERR_RETDEFFAILURE 0x1003
#define PDERR_LOADDRVFAILURE 0x1004
#define PDERR_GETDEVMODEFAIL 0x1005
#define PDERR_INITFAILURE 0x1006
#define PDERR_NODEVICES 0x1007
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_DNDMMISMATCH 0x1009
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B
#define CFERR_NOFONTS 0x2001
#define CFERR_MAXLESSTHANMIN 0x2002
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
PLT_API DWORD CommDlgExtendedError();  // 0 after success or Cancel

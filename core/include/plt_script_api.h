// The exported script API: what a script does to its form, offered by name to C libraries that a
// script declares and calls (and used inside the core library too). Each entry selects the
// calling task's state and calls the built-in's worker, or the form command executor with the
// command's code and texts.
//
// Conventions: the first argument is the running form window whose objects are meant (some
// entries have none). An object is named by a pointer to its name, or by its id passed as
// PLOBJECTID(id). Numbers are 16-bit unless the type says LONG. A text result is written into the
// caller's buffer, which holds 256 bytes for every entry here. Texts handed on to a command are cut
// to 255 characters. Results are those of the script built-ins of the same names.
#pragma once

#include <cstdint>

#include "plt.h"
#include "wintypes.h"

// An object id where an object name is expected (plt::objectIdPointer, plt.h). A C caller may pass
// the id itself as the pointer value instead: (LPCSTR)(uintptr_t)id.
#define PLOBJECTID(id) (plt::objectIdPointer(static_cast<WORD>(id)))

// Form commands: (form window, first text, second text) as the script writes them.
PLT_API WORD _PLSETCHECK(HWND formWindow, LPCSTR object, LPCSTR state);
PLT_API WORD _PLDISPLAY(HWND formWindow, LPCSTR object, LPCSTR text);
PLT_API WORD _PLPOPIN(HWND formWindow, LPCSTR object, LPCSTR formFile);
PLT_API WORD _PLMESSAGE(HWND formWindow, LPCSTR title, LPCSTR message);
PLT_API WORD _PLRUN(HWND formWindow, LPCSTR program, LPCSTR parameters);
PLT_API WORD _PLFILELIST(HWND formWindow, LPCSTR object, LPCSTR pattern);
PLT_API WORD _PLDIRLIST(HWND formWindow, LPCSTR object, LPCSTR pattern);
PLT_API WORD _PLSAVE(HWND formWindow, LPCSTR object, LPCSTR file);
PLT_API WORD _PLLOAD(HWND formWindow, LPCSTR object, LPCSTR file);
PLT_API WORD _PLZOOMEFFECT(HWND formWindow, LPCSTR from, LPCSTR to);
PLT_API WORD _PLOBJECTLIST(HWND formWindow, LPCSTR object, LPCSTR kinds);
PLT_API WORD _PLHIDE(HWND formWindow, LPCSTR object);
PLT_API WORD _PLSHOW(HWND formWindow, LPCSTR object);
PLT_API WORD _PLUNCHECK(HWND formWindow, LPCSTR object);
PLT_API WORD _PLCLICK(HWND formWindow, LPCSTR object);
PLT_API WORD _PLSENDCLICK(HWND formWindow, LPCSTR object);
PLT_API WORD _PLCLEAR(HWND formWindow, LPCSTR object);
PLT_API WORD _PLCHAIN(HWND formWindow, LPCSTR formFile);
PLT_API WORD _PLDBACCESS(HWND formWindow, LPCSTR file);
PLT_API WORD _PLDBOPEN(HWND formWindow, LPCSTR file);
PLT_API WORD _PLSETTITLE(HWND formWindow, LPCSTR title);
PLT_API WORD _PLCLOSE(HWND formWindow);
PLT_API WORD _PLPRINT(HWND formWindow);
PLT_API WORD _PLDBCLOSE(HWND formWindow);
PLT_API WORD _PLDBFIRST(HWND formWindow);
PLT_API WORD _PLDBLAST(HWND formWindow);
PLT_API WORD _PLDBPRIOR(HWND formWindow);
PLT_API WORD _PLDBNEXT(HWND formWindow);
PLT_API WORD _PLDBWRITE(HWND formWindow);
PLT_API WORD _PLDBAPPEND(HWND formWindow);
PLT_API WORD _PLDBCUR(HWND formWindow);
PLT_API WORD _PLWINENABLE(HWND formWindow);
PLT_API WORD _PLWINDISABLE(HWND formWindow);
PLT_API WORD _PLWINSHOW(HWND formWindow);
PLT_API WORD _PLWINHIDE(HWND formWindow);
PLT_API WORD _PLBEEP(HWND formWindow, int16_t tone);
PLT_API WORD _PLDELAY(HWND formWindow, LONG milliseconds);
PLT_API WORD _PLPOPUP(HWND formWindow, WORD objectId, LPCSTR formFile);
PLT_API WORD _PLMODALPOPUP(HWND formWindow, WORD objectId, LPCSTR formFile);
PLT_API WORD _PLWINCLOSE(HWND formWindow);
PLT_API WORD _PLMDICASCADE(HWND formWindow);
PLT_API WORD _PLMDITILE(HWND formWindow);
PLT_API WORD _PLMDIARRANGE(HWND formWindow);

// Object texts, lines, columns, positions and selections.
PLT_API int16_t _PLGETTEXT(HWND formWindow, LPCSTR object, LPSTR buffer, int16_t row, int16_t column);
PLT_API int16_t _PLGETCURTEXT(HWND formWindow, LPCSTR object, LPSTR buffer);
PLT_API int16_t _PLSETTEXT(HWND formWindow, LPCSTR object, LPCSTR text, int16_t row, int16_t column);
PLT_API int16_t _PLSETCURTEXT(HWND formWindow, LPCSTR object, LPCSTR text);
PLT_API int16_t _PLGETCURROW(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLGETCURCOL(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLGETNBROW(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLGETNBCOL(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLSETCURPOS(HWND formWindow, LPCSTR object, int16_t row, int16_t column);
PLT_API int16_t _PLADDLINE(HWND formWindow, LPCSTR object, LPCSTR text);
PLT_API int16_t _PLINSERTLINE(HWND formWindow, LPCSTR object, LPCSTR text, int16_t line);
PLT_API int16_t _PLDELETELINE(HWND formWindow, LPCSTR object, int16_t line);
PLT_API int16_t _PLSETCOLWIDTH(HWND formWindow, LPCSTR object, int16_t column, int16_t width);
PLT_API int16_t _PLGETCOLWIDTH(HWND formWindow, LPCSTR object, int16_t column);
PLT_API int16_t _PLSETROWHEIGHT(HWND formWindow, LPCSTR object, int16_t row, int16_t height);
PLT_API int16_t _PLGETROWHEIGHT(HWND formWindow, LPCSTR object, int16_t row);
PLT_API int16_t _PLSCANROW(HWND formWindow, LPCSTR object, LPCSTR text, int16_t row, int16_t startColumn);
PLT_API int16_t _PLSCANCOL(HWND formWindow, LPCSTR object, LPCSTR text, int16_t column, int16_t startRow);
PLT_API int16_t _PLADDCOL(HWND formWindow, LPCSTR object, LPCSTR title);
PLT_API int16_t _PLINSERTCOL(HWND formWindow, LPCSTR object, LPCSTR title, int16_t column);
PLT_API int16_t _PLDELETECOL(HWND formWindow, LPCSTR object, int16_t column);
PLT_API int16_t _PLEDITSETSEL(HWND formWindow, LPCSTR object, int16_t line, int16_t column, int16_t length);
PLT_API int16_t _PLEDITREPLACESEL(HWND formWindow, LPCSTR object, LPCSTR text);
PLT_API int16_t _PLLISTSELECT(HWND formWindow, LPCSTR object, LONG item);
PLT_API int16_t _PLLISTDESELECT(HWND formWindow, LPCSTR object, LONG item);
PLT_API int16_t _PLLISTITEMSELECTED(HWND formWindow, LPCSTR object, LONG item);
PLT_API int16_t _PLLISTSELECTCOUNT(HWND formWindow, LPCSTR object);

// Object state, appearance and windows.
PLT_API int16_t _PLBUTTONCHECK(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLISHIDDEN(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLSETTXTALIGN(HWND formWindow, LPCSTR object, int16_t alignment);
PLT_API LONG _PLSETBKCOLOR(HWND formWindow, LPCSTR object, LONG color);
PLT_API LONG _PLSETTXTCOLOR(HWND formWindow, LPCSTR object, LONG color);
PLT_API LONG _PLOBJSETPOS(HWND formWindow, LPCSTR object, int16_t x, int16_t y);
PLT_API LONG _PLOBJSETSIZE(HWND formWindow, LPCSTR object, int16_t width, int16_t height);
PLT_API LONG _PLOBJGETPOS(HWND formWindow, LPCSTR object);
PLT_API LONG _PLOBJGETSIZE(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLSETSEPARATOR(LPCSTR separator, LPSTR buffer);
PLT_API int16_t _PLQUOTESTR(LPCSTR text, LPCSTR quote, LPSTR buffer);
PLT_API int16_t _PLHASFOCUS(HWND formWindow, LPSTR buffer);
PLT_API int16_t _PLENABLEINPUT(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLDISABLEINPUT(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLCLIPCOPY(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLCLIPPASTE(HWND formWindow, LPCSTR object);
PLT_API HWND _PLWINGETHANDLE(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLACTIVATEOBJECT(HWND formWindow, LPCSTR object, int16_t event, int16_t deferred);

// Objects, forms and form windows.
PLT_API int16_t _PLOBJCREATE(HWND formWindow, LPCSTR name, WORD kind, const BYTE* description);
PLT_API int16_t _PLOBJDELETE(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLOBJDUPLICATE(HWND sourceWindow, LPCSTR object, HWND targetWindow, LPCSTR name, int16_t x, int16_t y);
PLT_API int16_t _PLOBJCOPYDATA(HWND formWindow, LPCSTR source, LPCSTR target);
PLT_API int16_t _PLOBJCOPYDATAW(HWND sourceWindow, LPCSTR source, HWND targetWindow, LPCSTR target);
PLT_API int16_t _PLOBJSETDATATEXT(HWND formWindow, LPCSTR object, const void* bytes, LONG size);
PLT_API LONG _PLOBJGETDATATEXT(HWND formWindow, LPCSTR object, LPSTR buffer);
PLT_API LONG _PLOBJGETDATATEXTLEN(HWND formWindow, LPCSTR object);
PLT_API int16_t _PLGETPAINTINFOS(HWND formWindow, void* buffer);
PLT_API HWND _PLWINPOPUP(HWND formWindow, WORD objectId, LPCSTR formFile);
PLT_API HWND _PLWINPOPIN(HWND formWindow, LPCSTR object, LPCSTR formFile);
PLT_API int16_t _PLWINZOOM(int16_t mode);
PLT_API int16_t _PLCANCELCLOSE(HWND formWindow);
PLT_API HWND _PLMDIGETACTIVE(HWND formWindow);
PLT_API LONG _PLMDIACTIVATE(HWND formWindow, HWND child);
PLT_API int16_t _PLMDICLOSE(HWND formWindow);
PLT_API int16_t _PLMDICLOSEALL(HWND formWindow);
PLT_API int16_t _PLMDISHOW(HWND formWindow, HWND child, LONG option);
PLT_API LONG _PLMDISETBARSSIZE(HWND formWindow, int16_t top, int16_t bottom);
PLT_API HGLOBAL _PLGETTABLELONGCELL(HWND formWindow, LPCSTR table, int16_t row, int16_t column);
PLT_API int16_t _PLGETKEYSTATE(int16_t virtualKey);
PLT_API int16_t _PLLOADPLXLIBRARY(LPCSTR file);
PLT_API int16_t _PLFREEPLXLIBRARY(LPCSTR file);

// Object and form properties by number (the form itself for a null or empty name that finds no
// object), scroll ranges, spreadsheet blocks, messages, user-message texts and form icons.
PLT_API LONG PLOBJGETPROP(HWND formWindow, LPCSTR object, LONG number);
PLT_API LONG PLOBJSETPROP(HWND formWindow, LPCSTR object, LONG number, LONG value);
PLT_API LONG PLOBJGETPROPSTRING(HWND formWindow, LPCSTR object, LONG number, LPSTR buffer);
PLT_API LONG PLOBJSETPROPSTRING(HWND formWindow, LPCSTR object, LONG number, LPCSTR text);
PLT_API LONG PLSCROLLSETRANGE(HWND formWindow, LPCSTR object, int16_t minimum, int16_t maximum);
PLT_API LONG PLSCROLLGETRANGE(HWND formWindow, LPCSTR object);
PLT_API LONG PLXTABLESELECTBLOCK(HWND formWindow, LPCSTR object, int16_t upperRow, int16_t upperColumn,
                                 int16_t lowerRow, int16_t lowerColumn);
PLT_API LONG PLXTABLEGETSELECTUPPER(HWND formWindow, LPCSTR object);
PLT_API LONG PLXTABLEGETSELECTLOWER(HWND formWindow, LPCSTR object);
PLT_API LONG PLSENDMSG(HWND window, WORD message, WORD wParam, LONG lParam);
PLT_API LONG PLPOSTMSG(HWND window, WORD message, WORD wParam, LONG lParam);
PLT_API LONG PLOBJSENDMSG(HWND formWindow, LPCSTR object, WORD message, WORD wParam, LONG lParam);
PLT_API int16_t PLUSERMESSAGEDECODE(LPCSTR text, void* record);
// A chart of `range` ("B2:C9") of the table or spreadsheet `source`, of `chartType` (low byte the
// kind; 256 not stacked, 512 horizontal, 1024 stacked percentile), labelled from column
// `labelColumn` ("%": percentages of a pie) with its legends from row `legendRow` ("0" the column
// titles), pasted as a picture into the picture object `destination`. 1 when drawn; 0 when the
// chart server cannot be loaded, an object is missing or of another kind, or the range or the
// label column is malformed or too large.
PLT_API int16_t PLGSCREATECHART(HWND formWindow, LPCSTR destination, LPCSTR source, LPCSTR range, LONG chartType,
                                LPCSTR labelColumn, LPCSTR legendRow);
// The icon `number` (0 the first) of a program, library or icon file, also one inside the task's
// runtime pack; 0 when there is none, 1 when the file holds no icons of any kind.
PLT_API WORD PLEXTRACTICON(HWND formWindow, LPCSTR file, WORD number);
PLT_API int16_t PLSETICON(HWND formWindow, WORD icon);

// Menus built at run time; positions count from 1, below 1 appends.
PLT_API HMENU PLMENUCREATEBARITEM(HWND formWindow, LPCSTR text, LPCSTR objectName, int16_t position);
PLT_API HMENU PLMENUCREATEITEM(HWND formWindow, LPCSTR parent, LPCSTR text, LPCSTR objectName, int16_t position);
PLT_API int16_t PLMENUDELETE(HWND formWindow, LPCSTR objectName);
PLT_API LONG PLMENUDRAW(HWND formWindow);
PLT_API HMENU PLMENUCOPY(HWND source, LPCSTR sourceItem, HWND target, LPCSTR targetParent, int16_t position);

// Script timers of a form window: the id 1 to 8, 0 when all eight run or the system refuses.
PLT_API int16_t _PLSETTIMER(HWND formWindow, int16_t milliseconds);
PLT_API int16_t _PLKILLTIMER(HWND formWindow, int16_t id);

// Files and the environment: 1 when the whole file was copied (the window is not used); the
// value of a DOS environment variable, or every variable's name joined by ";" for an empty name.
PLT_API int16_t _PLFILECOPY(HWND window, LPCSTR source, LPCSTR destination);
PLT_API int16_t _PLGETDOSENV(LPCSTR name, LPSTR buffer);

// The file dialogs: FileDlg$ (pattern, file buffer of 256 holding the initial name and receiving
// the chosen one, title, 1 for the save dialog) and FileDlg2$ (title, pattern, "|" filter, buffer
// and its size, flags); 1 when a file was chosen, else 0 with an empty buffer.
PLT_API int16_t _PLFILEDLG(HWND formWindow, LPCSTR pattern, LPSTR file, LPCSTR title, int16_t criteria);
PLT_API int16_t _PLFILEDLG2(HWND formWindow, LPCSTR title, LPCSTR pattern, LPCSTR filter, LPSTR file, int16_t size,
                            LONG criteria);

// The directory dialog ("Select Directory"): `directory` (at least 81 bytes) names the directory it
// starts in and receives the chosen one (at most 80 characters); low word 1 when a directory was
// chosen, 0 when not (the text is then left as it was).
PLT_API LONG _PLDIRECTORYDLG(HWND formWindow, LPSTR directory);

// Compression through PRESSA: 1 when the destination was made, else 0.
PLT_API int16_t _PLCOMPRESS(LPCSTR source, LPCSTR destination, LPCSTR password);
PLT_API int16_t _PLDECOMPRESS(LPCSTR source, LPCSTR destination, LPCSTR password);

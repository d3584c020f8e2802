// PLCUSTOM: the custom control library. Bitmap-drawn check boxes, radio buttons and push buttons,
// a meter, a spin, a static, a shade and a colour palette (with the tree and the list), each
// offered to a host through the custom control interface (custom_control.h) and registered as an
// application-global class when the library loads.
//
// Exported entries keep their upper-case names. Blocks handed to a host are shareable global
// memory; who frees each one is said at the entry.
#pragma once

#include "custom_control.h"
#include "win16.h"

// Style bits shared by every class: colours from the parent's WM_CTLCOLOR answer.
#define CUST_COLOR 0x8000L

// Check box (low word of the style).
#define PCB_TYPEMASK 0x000FL  // 2 check box, 3 automatic, 5 three-state, 6 automatic three-state
#define PCB_LEFTTEXT 0x0020L  // BS_LEFTTEXT: the text left of the image
#define CB_1 0x0100L          // switch look instead of the box look
// Radio button.
#define RB_1 0x0100L  // square look instead of the diamond look

// Meter messages and style bits.
#define MTM_SETMAX 4040
#define MTM_GETMAX 4041
#define MTM_SETPOS 4042
#define MTM_GETPOS 4043
#define MTS_FRAMED 0x0001L
#define MTS_LOWERED 0x0002L
#define MTS_RAISED 0x0004L
#define MTS_VERT 0x0008L
#define MTS_USERTEXT 0x0010L

// Spin style bit: the arrows left and right (else up and down).
#define SPS_HORIZ 0x0001L

// Static style bits.
#define SS_TYPEMASK 0x000FL
#define PSS_ICON 0x0003L
#define PSS_BITMAP 0x000DL
#define PSS_LEFTNOWORDWRAP 0x000CL
#define PSS_CENTER 0x0001L
#define PSS_RIGHT 0x0002L
#define SS_LOWEREDTEXT 0x0010L
#define SS_RAISEDTEXT 0x0020L
#define PSS_NOPREFIX 0x0080L
#define SS_FRAMED 0x0100L
#define SS_LOWERED 0x0200L
#define SS_RAISED 0x0400L
#define SS_BOTTOM 0x0800L
#define SS_VCENTER 0x1000L
#define SS_SINGLELINE 0x2000L
#define SS_EXPANDTABS 0x4000L

// Shade style bits.
#define CVS_FRAMED 0x0001L
#define CVS_LOWERED 0x0002L
#define CVS_RAISED 0x0004L
#define CVS_HORIZ 0x0008L
#define CVS_VERT 0x0010L

// Colour palette messages.
#define PALM_GETPALETTE 1025
#define PALM_SETPALETTE 1026
#define PALM_GETCURSEL 1027
#define PALM_SETCURSEL 1028
#define PALM_GETCOLOR 1029
#define PALM_SETCOLOR 1030

// Control types of the colour queries (high word of WM_CTLCOLOR's lParam).
#define CTLCOLOR_PLTSPIN 100
#define CTLCOLOR_PLTMETER 101
#define CTLCOLOR_PLTRADIO 102
#define CTLCOLOR_PLTCHECKBOX 103
#define CTLCOLOR_PLTLIST 104
#define CTLCOLOR_PLTTREE 105
#define CTLCOLOR_PLTSHADE 106
#define CTLCOLOR_PLTBUTTON 107

// Library entry: registers the eleven classes once; 1. WEP: 1, nothing else.
PLT_API SHORT CUSTOMLIBMAIN(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
PLT_API SHORT WEP(SHORT exitType);
// The class list: a new shareable block (the caller frees it) with the seven listed classes; 0
// when no memory. The arguments are not used.
PLT_API HGLOBAL LISTCLASSES(LPCSTR hostClass, WORD hostVersion, FARPROC, FARPROC);
// Places a window centred on the reference (the screen for 0), kept on the screen; 1.
PLT_API SHORT CENTERDIALOG(HWND window, HWND reference);
// 1 when the window's top-level ancestor has the class "RWSWnd" (case matters), else 0.
PLT_API SHORT ISRWSHOST(HWND window);
// 1 when the window's parent has the class "PlsForm" (without regard to case), else 0.
PLT_API SHORT ISFORMDESIGNERHOST(HWND window);
// The ordinal table (kernel/module.h): 1 WEP, 2 LISTCLASSES, 3 PLTDLGPROC.
PLT_API const PLTORDINAL PLTORDINALS[];

// Shared drawing resources (the table of 53 slots lives while an attached window exists).
// Attaches the window and gives it its "ATTR" block; 1, or 0 without the block (still attached).
PLT_API SHORT CTLATTRCREATE(HWND window);
// Frees the window's "ATTR" block and detaches it; the last detach clears the table.
PLT_API void CTLATTRDESTROY(HWND window);
// The slot's value (a colour, or a GDI handle in the low word); 0 for a slot outside 0 to 52.
PLT_API DWORD GETSHAREDOBJECT(WORD slot);
PLT_API void CTLDRAW3DFRAME(HWND window, HDC dc, LPRECT rect, BOOL raised, int width);
PLT_API void CTLDRAW3DLINE(HWND window, HDC dc, LPRECT rect, BOOL vertical, BOOL sunken, int width);
PLT_API void CTLDRAWFOCUSFRAME(HWND window, HDC dc, LPRECT rect);
PLT_API void CTLDRAWBITMAPAT(HDC dc, HBITMAP bitmap, int x, int y);
// Copies a zero-terminated text (at most 32767 characters); answers the bytes written with the zero.
PLT_API LONG HUGESTRCOPY(LPSTR destination, LPCSTR source);
// Copies up to `maximum` characters, stopping at the zero; writes no terminating zero.
PLT_API void HUGESTRNCOPY(LPSTR destination, LPCSTR source, LONG maximum);
PLT_API LRESULT PLTDLGPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Per class: Info (a new 560-byte CtlInfo, freed by the caller, which owns its bitmaps and
// cursors; 0 when no memory), Style (1 OK, 0 cancelled or no memory, -1 no dialog), Flags (the
// style spelt into the buffer, cut to its size; 0), the window procedure and the style dialog.
#define PLCUSTOM_CLASS_OPERATIONS(NAME)                                                                      \
  PLT_API HGLOBAL NAME##INFO();                                                                              \
  PLT_API SHORT NAME##STYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC strToId, ctl::IDTOSTRPROC idToStr); \
  PLT_API WORD NAME##FLAGS(DWORD style, LPSTR buffer, WORD size);
#define PLCUSTOM_CLASS_EXPORTS(NAME, WNDPROCNAME, DLGPROCNAME)                        \
  PLCUSTOM_CLASS_OPERATIONS(NAME)                                                     \
  PLT_API LRESULT WNDPROCNAME(HWND window, UINT message, WPARAM wParam, LPARAM lParam); \
  PLT_API BOOL DLGPROCNAME(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

PLCUSTOM_CLASS_EXPORTS(PLTCHECKBOX, PLTCHECKBOXWND, PLTCHECKBOXDLGFN)
PLCUSTOM_CLASS_EXPORTS(PLTRADIO, PLTRADIOWND, PLTRADIODLGFN)
PLCUSTOM_CLASS_EXPORTS(PLTMETER, PLTMETERWND, PLTMETERDLGFN)
PLCUSTOM_CLASS_EXPORTS(PLTSPIN, PLTSPINWND, PLTSPINDLGFN)
PLCUSTOM_CLASS_EXPORTS(PLTCOLOR, PLTCOLORWND, PLTCOLORSTYLEDLG)
PLCUSTOM_CLASS_EXPORTS(PLTSTATIC, PLTSTATICWND, PLTSTATICDLGFN)
PLCUSTOM_CLASS_EXPORTS(PLTSHADE, PLTSHADEWND, PLTSHADEDLGFN)
PLCUSTOM_CLASS_EXPORTS(PLTBUTTON, PLTBUTTONWND, PLTBUTTONDLGFN)
PLCUSTOM_CLASS_EXPORTS(PLTTREE, PLTTREEWNDPROC, PLTTREESTYLEDLG)
PLCUSTOM_CLASS_OPERATIONS(PLTLIST)

// Icon tables for the tree and the list (reached from scripts as declared procedures).
// A new zero-filled table of n cells (6 bytes each for bitmaps, 4 for brushes); 0 for n 0 or no memory.
PLT_API HGLOBAL PLCREATEBMPTABLE(WORD cells);
PLT_API HGLOBAL PLCREATEBRUSHTABLE(WORD cells);
// Deletes every live bitmap (brush) of the table and frees it; 1, or 0 for an empty or unlockable table.
PLT_API SHORT PLDELETEBMPTABLE(HGLOBAL table);
PLT_API SHORT PLDELETEBRUSHTABLE(HGLOBAL table);
// Stores the type and the bitmaps loaded from the files (a null name loads nothing); 1, or 0 for
// an index outside the table, an unlockable table or a file that gives no bitmap.
PLT_API SHORT PLSETBMPTABLECELL(HGLOBAL table, WORD index, WORD type, LPCSTR first, LPCSTR second);
// Stores the type and a new solid brush of the colour; 1, or 0 as above or when no brush is made.
PLT_API SHORT PLSETBRUSHTABLECELL(HGLOBAL table, WORD index, WORD type, DWORD colour);

// Tree record blocks (128-byte records; tree_data.h has the layout and the data-file form).
// A new block from a data file or a text in its form (the caller frees it); 0 for a missing or
// empty name, a file that cannot be read, a text without a line end, or no memory.
PLT_API HGLOBAL PLTREEBLDHDATAFROMFILE(LPCSTR path);
PLT_API HGLOBAL PLTREEBLDHDATAFROMMEM(LPCSTR text);
// Frees the block; 1, or 0 for the handle 0.
PLT_API SHORT PLTREEDELETEDATAHANDLE(HGLOBAL block);
// Rearranges the records into sibling-group order; the handle, or 0 when the window is not a
// window or the block is empty.
PLT_API HGLOBAL PLTREESORTDATA(HWND window, HGLOBAL block);

// The tree "PltTree" (tree_window.h has its style bits). Item numbers are node numbers with an
// indented text and record numbers (1-based positions) with records. Each entry sends its
// message (WM_USER to WM_USER+19) to the window and answers what it answers: 0 for a window that
// is no tree. Loads answer 1 (or the same name already shown), 0 for no name (and for an indented
// text once icons are set), -1 when the source cannot be read or the tree cannot be placed.
PLT_API LONG PLTREESETDATAHANDLE(HWND window, HGLOBAL block, SHORT redraw);  // a copy; the block stays the caller's
PLT_API LONG PLTREESETNORMALFILE(HWND window, SHORT redraw, LPCSTR name);
PLT_API LONG PLTREESETDATAFILE(HWND window, SHORT redraw, LPCSTR name);
// Expands a collapsed node one level or collapses an expanded one: the item, 0 out of range, -1
// when the expanded tree cannot be placed (it stays collapsed).
PLT_API LONG PLTREEEXPANDNODE(HWND window, SHORT item);
// Selects a shown node (no scrolling): the item, or 0.
PLT_API LONG PLTREESETCURSEL(HWND window, SHORT item, SHORT redraw);
PLT_API LONG PLTREEGETCURSEL(HWND window);
// Fills a 128-byte record from the selection (cleared without one); answers the selection.
PLT_API LONG PLTREEGETCURINFO(HWND window, LPBYTE record);
// Texts: room for 80 bytes with records, 128 with an indented text; data 30 bytes.
PLT_API LONG PLTREEGETTEXT(HWND window, SHORT item, LPSTR buffer);
PLT_API LONG PLTREESETTEXT(HWND window, SHORT item, LPCSTR text);
PLT_API LONG PLTREEGETDATA(HWND window, SHORT item, LPSTR buffer);
PLT_API LONG PLTREESETDATA(HWND window, SHORT item, LPCSTR text);  // the item, or 0
PLT_API LONG PLTREEGETTYPE(HWND window, SHORT item);
PLT_API LONG PLTREESETTYPE(HWND window, SHORT item, SHORT type);
// Icons by type from a bitmap table (copied at the character height) or a brush table (read at
// every paint, so it must outlive its use); both stay the caller's. 1.
PLT_API LONG PLTREEICONBMP(HWND window, HGLOBAL table, SHORT count);
PLT_API LONG PLTREEICONCOLOR(HWND window, HGLOBAL table, SHORT count);
// Background and box colour: answers the colour.
PLT_API LONG PLTREEBKCOLOR(HWND window, SHORT redraw, DWORD colour);
// 0, or -1 when the tree cannot be laid out in the new font.
PLT_API LONG PLTREESETFONT(HWND window, HFONT font, SHORT redraw);
// Draws one of the bitmaps into a record's icon box (records with bitmap icons only): the item, or 0.
PLT_API LONG PLTREEDRAWICON(HWND window, SHORT item, HBITMAP bitmap, HBITMAP collapsedBitmap);

// The icon list "PltList" (list_model.h has the ListRecord and the list line form). Each entry
// sends its message (1024 to 1036, WM_SETFONT) to the window and answers what it answers: 0 for a
// window that is no list.
PLT_API LRESULT PLTLISTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL PLTLISTSTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Loads a list file: 1; -1 when it cannot be read; 0 for no name or the name already shown.
PLT_API SHORT PLLISTFMFILE(HWND window, LPCSTR name, SHORT redraw);
// Loads a text block of list lines and frees it: 1; 0 (the block kept) when it has no line end.
PLT_API SHORT PLLISTFMFILEHANDLE(HWND window, HGLOBAL text, SHORT redraw);
// Loads a copy of a ListRecord block: 1; 0 when a record has type 0.
PLT_API SHORT PLLISTFMHANDLE(HWND window, HGLOBAL records, SHORT redraw);
// The background and icon colour; answers the colour.
PLT_API DWORD PLLISTBKCOLOR(HWND window, SHORT redraw, DWORD colour);
// Icons by type from a bitmap table or a brush table (icon_tables.cpp), which stay the caller's.
PLT_API SHORT PLLISTICONBMP(HWND window, HGLOBAL table, SHORT cells);
PLT_API SHORT PLLISTICONCOLOR(HWND window, HGLOBAL table, SHORT cells);
PLT_API SHORT PLLISTGETCOUNT(HWND window);
PLT_API SHORT PLLISTGETCURSELNUM(HWND window);
// Writes the selected item numbers (1-based); 0 for a null pointer.
PLT_API SHORT PLLISTGETCURSEL(HWND window, LPWORD items);
// Copies every record (count x 128 bytes), or one item's (1 to count); 0 for null or out of range.
PLT_API SHORT PLLISTGETLISTINFO(HWND window, LPBYTE records);
PLT_API SHORT PLLISTGETITEMINFO(HWND window, SHORT item, LPBYTE record);
// Replaces one item's record, without sorting or repainting.
PLT_API SHORT PLLISTSETITEMINFO(HWND window, SHORT item, LPBYTE record);
PLT_API void PLLISTSETFONT(HWND window, HFONT font, SHORT redraw);

// Form text exchange and object commands: the texts of all edit and input boxes of a form as one
// TAB-separated line (DDE request and poke), file and directory lists as object text, the parts of
// a DDE link string, and the script commands that show, hide, check and uncheck objects, send edit
// commands to edit boxes and wait for a modal popup form.
#pragma once

#include <string>

#include "wintypes.h"

namespace plt {
// The NUL-terminated text of a global block (never read past its size); empty for 0.
std::string textOfBlock(HGLOBAL block);
}  // namespace plt

// Command codes of the object commands.
constexpr WORD kCommandShow = 2026;
constexpr WORD kCommandHide = 2027;
constexpr WORD kCommandSetCheck = 2028;
constexpr WORD kCommandUncheck = 2029;
constexpr WORD kCommandFileList = 2032;
constexpr WORD kCommandDirList = 2043;
constexpr WORD kCommandEditCut = 2044;
constexpr WORD kCommandEditUndo = 2048;
constexpr UINT kModalLoopEnd = 2023;

// A new text with the texts of all edit boxes and input boxes in record order joined by TAB; 0
// when the form has none.
HGLOBAL GETFORMDATATEXT(HGLOBAL record);
// Puts the fields of the text (separated by TAB or the task's field separator) into the edit and
// input boxes in record order; boxes beyond the fields keep their text. Frees the text handle.
void SETFORMDATAFROMTEXT(HGLOBAL record, HGLOBAL text);
// Stores the names of the files (attribute 0) or directories and drives (0xC010) matching the
// pattern as the object's text.
void FILELISTTOOBJECT(HWND formWindow, int index, LPCSTR pattern, UINT attributes);
// Splits "application|topic!item" into its parts, each cut to its buffer's size less one; without
// "|" the application is empty and the text before "!" is the topic.
void SPLITLINKSTRING(LPCSTR link, LPSTR application, size_t applicationSize, LPSTR topic, size_t topicSize,
                     LPSTR item, size_t itemSize);
// Column titles from a TAB-separated line: of a table, or of a spreadsheet with a window (its
// redraw is switched off first); other kinds ignore it. The text stays the caller's.
void SETOBJECTCOLUMNTITLES(HWND formWindow, int index, HGLOBAL text);
// "SHOW", "HIDE", "SETCHECK" and "UNCHECK" on the named object.
void SHOWHIDEOBJECT(HWND formWindow, WORD command, LPCSTR name);
// Checks or unchecks the object: its control, or the saved check bit without a window.
void SETOBJECTCHECK(HGLOBAL record, int index, BOOL check);
// "EDITCUT" to "EDITUNDO" on the named edit box or input box: 1 when it is one, else 0.
WORD EDITCOMMANDTOOBJECT(HWND formWindow, LPCSTR name, WORD command);
// Dispatches messages until the window is gone or receives message 2023.
void MODALMESSAGELOOP(HWND window);

// The file dialog of the core library: the common open and save dialogs with the library's way of
// giving them a "|"-separated filter and a pattern that names the initial directory and the
// default extension.
#pragma once

#include "plt.h"

#include "wintypes.h"

namespace plt {

constexpr WORD kFileDialogSave = 1;
constexpr WORD kFileDialogMultiSelect = 0x200;

// Runs the open dialog (flags other than kFileDialogSave; kFileDialogMultiSelect allows several
// files) or the save dialog (flags kFileDialogSave) owned by `owner`. `title` and `pattern` may
// be null; a null filter offers all files. The filter's last character separates its texts. The
// pattern's directory becomes the initial directory and its extension the default extension.
// `file` holds the initial name and receives the chosen full path. TRUE when a file was chosen.
BOOL FILEDIALOG(HWND owner, LPCSTR title, LPCSTR pattern, LPCSTR filter, LPSTR file, WORD size, WORD flags);

// The directory dialog owned by `owner`: the open dialog with the core library's template
// "GETDIRECTORY", starting in `directory` (at least 81 bytes), which receives the chosen directory
// (at most 80 characters). TRUE when one was chosen; otherwise `directory` is left as it was.
BOOL DIRECTORYDIALOG(HWND owner, LPSTR directory);

// The directory dialog's hook: the focus starts in the directory list; Enter there with an entry
// highlighted opens that entry; OK copies the directory the dialog shows (at most 80 characters)
// into the file buffer and ends the dialog as chosen.
PLT_API UINT DIRECTORYHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The filter the form commands offer for a pattern: "EXT files(PATTERN)|PATTERN|All Files
// (*.*)|*.*|", or only all files when the pattern has no point. Written into `out`.
void patternFilter(LPCSTR pattern, char* out, size_t size);

}  // namespace plt

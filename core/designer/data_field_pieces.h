// The pieces of the data field dialog that also serve the spreadsheet's column-type dialog: the
// style and template lists, the task's template list, and the enabling of control groups. Each
// acts on a dialog with the control ids below.
#pragma once

#include "plt.h"
#include "wintypes.h"

namespace plt::designer::field_dialog {
constexpr int kTypeFirst = 290;        // radio buttons 290 to 295: value types 0 to 5
constexpr int kLength = 242, kLengthLabel = 271;
constexpr int kDecimals = 263, kDecimalsLabel = 264;
constexpr int kCaseAsTyped = 267, kCaseUpper = 268, kCaseLower = 269, kCaseLabel = 277;
constexpr int kKindList = 275, kKindLabel = 278;      // typing rule or number kind
constexpr int kFormatList = 276, kFormatLabel = 279;  // number format, date or time style
constexpr int kTemplate = 3, kTemplateLabel = 122;
constexpr int kSample = 273;
constexpr int kHelp = 121;
constexpr int kNoChecking = 285, kEvaluated = 287, kCheckingLabel = 119;
constexpr int kExpression = 129, kExpressionLabel = 131;
constexpr int kStartsDisabled = 272;
constexpr int kTemplateWidth = 30;  // characters of a template
}  // namespace plt::designer::field_dialog

// Empties the format list and fills it with the current date in date styles 0 to 7.
PLT_API void DFFILLDATESTYLES(HWND dialog);
// Empties the format list and fills it with the current time in time styles 0 to 3.
PLT_API void DFFILLTIMESTYLES(HWND dialog);
// Makes the built-in template list when the task has none, fills the template combo box with the
// templates up to the first empty entry; the remembered template becomes 0.
PLT_API void DFFILLTEMPLATES(HWND dialog);
// The index of the template equal to `text` (with case), which becomes the remembered one; 0
// when none is equal or there is no list.
PLT_API WORD DFFINDTEMPLATE(HWND dialog, LPCSTR text);
// The template of `index` into `buffer` (31 bytes); 1, or 0 with an empty buffer.
PLT_API WORD DFGETTEMPLATE(int index, LPSTR buffer);
// Takes the template combo box's text: empty remembers index 0, a known template its index, any
// other text is added to the list and its index remembered. The length in characters of the
// remembered template (backslashes included); 0 when there is no list.
PLT_API WORD DFTAKETEMPLATE(HWND dialog);
// The case radio buttons and their label; disabling unchecks the buttons.
PLT_API void DFENABLECASE(HWND dialog, BOOL enable);
// The template label (its text set anew) and combo box; enabling empties both lists and the sample.
PLT_API void DFENABLETEMPLATE(HWND dialog, BOOL enable);
// The kind list and its label; disabling empties the list.
PLT_API void DFENABLEKINDLIST(HWND dialog, BOOL enable);
// The format list and its label; disabling empties the list.
PLT_API void DFENABLEFORMATLIST(HWND dialog, BOOL enable);
// The decimals field and its label.
PLT_API void DFENABLEDECIMALS(HWND dialog, BOOL enable);
// Empties the sample for a value type 0 to 5.
PLT_API void DFCLEARSAMPLE(HWND dialog, WORD type);
// The sample shows the format list's selected line (at most 38 characters).
PLT_API void DFSTYLESAMPLE(HWND dialog);

namespace plt::designer {
// The display length of a template: a backslash makes the next character literal and is not
// counted (two backslashes count as one character).
int templateDisplayLength(const char* text);
// Frees the task's template list unless it is `kept` (a form's mask list), and forgets it.
void releaseTemplates(HGLOBAL kept);
}  // namespace plt::designer

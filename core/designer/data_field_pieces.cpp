// The data field dialog's shared pieces (see data_field_pieces.h).
#include "designer/data_field_pieces.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "designer/designer_state.h"
#include "designer/dialog_controls.h"
#include "kernel/clock.h"
#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/mask_templates.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;
using namespace plt::designer::field_dialog;

namespace {

// Keeps the task's list of mask templates and fills, enables and samples the controls that choose
// a field's format. The list is one movable global block of fixed-size entries whose handle,
// capacity, last index and remembered index live in state().templates. DFFILLTEMPLATES creates the
// list when there is none, so it comes before the lookups; DFTAKETEMPLATE may append to it and
// thereby change the handle. Lookups work on string copies made by entries(), so no pointer into
// the block outlives its lock.
constexpr int kEntrySize = 31;
constexpr int kBuiltInEntries = 10;
constexpr int kGrowth = 5;
constexpr int kSampleWidth = 38;
const auto& kBuiltIn = kDefaultMaskTemplates;

TemplateList& templates() { return state().templates; }

// The scan stops after 30 characters, so an entry that fills its slot never runs into the next
// one.
std::string entryAt(const char* p, int index) { return std::string(p + index * kEntrySize, strnlen(p + index * kEntrySize, kEntrySize - 1)); }

// The list's entries up to its last one.
std::vector<std::string> entries() {
  std::vector<std::string> out;
  TemplateList& t = templates();
  platform::LockedBlock<const char> p{t.block};
  if (!p) return out;
  // Both the last index and the block's real size bound the loop: index 9 is read only if the
  // block has at least 310 bytes.
  for (int i = 0; i <= t.last && (i + 1) * kEntrySize <= static_cast<int>(GlobalSize(t.block)); ++i) out.push_back(entryAt(p.get(), i));
  return out;
}

bool makeBuiltInList() {
  TemplateList& t = templates();
  // Zeroed memory makes the slots behind the built-in texts empty entries, and DFFILLTEMPLATES
  // stops at the first of those.
  t.block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, kBuiltInEntries * kEntrySize);
  if (t.block == 0) return false;
  platform::LockedBlock<uint8_t> p{t.block};
  for (size_t i = 0; i < std::size(kBuiltIn); ++i) putFixedText(p.get(), i * kEntrySize, kEntrySize, kBuiltIn[i]);
  t.capacity = kBuiltInEntries;
  t.last = static_cast<int>(std::size(kBuiltIn)) - 1;
  return true;
}

// Appends a template, growing the block by five entries when the one after it would not fit; its
// index, -1 when memory fails.
int appendTemplate(const std::string& text) {
  TemplateList& t = templates();
  // Room is needed for the new entry and for an empty one behind it. With capacity 10 and last
  // index 7 the text goes to 8 and the empty entry to 9; with last index 8 the block first grows
  // to 15.
  if (t.last + 2 >= t.capacity) {
    HGLOBAL grown = GlobalReAlloc(t.block, (t.capacity + kGrowth) * kEntrySize, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown == 0) return -1;
    // The handle is replaced only after success; when growing fails, the old block and its entries
    // stay in use.
    t.block = grown;
    t.capacity += kGrowth;
  }
  platform::LockedBlock<uint8_t> p{t.block};
  if (!p) return -1;
  ++t.last;
  putFixedText(p.get(), t.last * kEntrySize, kEntrySize, text.c_str());
  std::memset(p.get() + (t.last + 1) * kEntrySize, 0, kEntrySize);
  return t.last;
}

void emptyList(HWND dialog, int id) { SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0); }

void addLine(HWND dialog, int id, const char* text) {
  SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

char separator(char chosen, char fallback) { return chosen != 0 ? chosen : fallback; }

// Empties the format list and adds the current date or time written in each style.
template <typename Write>
void fillStyles(HWND dialog, WORD styles, Write write) {
  // One reading of the clock serves all styles, so the lines differ in style and not in the moment
  // shown.
  PLTDATETIME now{};
  PltGetLocalDateTime(&now);
  emptyList(dialog, kFormatList);
  for (WORD style = 0; style < styles; ++style) {
    char text[40] = {};
    write(now, style, text);
    addLine(dialog, kFormatList, text);
  }
}

}  // namespace

namespace plt::designer {

int templateDisplayLength(const char* text) {
  int length = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    // A backslash at the very end counts as a character itself; skipping past it would step over
    // the terminator. Backslash, A, 9 gives 2.
    if (*c == '\\' && c[1] != '\0') ++c;
    ++length;
  }
  return length;
}

void releaseTemplates(HGLOBAL kept) {
  TemplateList& t = templates();
  // A kept block now belongs to its other holder, so it is forgotten here without being freed.
  if (t.block != 0 && t.block != kept) GlobalFree(t.block);
  t = TemplateList{};
}

}  // namespace plt::designer

PLT_API void DFFILLDATESTYLES(HWND dialog) {
  char sep[2] = {separator(task().intl.dateSeparator(), '/'), '\0'};
  fillStyles(dialog, 8, [&](const PLTDATETIME& now, WORD style, char* text) {
    _DATETOSTRING(MAKELONG(now.day, now.month), now.year, text, sep, style);
  });
}

PLT_API void DFFILLTIMESTYLES(HWND dialog) {
  char sep[2] = {separator(task().intl.timeSeparator(), ':'), '\0'};
  fillStyles(dialog, 4, [&](const PLTDATETIME& now, WORD style, char* text) {
    _TIMETOSTRING(now.hour, now.minute, now.second, text, sep, style);
  });
}

PLT_API void DFFILLTEMPLATES(HWND dialog) {
  // When no list can be made, the combo box keeps the lines it has.
  if (templates().block == 0 && !makeBuiltInList()) return;
  emptyList(dialog, kTemplate);
  for (const std::string& text : entries()) {
    if (text.empty()) break;
    addLine(dialog, kTemplate, text.c_str());
  }
  templates().remembered = 0;
}

// A result of 0 stands for the first entry as well as for no match; without a match the remembered
// index stays as it was. A null text is compared as an empty one.
PLT_API WORD DFFINDTEMPLATE(HWND, LPCSTR text) {
  std::vector<std::string> all = entries();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] == (text != nullptr ? text : "")) {
      templates().remembered = static_cast<int>(i);
      return static_cast<WORD>(i);
    }
  }
  return 0;
}

PLT_API WORD DFGETTEMPLATE(int index, LPSTR buffer) {
  buffer[0] = '\0';
  std::vector<std::string> all = entries();
  if (index < 0 || index >= static_cast<int>(all.size())) return 0;
  // The count includes the terminator, so at most 30 characters are copied.
  lstrcpyn(buffer, all[index].c_str(), kEntrySize);
  return 1;
}

PLT_API WORD DFTAKETEMPLATE(HWND dialog) {
  TemplateList& t = templates();
  if (t.block == 0) return 0;
  char text[kTemplateWidth + 1] = {};
  GetDlgItemText(dialog, kTemplate, text, sizeof text);
  std::vector<std::string> all = entries();
  int found = -1;
  // Empty text means entry 0 whatever that entry holds; setting found here also keeps the search
  // loop from running.
  if (text[0] == '\0') found = 0;
  for (size_t i = 0; found < 0 && i < all.size(); ++i)
    if (all[i] == text) found = static_cast<int>(i);
  if (found < 0) found = appendTemplate(text);
  // A failed append leaves the remembered index alone.
  if (found < 0) return 0;
  t.remembered = found;
  char chosen[kEntrySize];
  // The text is read back from the list because `all` was copied before a possible append.
  DFGETTEMPLATE(found, chosen);
  return static_cast<WORD>(std::strlen(chosen));
}

PLT_API void DFENABLECASE(HWND dialog, BOOL on) {
  for (int id : {kCaseAsTyped, kCaseUpper, kCaseLower}) {
    enable(dialog, id, on);
    // Enabling checks no button; the caller has to choose one.
    if (!on) check(dialog, id, false);
  }
  enable(dialog, kCaseLabel, on);
}

PLT_API void DFENABLETEMPLATE(HWND dialog, BOOL on) {
  SetDlgItemText(dialog, kTemplateLabel, "Use Templ&ate :");
  if (on) {
    emptyList(dialog, kKindList);
    emptyList(dialog, kFormatList);
    SetDlgItemText(dialog, kSample, "");
  }
  enable(dialog, kTemplateLabel, on);
  enable(dialog, kTemplate, on);
}

PLT_API void DFENABLEKINDLIST(HWND dialog, BOOL on) {
  enable(dialog, kKindList, on);
  enable(dialog, kKindLabel, on);
  if (!on) emptyList(dialog, kKindList);
}

PLT_API void DFENABLEFORMATLIST(HWND dialog, BOOL on) {
  enable(dialog, kFormatList, on);
  enable(dialog, kFormatLabel, on);
  if (!on) emptyList(dialog, kFormatList);
}

PLT_API void DFENABLEDECIMALS(HWND dialog, BOOL on) {
  enable(dialog, kDecimals, on);
  enable(dialog, kDecimalsLabel, on);
}

PLT_API void DFCLEARSAMPLE(HWND dialog, WORD type) {
  if (type <= 5) SetDlgItemText(dialog, kSample, "");
}

PLT_API void DFSTYLESAMPLE(HWND dialog) {
  char text[kSampleWidth + 1] = {};
  LRESULT line = SendDlgItemMessage(dialog, kFormatList, CB_GETCURSEL, 0, 0);
  // CB_GETLBTEXT takes no buffer size, so the length is asked first. A line of 64 characters or
  // more, or no selection (a negative index), leaves the sample empty.
  if (line >= 0 && SendDlgItemMessage(dialog, kFormatList, CB_GETLBTEXTLEN, static_cast<WPARAM>(line), 0) < 64) {
    char full[64] = {};
    SendDlgItemMessage(dialog, kFormatList, CB_GETLBTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(full));
    lstrcpyn(text, full, sizeof text);
  }
  SetDlgItemText(dialog, kSample, text);
}

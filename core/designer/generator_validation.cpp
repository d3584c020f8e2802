// The validation script generator's procedures (see generator_validation.h): the text of one
// part (a minimum, a maximum or an expression), the calls of the fields an expression refers to,
// a field's controlled or evaluated check, and the errors shown for them.
#include "designer/generator_validation.h"

#include <cstring>
#include <vector>

#include "designer/generator_validation_state.h"
#include "forms/objects/field_checking.h"
#include "forms/objects/line_edit_model.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt::forms;

namespace plt::designer {

namespace {

// Builds the script procedures that check a field against limits or compute it from an expression,
// and shows the errors met on the way. An entry function sets up the shared generator state for
// one field, one or two parts append their text to the common code buffer, and a failure is
// reported once, in GENERATECHECK. The field's own bytes come from the validation work copy. A
// test compiles each part and then frees the generation; a successful real run leaves the code in
// place for its caller. Since the part, procedure kind and minimum flag are shared, they must be
// set before a part is generated, and a minimum must come before its maximum.
constexpr int kShortNameLimit = 15;
constexpr size_t kLimitWidth = 63;
constexpr int kLimitControlWidth = 62;
constexpr int kExpressionWidth = 128;
constexpr DWORD kInputNumeric = 4 | 8;

enum Error { kNoError = 0, kEmptyText = 1, kGenerationFailed = 2, kNoLimits = 3 };

// Host strings of the messages.
constexpr WORD kNotGenerated = 537, kExpressionName = 538, kMinimumName = 539, kMaximumName = 540,
               kControlledName = 541, kEvaluatedName = 542, kEmptyFormat = 543, kInvalidFormat = 544,
               kInvalidCaption = 545, kNoLimitsFormat = 546, kBadNameFormat = 1540;

bool isNameStart(char c) { return IsCharAlpha(c) != 0; }
bool isNameChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u < 0x80 && std::isalnum(u)) || std::strchr("#$%._", c) != nullptr;
}

// The pieces of a part's text as the user's text is scanned: runs copied as they are, string
// literals, function calls (a name followed, after blanks, by "(") and field references.
struct Piece {
  enum Kind { kText, kReference } kind;
  std::string text;
};

// Splits the text; false (with the bad name kept) when a name holds "$", "%" or "#" before its end.
bool scan(const std::string& text, std::vector<Piece>* pieces) {
  Generator& g = generator();
  size_t i = 0;
  auto copy = [&](size_t from, size_t to) {
    if (to > from) pieces->push_back({Piece::kText, text.substr(from, to - from)});
  };
  while (i < text.size()) {
    size_t start = i;
    while (i < text.size() && !isNameStart(text[i])) ++i;
    // Digits, operators, blanks and brackets up to the next letter are copied unchanged.
    copy(start, i);
    if (i >= text.size()) break;
    // A letter directly after a quote is taken as the start of a literal's content, which is
    // copied up to the closing quote, or to the end of the text when there is none, so that its
    // words do not become field references.
    if (i > 0 && text[i - 1] == '"') {
      size_t close = text.find('"', i);
      size_t end = close == std::string::npos ? text.size() : close + 1;
      copy(i, end);
      i = end;
      continue;
    }
    size_t nameStart = i++;
    while (i < text.size() && isNameChar(text[i])) ++i;
    std::string name = text.substr(nameStart, i - nameStart);
    // A type character may stand only at the end: Total$ passes, while To$tal stops the scan and
    // keeps "$" and the name for the error message.
    size_t typed = name.find_first_of("$%#");
    if (typed != std::string::npos && typed + 1 < name.size()) {
      g.badName = true;
      g.badType = name[typed];
      g.badNameText = name;
      return false;
    }
    size_t after = i;
    while (after < text.size() && text[after] == ' ') ++after;
    // The name of a call is plain text, but its arguments are scanned in the following rounds:
    // Abs(Price) gives the texts "Abs", "(" and ")" with a reference to Price between them.
    if (after < text.size() && text[after] == '(') {
      copy(nameStart, after);
      i = after;
    } else {
      pieces->push_back({Piece::kReference, name});
    }
  }
  return true;
}

bool numericField(const Generator& g) {
  const ValidationWork& w = validationWork();
  if (g.fieldKind == kKindInputBox) return (getU32(w.inputBox, input_box::kInputFlags) & kInputNumeric) != 0;
  WORD type = getU16(w.dataField, data_field::kValueType);
  return type == kFieldLong || type == kFieldDouble;
}

// The id of the object of that name in the form being generated (0 when none); with `mark` its
// reference mark is set.
WORD objectIdNamed(const std::string& name, bool mark) {
  Generator& g = generator();
  if (g.form == 0) return 0;
  FormView form(g.form);
  for (int i = 0; form.valid() && i < form.count(); ++i) {
    if (!form.inUse(i)) continue;
    ObjectSlot o = form.object(i);
    if (lstrcmpi(FARTEXT(o.name()), name.c_str()) != 0) continue;
    if (mark) o.setFlagsHigh(o.flagsHigh() | kObjectReferenced);
    return o.id();
  }
  return 0;
}

}  // namespace

std::string procedureName(const std::string& field, int kind, bool mark) {
  char name[kCheckProcedureWidth + 8] = {};
  // Only names longer than 15 characters need the object's id for their procedure name; shorter
  // ones pass 0.
  WORD id = static_cast<int>(field.size()) > kShortNameLimit ? objectIdNamed(field, mark) : 0;
  // Short names skip the lookup above, so their object is marked here.
  if (mark && id == 0) objectIdNamed(field, true);
  VALIDATIONPROCNAME(name, field.c_str(), kind, id);
  return name;
}

namespace {

// Calls the evaluation of every field the text refers to, once each.
bool CALLREFERENCEDFIELDS(const std::string& text, bool reset) {
  Generator& g = generator();
  // The second limit is passed without a reset, so a field used in both limits is called once.
  if (reset) g.declared.clear();
  std::vector<Piece> pieces;
  if (!scan(text, &pieces)) return false;
  for (const Piece& p : pieces) {
    // The field's own name is left out, which keeps its procedure from naming itself among these
    // calls.
    if (p.kind != Piece::kReference || lstrcmpi(p.text.c_str(), g.fieldName.c_str()) == 0) continue;
    bool declared = false;
    for (const std::string& name : g.declared) declared = declared || lstrcmpi(name.c_str(), p.text.c_str()) == 0;
    if (declared) continue;
    g.declared.push_back(p.text);
    // Without replace, a field that already has an entry keeps what is recorded about its own
    // evaluation.
    enterFieldName(p.text, false, false);
    g.code += " " + procedureName(p.text, kEvaluated, true) + "\r\n";
  }
  return true;
}

// The assignment and the check of one part.
bool GENERATEEXPRESSION(const std::string& text) {
  Generator& g = generator();
  // Cleared before the scan so that, after a failed test, REPORTCHECKERROR can tell a bad name
  // from text that does not compile.
  g.badName = false;
  bool numeric = numericField(g);
  // In a numeric field the text Price*2 becomes i#=Val(GetCurText$("Price"))*2; in a text field
  // the Val is left out and the variable is i$.
  const std::string prefix = numeric ? "Val(GetCurText$(\"" : "GetCurText$(\"";
  const std::string suffix = numeric ? "\"))" : "\")";
  const std::string variable = numeric ? "i#" : "i$";
  const std::string store = numeric ? "SetVal" : "SetString";
  const std::string read = numeric ? "GetVal" : "GetString$";
  bool maxAfterMin = g.part == kMaximum && g.hasMinimum;
  if (g.procKind == kControlled) {
    g.code += numeric ? "\r\n Ok=SetVal(\"~~C_TYP\",1)\r\n" : "\r\n Ok=SetVal(\"~~C_TYP\",0)\r\n";
    // Cuts the code back to the end of the minimum's assignment. That removes the minimum's own
    // comparison, its END SUB and the type line just added, so the maximum continues the same
    // procedure.
    if (maxAfterMin) g.code.resize(g.saved);
  }
  g.code += "\r\n " + variable + "=";
  std::vector<Piece> pieces;
  if (!scan(text, &pieces)) return false;
  for (const Piece& p : pieces) g.code += p.kind == Piece::kText ? p.text : prefix + p.text + suffix;
  if (g.test) {
    // A test needs no comparison. The mark lets a maximum continue after the minimum's assignment.
    g.saved = g.code.size();
    return true;
  }
  const std::string field = prefix + g.fieldName + suffix;
  // The value stored in ~~C_TST tells which limits exist: 0 for a minimum, 1 for a maximum alone
  // and 3 for both. With both, the minimum's 0 stays in the script and the later 3 overwrites it.
  switch (g.part) {
    case kMinimum:
      g.code += "\r\n Ok=SetVal(\"~~C_TST\",0)\r\n\r\n Ok=" + store + "(\"~~C_MIN\", " + variable + ")\r\n";
      break;
    case kMaximum:
      g.code += std::string("\r\n Ok=SetVal(\"~~C_TST\",") + (g.hasMinimum ? "3" : "1") + ")\r\n\r\n Ok=" + store +
                "(\"~~C_MAX\", " + variable + ")\r\n";
      break;
    default:
      // An evaluated field receives its value and has no comparison, so the function ends here; a
      // number is first turned into text.
      g.code += numeric ? "\r\n Ok=AddLine(\"" + g.fieldName + "\",STR$(" + variable + "))"
                        : "\r\n Ok=AddLine(\"" + g.fieldName + "\"," + variable + ")";
      return true;
  }
  // Marked before the comparison, because a following maximum replaces it with one that covers
  // both limits.
  g.saved = g.code.size();
  // With both limits the test also requires the minimum not to exceed the maximum, so reversed
  // limits reject nothing. For limits 1 and 10, the value 12 fails the second comparison and
  // ~~C_RET becomes 0.
  g.code += maxAfterMin ? "IF( " + read + "(\"~~C_MIN\") <= " + read + "(\"~~C_MAX\"))\r\n   AND\r\n  (NOT("
                        : std::string("IF (\r\n    NOT(");
  if (g.part == kMinimum || maxAfterMin) g.code += " " + field + " >= " + read + "(\"~~C_MIN\")";
  if (g.part == kMaximum) {
    if (g.hasMinimum) g.code += " )\r\n    OR\r\n    NOT(";
    g.code += " " + field + " <= " + read + "(\"~~C_MAX\")";
  }
  g.code += " )\r\n   )\r\nTHEN\r\n r=SetVal(\"~~C_RET\",0)\r\nEND IF";
  return true;
}

// One part of the field's procedure; the error, kNoError on success.
Error GENERATEPART(std::string text, const std::string& other) {
  Generator& g = generator();
  // In a test leading blanks are dropped, and text made only of blanks counts as empty.
  if (g.test) text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
  if (text.empty()) return kEmptyText;
  std::string name = procedureName(g.fieldName, g.procKind);
  bool maxAfterMin = g.part == kMaximum && g.hasMinimum;
  // A maximum after a minimum gets no header because it continues the procedure the minimum
  // opened.
  if (!maxAfterMin) {
    g.code += g.test || g.procKind == kControlled ? "\r\nDECLARE SUB " + name + "()\r\nSUB " + name + "()\r\n"
                                                  : "\r\nSUB " + name + "()\r\n";
  }
  if (!g.test) {
    // The calls for both limits are written with the first part, ahead of the point the code is
    // later cut back to. A maximum that follows a minimum therefore finds its calls already in
    // place.
    bool calls = g.procKind == kEvaluated ? CALLREFERENCEDFIELDS(text, true)
                 : g.part == kMinimum || !g.hasMinimum
                     ? CALLREFERENCEDFIELDS(text, true) && CALLREFERENCEDFIELDS(other, false)
                     : true;
    if (!calls) return kGenerationFailed;
  }
  if (!GENERATEEXPRESSION(text)) return kGenerationFailed;
  g.code += "\r\nEND SUB\r\n";
  // Compiles everything gathered so far: the minimum alone first, then the procedure with both
  // limits.
  if (g.test && !TESTCOMPILE(g.code)) return kGenerationFailed;
  return kNoError;
}

std::string hostString(WORD id) {
  char text[80] = {};
  // The built-in texts serve when the host has no such string. Host strings must take the same
  // arguments in the same order, as the callers pass them by position.
  if (LoadString(task().host.instance, id, text, sizeof text) > 0) return text;
  switch (id) {
    case kNotGenerated: return "The field checking of this form could not be generated.";
    case kExpressionName: return "expression";
    case kMinimumName: return "minimum";
    case kMaximumName: return "maximum";
    case kControlledName: return "controlled";
    case kEvaluatedName: return "evaluated";
    case kEmptyFormat: return "The %s is empty.";
    case kInvalidFormat: return "The %s is not valid.";
    case kInvalidCaption: return "Field Checking";
    case kNoLimitsFormat: return "A %s field needs a minimum or a maximum.";
    case kBadNameFormat: return "\"%c\" may only end a name: %s (%s field).";
    default: return "";
  }
}

// Does nothing without a dialog or when the control is missing.
void focusOn(HWND dialog, int control, bool select) {
  HWND item = dialog != 0 ? GetDlgItem(dialog, control) : 0;
  if (item == 0) return;
  SetFocus(item);
  if (select) SendMessage(item, EM_SETSEL, 0, MAKELONG(0, -1));
}

// REPORTCHECKERROR.
void REPORTCHECKERROR(HWND dialog, Error error) {
  Generator& g = generator();
  // Outside a test there is no control to return to, so one general message is shown whatever the
  // error.
  if (!g.test) {
    MessageBox(0, hostString(kNotGenerated).c_str(), nullptr, MB_TASKMODAL);
    g.fieldName.clear();
    return;
  }
  // The part and kind are read from the state in which the generation stopped.
  std::string part = hostString(g.part == kMinimum ? kMinimumName : g.part == kMaximum ? kMaximumName : kExpressionName);
  std::string kind = hostString(g.procKind == kControlled ? kControlledName : kEvaluatedName);
  MessageBeep(0);
  char message[256];
  switch (error) {
    case kEmptyText:
      wsprintf(message, hostString(kEmptyFormat).c_str(), part.c_str());
      MessageBox(0, message, nullptr, MB_TASKMODAL);
      focusOn(dialog, g.focus, false);
      break;
    case kGenerationFailed:
      if (g.badName) {
        wsprintf(message, hostString(kBadNameFormat).c_str(), g.badType, g.badNameText.c_str(), kind.c_str());
      } else {
        wsprintf(message, hostString(kInvalidFormat).c_str(), part.c_str());
      }
      MessageBox(0, message, hostString(kInvalidCaption).c_str(), MB_TASKMODAL);
      focusOn(dialog, g.focus, true);
      break;
    case kNoLimits:
      wsprintf(message, hostString(kNoLimitsFormat).c_str(), kind.c_str());
      MessageBox(0, message, nullptr, MB_TASKMODAL);
      // This error is returned before a focus control is set for the field, so the minimum's
      // control is named directly.
      focusOn(dialog, kMinimumControl, false);
      break;
    default: break;
  }
  g.fieldName.clear();
}

// The width excludes the terminator and must not exceed kExpressionWidth.
std::string controlText(HWND dialog, int control, int width) {
  char text[kExpressionWidth + 1] = {};
  GetDlgItemText(dialog, control, text, width + 1);
  return text;
}

// The Input Box's checking text in the work copy.
std::string inputBoxCheckingText() {
  // The length is bounded because the stored text may fill all 128 characters without a
  // terminator.
  const char* p = reinterpret_cast<const char*>(validationWork().inputBox + input_box::kCheckArgument);
  return std::string(p, strnlen(p, kExpressionWidth));
}
void setInputBoxCheckingText(const std::string& text) {
  char* p = reinterpret_cast<char*>(validationWork().inputBox + input_box::kCheckArgument);
  // Clears everything up to the help text, so no remainder of a longer earlier text stays behind
  // the new one.
  std::memset(p, 0, input_box::kHelpText - input_box::kCheckArgument);
  lstrcpyn(p, text.c_str(), kExpressionWidth + 1);
}

// GENERATECHECK of a controlled field; the error.
Error generateControlled(HWND dialog) {
  Generator& g = generator();
  std::string minimum, maximum;
  if (g.test) {
    minimum = controlText(dialog, kMinimumControl, kLimitControlWidth);
    maximum = controlText(dialog, kMaximumControl, kLimitControlWidth);
  } else {
    char first[kLimitWidth + 1], second[kLimitWidth + 1];
    SPLITSEMICOLONPAIR(inputBoxCheckingText().c_str(), first, second);
    minimum = first;
    maximum = second;
  }
  if (minimum.empty() && maximum.empty()) return kNoLimits;
  // Set before either part runs, since the maximum's code depends on it.
  g.hasMinimum = !minimum.empty();
  if (g.hasMinimum) {
    g.part = kMinimum;
    g.focus = kMinimumControl;
    if (Error e = GENERATEPART(minimum, maximum); e != kNoError) return e;
  }
  if (!maximum.empty()) {
    g.part = kMaximum;
    g.focus = kMaximumControl;
    if (Error e = GENERATEPART(maximum, minimum); e != kNoError) return e;
  }
  // The semicolon is written even when one limit is empty, as in "1;", because SPLITSEMICOLONPAIR
  // returns two empty limits without it. Two limits of 63 characters and the semicolon make 127,
  // which fits the 128 allowed.
  if (g.fieldKind == kKindInputBox) setInputBoxCheckingText(minimum + ";" + maximum);
  return kNoError;
}

// GENERATECHECK of an evaluated field; the error.
Error generateEvaluated(HWND dialog) {
  Generator& g = generator();
  g.part = kExpression;
  g.focus = kMinimumControl;
  std::string text;
  if (g.fieldKind == kKindDataField) {
    DWORD expression = getU32(validationWork().dataField, data_field::kCheckArgument);
    // A zero far pointer means no expression and ends in the empty text error.
    text = expression != 0 ? FARTEXT(expression) : "";
  } else if (g.test) {
    text = controlText(dialog, kMinimumControl, kExpressionWidth);
    // Stored before it is known to be valid; if the generation fails, switchInputBoxChecking
    // clears it again.
    setInputBoxCheckingText(text);
  } else {
    text = inputBoxCheckingText();
  }
  Error error = GENERATEPART(text, "");
  // Records whether the field now has its own evaluation, replacing an entry made earlier when
  // another field referred to it.
  if (!g.test) enterFieldName(g.fieldName, error == kNoError, true);
  return error;
}

bool GENERATECHECK(HWND dialog, WORD mode) {
  Generator& g = generator();
  // The mode is used directly as the procedure kind, so both must keep the same numbers.
  g.procKind = mode;
  Error error = mode == kControlled ? generateControlled(dialog) : generateEvaluated(dialog);
  if (error == kNoError) return true;
  REPORTCHECKERROR(dialog, error);
  return false;
}

void beginField(WORD kind, WORD test) {
  Generator& g = generator();
  g.fieldKind = kind;
  g.test = test != 0;
  g.fieldName = validationWork().fieldName;
  // Outside a test nothing is freed here, so the code of one field is added after that of the
  // fields before it.
  if (g.test) freeGeneration();
}

void switchInputBoxChecking(bool on, WORD mode) {
  uint8_t* p = validationWork().inputBox;
  DWORD flags = getU32(p, input_box::kInputFlags);
  putU32(p, input_box::kInputFlags, on ? flags | kInputChecked : flags & ~kInputChecked);
  // Switching off also clears the text and the mode, whatever mode was passed, so flag, text and
  // mode agree.
  if (!on) {
    setInputBoxCheckingText("");
    mode = 0;
  }
  putU16(p, input_box::kCheckMode, mode);
}

}  // namespace

// Keeps one entry per name, compared without case. If Total refers to Price, Price is entered
// without an evaluation and updated once its own is generated; in the opposite order the reference
// leaves the entry alone.
void enterFieldName(const std::string& name, bool ownEvaluation, bool replace) {
  Generator& g = generator();
  for (FieldNameEntry& e : g.names) {
    if (lstrcmpi(e.name.c_str(), name.c_str()) != 0) continue;
    if (replace) e.ownEvaluation = ownEvaluation;
    return;
  }
  g.names.push_back({name, ownEvaluation});
}

}  // namespace plt::designer

using namespace plt;
using namespace plt::designer;

void SPLITSEMICOLONPAIR(LPCSTR text, LPSTR first, LPSTR second) {
  // Both buffers need 64 bytes. Null text or text without a semicolon leaves both empty: "5" gives
  // no first part, while "5;" gives "5".
  first[0] = second[0] = '\0';
  const char* semicolon = text != nullptr ? std::strchr(text, ';') : nullptr;
  if (semicolon == nullptr) return;
  size_t length = std::min<size_t>(static_cast<size_t>(semicolon - text), 63);
  std::memcpy(first, text, length);
  first[length] = '\0';
  lstrcpyn(second, semicolon + 1, 64);
}

WORD GENERATEFIELDCODE(HWND dialog, WORD test) {
  beginField(kKindInputBox, test);
  WORD mode = getU16(validationWork().inputBox, input_box::kCheckMode);
  if (test != 0) {
    LRESULT chosen = SendDlgItemMessage(dialog, 119, CB_GETCURSEL, 0, 0);
    // A test takes the mode from the dialog instead of the stored one; no selection counts as no
    // checking.
    mode = chosen >= 0 ? static_cast<WORD>(chosen) : 0;
  }
  bool ok = true;
  if (mode == 1 || mode == 2) {
    ok = GENERATECHECK(dialog, mode);
    // The outcome decides the stored state: a failed generation switches the field's checking off.
    switchInputBoxChecking(ok, mode);
  } else {
    switchInputBoxChecking(false, 0);
  }
  if (!ok || test != 0 || mode == 0) freeGeneration();
  return ok ? 1 : 0;
}

WORD GENERATEDATAFIELDCODE(HWND dialog, WORD test) {
  // The 0x4000 bit is masked out so that it does not affect the mode comparison.
  WORD mode = getU16(validationWork().dataField, data_field::kCheckWord) & ~0x4000;
  // These two modes need no generated code and count as success; values other than 2 are refused
  // below.
  if (mode == 0 || mode == 1) return 1;
  if (mode != 2) return 0;
  beginField(kKindDataField, test);
  bool ok = GENERATECHECK(dialog, mode);
  // After a successful real run the code stays for the caller.
  if (!ok || test != 0) freeGeneration();
  return ok ? 1 : 0;
}

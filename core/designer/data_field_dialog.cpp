// The data field dialog (see data_field_dialog.h).
#include "designer/data_field_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "designer/data_field_pieces.h"
#include "designer/designer_state.h"
#include "designer/dialog_controls.h"
#include "designer/generator_validation.h"
#include "designer/property_dialogs.h"
#include "kernel/locked_block.h"
#include "model/data_field_values.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/mask_templates.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;
using namespace plt::designer::field_dialog;

namespace {

constexpr WORD kModeNone = 0, kModeEvaluated = 2;
// The check word shares its 16 bits: these low 14 hold the checking mode, and confirm keeps the
// top two as it finds them. With 0xC001 stored, choosing the evaluated mode gives (0xC001 &
// ~0x3FFF) | 2 = 0xC002.
constexpr WORD kModeBits = 0x3FFF;
constexpr int kHelpWidth = 254, kExpressionWidth = 128;
// The text limit also stands in for a stored length of 0 when the dialog starts. The length box
// accepts three digits, so confirm cuts numbers and text back to these values.
constexpr int kTextLimit = 255, kIntegerLimit = 10, kFloatLimit = 15;
constexpr size_t kSampleLimit = 40;
constexpr DWORD kMaskEntrySize = 31;
// These values are also the line indexes of kNumberKinds and the row indexes of kBases in
// numberFormats, so the three must keep the same order.
constexpr WORD kKindNumber = 0, kKindCurrency = 1, kKindPercentage = 2;

// The line index is what the record stores as its first format word, and it picks the sample
// below. Reordering the lines would change the meaning of forms already saved.
const char* const kTypingRules[] = {"Any Character", "Alphabetic", "Alphanumeric", "Numeric", "Password"};
const char* const kNumberKinds[] = {"Number", "Currency", "Percentage"};
// The 30-character text sample of each typing rule.
const char* const kTextSamples[] = {"Ab1-Cd2+Ef3*Gh4/Ij5=Kl6$Mn7%Op", "AbCdEfGhIjKlMnOpQrStUvWxYzAbCd",
                                    "A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5", "123456789012345678901234567890",
                                    "##############################"};

// One shared work area serves the dialog: DATAFIELDRUN fills it before the dialog opens, the
// handlers below change it, and it holds the copy of the record being edited. Two such dialogs
// could not run side by side.
DataFieldWork& work() { return state().dataField; }

// Locks the copy just for this read, so callers need no lock of their own. A copy that cannot be
// locked reads as 0.
WORD copyWord(size_t offset) {
  platform::LockedBlock<const uint8_t> p{work().copy};
  return p ? getU16(p.get(), offset) : 0;
}
void setCopyWord(size_t offset, WORD value) {
  platform::LockedBlock<uint8_t> p{work().copy};
  if (p) putU16(p.get(), offset, value);
}
// Replaces a far-heap text of the copy (empty: none).
void setCopyText(size_t offset, const char* text) {
  platform::LockedBlock<uint8_t> p{work().copy};
  if (!p) return;
  // The old text is freed before the new one is duplicated, so the text passed in must not be the
  // one already stored at this offset.
  FARFREE(getU32(p.get(), offset));
  putU32(p.get(), offset, text != nullptr && text[0] != '\0' ? _OPTILSTRCPY(0, text) : 0);
}
// Answers a string of its own, which stays usable after the block is unlocked or the stored text
// is replaced.
std::string copyText(size_t offset) {
  platform::LockedBlock<const uint8_t> p{work().copy};
  return p ? std::string(FARTEXT(getU32(p.get(), offset))) : std::string();
}
// Read from the copy on each call, so numberKind, numberFormat and the others follow a type change
// as soon as changeFieldType has rewritten the copy.
WORD valueType() { return copyWord(data_field::kValueType); }

// The formats of a number kind: the base patterns with the decimals put after each integer part,
// in the order of the list (floats list one decimal first, integers none).
std::vector<std::string> numberFormats(WORD kind, bool real) {
  static const char* const kBases[3][4] = {{"0", "#,##0", "#,##0;(#,##0)", nullptr},
                                           {"$#,##0;($#,##0)", "$#,##0;-$#,##0", "#,##0$;(#,##0$)", "#,##0$;-#,##0$"},
                                           {"0%", nullptr, nullptr, nullptr}};
  static const char* const kIntegerDecimals[] = {"", ".0", ".00", ".*"};
  static const char* const kRealDecimals[] = {".0", ".00", "", ".*"};
  // A float percentage uses the integer order, so its format without decimals comes first and
  // "0%.*" style entries keep the same index for both number types.
  const char* const* decimals = real && kind != kKindPercentage ? kRealDecimals : kIntegerDecimals;
  std::vector<std::string> out;
  // The decimals form the outer loop, so an index is decimals * patterns in the row + pattern. For
  // a float currency, index 5 is 1 * 4 + 1: the second decimals entry on the second pattern,
  // "$#,##0.00;-$#,##0.00". Stored formats are these indexes, so the order must not change.
  for (int d = 0; d < 4; ++d) {
    for (const char* base : kBases[std::min<WORD>(kind, 2)]) {
      if (base == nullptr) break;
      std::string text;
      for (const char* c = base; *c != '\0'; ++c) {
        text += *c;
        // The decimals go in after each 0, which reaches both the positive and the negative
        // section: "#,##0;(#,##0)" with ".00" becomes "#,##0.00;(#,##0.00)".
        if (*c == '0') text += decimals[d];
      }
      out.push_back(text);
    }
  }
  return out;
}

// The "*" formats, whose number of decimals the user sets.
bool ownDecimals(WORD kind, WORD format) {
  // The ranges are the last group of numberFormats, whose fourth decimals entry is ".*": three
  // number patterns put it at 9 to 11, four currency patterns at 12 to 15, and the single
  // percentage pattern at 3. A pattern added there moves these bounds.
  switch (kind) {
    case kKindNumber: return format >= 9 && format <= 11;
    case kKindCurrency: return format >= 12 && format <= 15;
    default: return format == 3;
  }
}

// Both functions answer references, so callers also assign through them. Integers and floats
// remember their kinds apart, which lets the user switch between the types without losing either
// choice.
WORD& numberKind() { return valueType() == kFieldLong ? work().integerKind : work().floatKind; }
WORD& numberFormat() {
  // Each kind has its own remembered format, so going from Number to Currency and back finds the
  // earlier format again. The cap keeps a larger kind inside the arrays.
  WORD kind = std::min<WORD>(numberKind(), 2);
  return valueType() == kFieldLong ? work().integerFormats[kind] : work().floatFormats[kind];
}

// Answers CB_ERR, which is negative, when no line is chosen; onCommand tests for that before it
// stores the index.
int selection(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)); }
void select(HWND dialog, int id, int line) { SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(line), 0); }

// The chosen line's index becomes the stored value, so the combo box has to keep the lines in the
// order given here.
void fillList(HWND dialog, int id, const std::vector<std::string>& lines, int chosen) {
  SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
  for (const std::string& line : lines) SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  select(dialog, id, chosen);
}
template <size_t N>
std::vector<std::string> lines(const char* const (&texts)[N]) {
  return std::vector<std::string>(std::begin(texts), std::end(texts));
}

std::string numberSample(HWND dialog) {
  WORD kind = numberKind(), format = numberFormat();
  // The decimals come from the control because the copy receives them only in confirm; an empty
  // box reads as 0.
  WORD decimals = static_cast<WORD>(GetDlgItemInt(dialog, kDecimals, nullptr, FALSE));
  bool real = valueType() == kFieldDouble;
  auto written = [&](double value) {
    char out[64] = {};
    if (real) _DFFLOATTOSTRING(value, kind, format, out, decimals);
    else _DFINTTOSTRING(static_cast<LONG>(value), kind, format, out, decimals);
    return std::string(out);
  };
  if (kind == kKindPercentage) return written(real ? 0.5 : 5);
  // The value is shown with both signs, so the negative section of a pattern can be seen as well.
  // The integer sample and its negation both fit a 32-bit LONG.
  double value = real ? 109876.5432109876 : 987654321;
  return written(value) + " ; " + written(-value);
}

void showSample(HWND dialog) {
  WORD type = valueType();
  std::string text;
  switch (type) {
    case kFieldText: {
      DataFieldWork& w = work();
      text = kTextSamples[std::min<WORD>(w.textRule, 4)];
      for (char& c : text) c = static_cast<char>(w.textCase == 2 ? std::toupper(c) : w.textCase == 1 ? std::tolower(c) : c);
      // The sample is no longer than the field itself: with a length of 10, the first rule shows
      // "Ab1-Cd2+Ef". It uses w.maxLength, so applyLengthRules has to run before this for the cut
      // to be current.
      text.resize(std::min<size_t>({text.size(), w.maxLength, kSampleLimit}));
      break;
    }
    case kFieldLong:
    case kFieldDouble: text = numberSample(dialog); break;
    case kFieldDate:
    // Dates and times leave the sample to their own routine and return, since the text built here
    // is empty for them and would otherwise be written to the sample control.
    case kFieldTime: DFSTYLESAMPLE(dialog); return;
    default: DFCLEARSAMPLE(dialog, type); return;
  }
  SetDlgItemText(dialog, kSample, text.c_str());
}

void checkCase(HWND dialog) {
  // Indexed by textCase: 0 as typed, 1 lower, 2 upper. The ids run in another order, with upper
  // between the other two, because the radio range below ends at kCaseLower and has to include all
  // three buttons.
  static const int kButtons[3] = {kCaseAsTyped, kCaseLower, kCaseUpper};
  CheckRadioButton(dialog, kCaseAsTyped, kCaseLower, kButtons[std::min<WORD>(work().textCase, 2)]);
}

// The length rules of field 242; on a change of type a masked field's combo box gets the focus
// and the remembered template.
void applyLengthRules(HWND dialog, bool typeChanged) {
  DataFieldWork& w = work();
  // The control is the source of the length, so it must be filled before this is called. Text
  // passes through unchanged here and is limited in confirm.
  int length = static_cast<int>(GetDlgItemInt(dialog, kLength, nullptr, FALSE));
  bool editable = true;
  switch (valueType()) {
    // Numbers are cut to their limit but may be shorter: an integer length of 25 becomes 10, while
    // 6 stays 6.
    case kFieldLong: length = std::min(length, kIntegerLimit); break;
    case kFieldDouble: length = std::min(length, kFloatLimit); break;
    case kFieldMasked: {
      if (typeChanged) {
        SetFocus(GetDlgItem(dialog, kTemplate));
        select(dialog, kTemplate, state().templates.remembered);
      }
      // Read after the selection above, so on a type change the length is that of the remembered
      // template, and on an edit that of the text typed so far.
      char text[kTemplateWidth + 1] = {};
      GetDlgItemText(dialog, kTemplate, text, sizeof text);
      length = templateDisplayLength(text);
      break;
    }
    case kFieldDate: {
      // The length follows from the date style and cannot be typed: style 1 gives 11, style 2
      // gives 8. The order must match the lines DFFILLDATESTYLES puts in the list.
      static const int kDateLengths[8] = {9, 11, 8, 10, 8, 10, 8, 10};
      length = kDateLengths[std::min<WORD>(w.dateStyle, 7)];
      editable = false;
      break;
    }
    case kFieldTime:
      length = 8;
      editable = false;
      break;
    default: break;
  }
  enable(dialog, kLength, editable);
  SetDlgItemInt(dialog, kLength, static_cast<UINT>(length), FALSE);
  w.maxLength = static_cast<WORD>(length);
}

// The checking controls: the mode radios with their label, the expression with its label (only
// for the evaluated mode). A mode the dialog does not offer leaves the radios unset.
void enableChecking(HWND dialog, bool on) {
  WORD mode = work().mode;
  for (int id : {kNoChecking, kEvaluated, kCheckingLabel}) enable(dialog, id, on);
  // The expression needs both the controls switched on and the evaluated mode, so a masked field,
  // which passes false, has it disabled whatever mode is remembered.
  enable(dialog, kExpression, on && mode == kModeEvaluated);
  enable(dialog, kExpressionLabel, on && mode == kModeEvaluated);
  if (on && (mode == kModeNone || mode == kModeEvaluated))
    CheckRadioButton(dialog, kNoChecking, kEvaluated, mode == kModeNone ? kNoChecking : kEvaluated);
}

// Refills the list for the current type and kind and selects the format remembered for that pair.
// It must run after numberKind has been assigned, or the list would belong to the previous kind.
void fillNumberFormats(HWND dialog) {
  fillList(dialog, kFormatList, numberFormats(numberKind(), valueType() == kFieldDouble), numberFormat());
  DFENABLEDECIMALS(dialog, ownDecimals(numberKind(), numberFormat()));
}

// Shows the controls of a value type (the copy reset for it when it changes).
void applyType(HWND dialog, WORD type) {
  DataFieldWork& w = work();
  // The copy has to change type first: numberKind, numberFormat, applyLengthRules and showSample
  // below all take the type from it. The record itself is untouched, so Cancel still drops the
  // change.
  if (type != valueType()) changeFieldType(w.copy, type);
  // The type radios have six consecutive ids in the order of the type values, so an id is
  // kTypeFirst plus the type; onCommand reverses this sum.
  CheckRadioButton(dialog, kTypeFirst, kTypeFirst + 5, kTypeFirst + type);
  switch (type) {
    case kFieldText:
      DFENABLEDECIMALS(dialog, FALSE);
      DFENABLETEMPLATE(dialog, FALSE);
      DFENABLECASE(dialog, TRUE);
      checkCase(dialog);
      DFENABLEKINDLIST(dialog, TRUE);
      fillList(dialog, kKindList, lines(kTypingRules), w.textRule);
      DFENABLEFORMATLIST(dialog, FALSE);
      break;
    case kFieldLong:
    case kFieldDouble:
      DFENABLECASE(dialog, FALSE);
      DFENABLETEMPLATE(dialog, FALSE);
      DFENABLEKINDLIST(dialog, TRUE);
      fillList(dialog, kKindList, lines(kNumberKinds), numberKind());
      DFENABLEFORMATLIST(dialog, TRUE);
      fillNumberFormats(dialog);
      break;
    case kFieldMasked:
      DFENABLEDECIMALS(dialog, FALSE);
      DFENABLECASE(dialog, FALSE);
      DFENABLEKINDLIST(dialog, FALSE);
      DFENABLEFORMATLIST(dialog, FALSE);
      enableChecking(dialog, false);
      DFENABLETEMPLATE(dialog, TRUE);
      break;
    default:
      DFENABLEDECIMALS(dialog, FALSE);
      DFENABLECASE(dialog, FALSE);
      DFENABLEKINDLIST(dialog, FALSE);
      DFENABLETEMPLATE(dialog, FALSE);
      DFENABLEFORMATLIST(dialog, TRUE);
      if (type == kFieldDate) DFFILLDATESTYLES(dialog);
      else DFFILLTIMESTYLES(dialog);
      select(dialog, kFormatList, type == kFieldDate ? w.dateStyle : w.timeStyle);
      break;
  }
  if (type != kFieldMasked) enableChecking(dialog, true);
  // The length comes before the sample, because the text sample is cut to the w.maxLength set
  // here.
  applyLengthRules(dialog, true);
  if (type != kFieldMasked) showSample(dialog);
}

// The record's format words become the remembered choices of its type.
void rememberRecordFormat() {
  DataFieldWork& w = work();
  // The first word holds the typing rule or the number kind; the third holds the case, number
  // format, date or time style, or template index. An integer record with 1 and 5 sets integerKind
  // to 1 and integerFormats[1] to 5.
  WORD first = copyWord(data_field::kFormat1), third = copyWord(data_field::kFormat3);
  switch (valueType()) {
    case kFieldText:
      w.textRule = std::min<WORD>(first, 4);
      w.textCase = std::min<WORD>(third, 2);
      break;
    case kFieldLong:
      w.integerKind = std::min<WORD>(first, 2);
      w.integerFormats[w.integerKind] = third;
      break;
    case kFieldDouble:
      w.floatKind = std::min<WORD>(first, 2);
      w.floatFormats[w.floatKind] = third;
      break;
    // This has to be set before applyType runs, since applyLengthRules selects the remembered line
    // in the template box.
    case kFieldMasked: state().templates.remembered = third; break;
    case kFieldDate: w.dateStyle = std::min<WORD>(third, 7); break;
    case kFieldTime: w.timeStyle = std::min<WORD>(third, 3); break;
    default: break;
  }
}

void initDialog(HWND dialog) {
  DataFieldWork& w = work();
  _GETINTLINFO();
  SendDlgItemMessage(dialog, kLength, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessage(dialog, kDecimals, EM_LIMITTEXT, 1, 0);
  SendDlgItemMessage(dialog, kTemplate, CB_LIMITTEXT, kTemplateWidth, 0);
  SendDlgItemMessage(dialog, kHelp, EM_LIMITTEXT, kHelpWidth + 1, 0);
  SetDlgItemText(dialog, kHelp, copyText(data_field::kHelpText).c_str());
  // The templates must be in the box before applyType, which for a masked field selects one of
  // them and measures its text.
  DFFILLTEMPLATES(dialog);
  w.mode = copyWord(data_field::kCheckWord) & kModeBits;
  // Length and decimals go into their controls before applyType, because applyLengthRules and
  // numberSample read them from there and not from the copy.
  SetDlgItemInt(dialog, kLength, copyWord(data_field::kMaxLength), FALSE);
  SetDlgItemInt(dialog, kDecimals, copyWord(data_field::kFormat2), FALSE);
  check(dialog, kStartsDisabled, w.inputDisabled);
  WORD type = std::min<WORD>(valueType(), 5);
  rememberRecordFormat();
  // The work area outlives the dialog, so an expression from an earlier run has to be cleared. It
  // is set again below only for the evaluated mode; an argument that belongs to another mode is
  // thus tried like a new expression if the user switches.
  w.startExpression.clear();
  if (type != kFieldMasked) {
    SendDlgItemMessage(dialog, kExpression, EM_LIMITTEXT, kExpressionWidth, 0);
    std::string argument = copyText(data_field::kCheckArgument);
    SetDlgItemText(dialog, kExpression, argument.c_str());
    if (w.mode == kModeEvaluated) w.startExpression = argument;
  }
  applyType(dialog, type);
}

// A new expression passes the designer's validation generator, tried on a copy of the record.
bool expressionAccepted(HWND dialog, const char* expression) {
  DataFieldWork& w = work();
  ValidationWork& v = validationWork();
  {
    // The inner block ends the form view before the generator is called; the field name is copied
    // out because it is needed after that.
    FormView form(formOfWindow(w.formWindow));
    if (!form.inUse(w.index)) return false;
    lstrcpyn(v.fieldName, FARTEXT(form.object(w.index).name()), sizeof v.fieldName);
  }
  {
    platform::LockedBlock<const uint8_t> p{w.copy};
    if (!p) return false;
    // The bytes are copied together with their text pointers, so the trial record shares its texts
    // with the copy. Only the check argument is replaced by a text of its own, and that one alone
    // is freed afterwards.
    std::memcpy(v.dataField, p.get(), data_field::kSize);
  }
  DWORD trial = _OPTILSTRCPY(0, expression);
  putU32(v.dataField, data_field::kCheckArgument, trial);
  putU16(v.dataField, data_field::kCheckWord, kModeEvaluated);
  bool accepted = GENERATEDATAFIELDCODE(dialog, 1) != 0;
  // Cleared before the text is freed, so the work record is not left pointing at released memory.
  putU32(v.dataField, data_field::kCheckArgument, 0);
  FARFREE(trial);
  return accepted;
}

// OK: false keeps the dialog open (a new expression that does not pass).
bool confirm(HWND dialog) {
  DataFieldWork& w = work();
  char help[kHelpWidth + 1] = {}, expression[kExpressionWidth + 1] = {};
  GetDlgItemText(dialog, kHelp, help, sizeof help);
  GetDlgItemText(dialog, kExpression, expression, sizeof expression);
  WORD checkWord = copyWord(data_field::kCheckWord);
  if (w.mode == kModeEvaluated && expression[0] != '\0') {
    // An expression equal to the one the dialog started with, case aside, is not tried again. A
    // refusal returns before anything is written to the copy, so the user can go on editing from
    // the same state.
    if (lstrcmpi(expression, w.startExpression.c_str()) != 0 && !expressionAccepted(dialog, expression)) return false;
    setCopyText(data_field::kCheckArgument, expression);
    setCopyWord(data_field::kCheckWord, static_cast<WORD>((checkWord & ~kModeBits) | kModeEvaluated));
  } else if (w.mode == kModeNone || w.mode == kModeEvaluated) {
    // Reached for no checking and also for the evaluated mode with an empty expression, which is
    // stored as no checking.
    setCopyText(data_field::kCheckArgument, nullptr);
    setCopyWord(data_field::kCheckWord, static_cast<WORD>(checkWord & ~kModeBits));
  }
  // Any other mode (a range check made elsewhere) keeps its word and its argument.
  setCopyText(data_field::kHelpText, help);
  int length = static_cast<int>(GetDlgItemInt(dialog, kLength, nullptr, FALSE));
  WORD decimals = static_cast<WORD>(GetDlgItemInt(dialog, kDecimals, nullptr, FALSE));
  // Types without a kind or typing rule store 0 as the first word, so nothing from an earlier type
  // stays behind.
  WORD first = 0, third = 0;
  switch (valueType()) {
    case kFieldText:
      length = std::min(length, kTextLimit);
      first = w.textRule;
      third = w.textCase;
      break;
    case kFieldLong:
    case kFieldDouble:
      length = std::min(length, valueType() == kFieldLong ? kIntegerLimit : kFloatLimit);
      first = numberKind();
      third = numberFormat();
      // Only number types write the decimals; for the others the second format word keeps its
      // value.
      setCopyWord(data_field::kFormat2, decimals);
      break;
    case kFieldMasked:
      // For a masked field the length comes from the template and not from the length box, and the
      // stored format is the template's line index.
      length = DFTAKETEMPLATE(dialog);
      third = static_cast<WORD>(state().templates.remembered);
      break;
    case kFieldDate: third = w.dateStyle; break;
    case kFieldTime: third = w.timeStyle; break;
    default: break;
  }
  setCopyWord(data_field::kMaxLength, static_cast<WORD>(length));
  setCopyWord(data_field::kFormat1, first);
  setCopyWord(data_field::kFormat3, third);
  return true;
}

// True when the copy's type, length or the format words that matter for its type differ from the
// record's, so that the value is reset.
bool formatChanged(const uint8_t* record, const uint8_t* copy) {
  auto differs = [&](size_t offset) { return getU16(record, offset) != getU16(copy, offset); };
  if (differs(data_field::kValueType) || differs(data_field::kMaxLength)) return true;
  switch (getU16(copy, data_field::kValueType)) {
    // The case does not count, so going from lower to upper keeps the value. For numbers a change
    // of decimals alone keeps it too, as the second format word is not compared.
    case kFieldText: return differs(data_field::kFormat1);
    case kFieldLong:
    case kFieldDouble: return differs(data_field::kFormat1) || differs(data_field::kFormat3);
    default: return differs(data_field::kFormat3);
  }
}

// The form's mask list becomes the dialog's template list, with an empty entry after its last one.
void keepTemplates(HWND formWindow) {
  TemplateList& t = state().templates;
  if (t.block == 0) return;
  // Room for entries 0 to last plus the empty one: with last = 2 that is 4 * 31 = 124 bytes, and
  // the empty entry starts at 93.
  DWORD needed = static_cast<DWORD>(t.last + 2) * kMaskEntrySize;
  if (GlobalSize(t.block) < needed) {
    // GlobalReAlloc may answer a different handle, so the list takes the new one. On failure the
    // old block stays valid and is kept.
    if (HGLOBAL grown = GlobalReAlloc(t.block, needed, GMEM_MOVEABLE | GMEM_ZEROINIT)) t.block = grown;
  }
  // The size is tested again because growing may have failed; the empty entry is then left out
  // rather than written past the end of the block.
  if (platform::LockedBlock<uint8_t> p{t.block}; p && GlobalSize(t.block) >= needed)
    std::memset(p.get() + (t.last + 1) * kMaskEntrySize, 0, kMaskEntrySize);
  FormView form(formOfWindow(formWindow));
  // Set even when the block did not grow, since the list may hold another handle than the form
  // does. From here the block belongs to the form, which is why DATAFIELDRUN then drops the list
  // without releasing it.
  form.setMaskHandle(t.block);
}

// Writes the confirmed copy over the object's record (a record too short for it is replaced).
// Answers whether the value must be reset, or nothing when the copy could not be stored (no
// memory for a record, a block that cannot be locked): the record is then left as it was.
std::optional<bool> storeCopy(HWND formWindow, int index) {
  DataFieldWork& w = work();
  platform::LockedBlock<const uint8_t> copy{w.copy};
  if (!copy) return std::nullopt;
  FormView form(formOfWindow(formWindow));
  ObjectSlot object = form.object(index);
  const HGLOBAL old = object.props();
  // A missing block counts as too short. The replacement is allocated before the object is
  // touched, so a failed allocation leaves the object with its old record.
  const bool tooShort = old == 0 || GlobalSize(old) < data_field::kSize;
  const HGLOBAL props = tooShort ? allocBlock(data_field::kSize) : old;
  if (props == 0) return std::nullopt;
  bool changed;
  {
    platform::LockedBlock<uint8_t> record{props};
    if (!record) {
      // Only a block allocated here is freed; otherwise props is the object's own record.
      if (tooShort) GlobalFree(props);
      return std::nullopt;
    }
    // Every block is had: from here on the object changes.
    freeDataFieldTexts(props);
    // The comparison must come before the copy below overwrites the old words.
    changed = formatChanged(record.get(), copy.get());
    // This moves the text pointers too, so the texts now belong to the record. The caller must not
    // free them through the copy after a stored result.
    std::memcpy(record.get(), copy.get(), data_field::kSize);
  }
  const WORD flags = object.flags();
  object.setFlags(w.inputDisabled ? flags | kObjectInputDisabled : flags & ~kObjectInputDisabled);
  if (tooShort) {
    // The object gets the new block before the old one is freed, so it does not hold a released
    // handle in between.
    object.setProps(props);
    if (old != 0) GlobalFree(old);
  }
  return changed;
}

// Answers 0 for a window without a valid form as well as for a form without masks; the caller
// treats both as an empty list.
HGLOBAL formMasks(HWND formWindow) {
  FormView form(formOfWindow(formWindow));
  return form.valid() ? form.maskHandle() : 0;
}

void onCommand(HWND dialog, int id, WORD code) {
  DataFieldWork& w = work();
  WORD type = valueType();
  switch (id) {
    case kTemplate:
      if (code == CBN_EDITCHANGE && type == kFieldMasked) applyLengthRules(dialog, false);
      // CBN_SELCHANGE arrives before the edit part shows the chosen line. The posted message is
      // handled after that, so the length is measured on the new template and not on the previous
      // text.
      if (code == CBN_SELCHANGE) PostMessage(dialog, WM_COMMAND, kTemplate, MAKELPARAM(GetDlgItem(dialog, kTemplate), CBN_EDITCHANGE));
      return;
    case kCaseAsTyped: case kCaseUpper: case kCaseLower:
      w.textCase = id == kCaseAsTyped ? 0 : id == kCaseUpper ? 2 : 1;
      checkCase(dialog);
      showSample(dialog);
      return;
    case kStartsDisabled:
      w.inputDisabled = !w.inputDisabled;
      check(dialog, kStartsDisabled, w.inputDisabled);
      return;
    case kKindList:
      // Other notifications of the box are ignored, and so is a change without a chosen line,
      // whose index of -1 would become 65535 as a WORD.
      if (code != CBN_SELCHANGE || selection(dialog, kKindList) < 0) return;
      if (type == kFieldText) {
        w.textRule = static_cast<WORD>(selection(dialog, kKindList));
      } else if (type == kFieldLong || type == kFieldDouble) {
        numberKind() = static_cast<WORD>(selection(dialog, kKindList));
        fillNumberFormats(dialog);
      }
      showSample(dialog);
      return;
    case kFormatList:
      if (code != CBN_SELCHANGE || selection(dialog, kFormatList) < 0) return;
      if (type == kFieldLong || type == kFieldDouble) {
        numberFormat() = static_cast<WORD>(selection(dialog, kFormatList));
        DFENABLEDECIMALS(dialog, ownDecimals(numberKind(), numberFormat()));
      } else if (type == kFieldDate) {
        w.dateStyle = static_cast<WORD>(selection(dialog, kFormatList));
        // Date styles differ in length, so the length is worked out again. Times have a fixed
        // length and need no such step.
        applyLengthRules(dialog, false);
      } else if (type == kFieldTime) {
        w.timeStyle = static_cast<WORD>(selection(dialog, kFormatList));
      }
      showSample(dialog);
      return;
    case kNoChecking:
    case kEvaluated:
      w.mode = id == kNoChecking ? kModeNone : kModeEvaluated;
      enableChecking(dialog, true);
      if (id == kEvaluated) {
        SendDlgItemMessage(dialog, kExpression, EM_LIMITTEXT, kExpressionWidth, 0);
        SetFocus(GetDlgItem(dialog, kExpression));
        SendDlgItemMessage(dialog, kExpression, EM_SETSEL, 0, MAKELONG(0, -1));
      }
      return;
    case IDOK:
      if (confirm(dialog)) EndDialog(dialog, 1);
      return;
    case IDCANCEL: EndDialog(dialog, 0); return;
    default:
      // The type radios are handled by range, the id less kTypeFirst being the type. Ids that
      // reach this point and lie outside the range do nothing.
      if (id >= kTypeFirst && id <= kTypeFirst + 5) applyType(dialog, static_cast<WORD>(id - kTypeFirst));
      return;
  }
}

// Decides which commands DATAFIELDDLGPROC reports as processed. The expression, length and
// decimals boxes are listed although onCommand takes no action for them; their text is read when
// it is needed. A new control needs an entry here as well as a case in onCommand.
bool handles(int id) {
  switch (id) {
    case kTemplate: case kCaseAsTyped: case kCaseUpper: case kCaseLower: case kStartsDisabled: case kKindList:
    case kFormatList: case kNoChecking: case kEvaluated: case kExpression: case kLength: case kDecimals:
    case IDOK: case IDCANCEL:
      return true;
    default:
      return id >= kTypeFirst && id <= kTypeFirst + 5;
  }
}

}  // namespace

// Edits the current data field of the form on a private copy and writes it back only after OK.
// Answers 1 when the copy was stored; 0 means Cancel, a failed store, or no data field to edit.
WORD DATAFIELDRUN(HWND formWindow) {
  DataFieldWork& w = work();
  int index = currentObject(formWindow);
  HGLOBAL props;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.inUse(index) || form.object(index).kind() != kKindDataField) return 0;
    props = form.object(index).props();
    w.inputDisabled = (form.object(index).flags() & kObjectInputDisabled) != 0;
  }
  if (props == 0) return 0;
  w.copy = copyBlock(props, data_field::kSize);
  if (w.copy == 0) return 0;
  // The block copy still points at the record's texts. With texts of its own, the copy can replace
  // or free them without touching the record, and Cancel can discard them all.
  duplicateDataFieldTexts(w.copy);
  if (copyWord(data_field::kMaxLength) == 0) setCopyWord(data_field::kMaxLength, kTextLimit);
  w.formWindow = formWindow;
  w.index = index;
  HGLOBAL masks = formMasks(formWindow);
  TemplateList& t = state().templates;
  t = TemplateList{};
  if (masks != 0) {
    // The list starts on the form's own block, not on a copy. The loop below then counts up to the
    // first empty entry, leaving last at the final template in use.
    t.block = masks;
    t.capacity = static_cast<int>(GlobalSize(masks) / kMaskEntrySize);
    char text[kMaskEntrySize];
    while (MASKTEXTAT(masks, t.last + 1, text) != 0) ++t.last;
  }
  int result = DialogBox(task().host.instance, "DATAFIELD", formWindow, DATAFIELDDLGPROC);
  bool stored = false;
  if (result == 1) {
    // Done before the record is stored, so the templates stay with the form even if storeCopy
    // fails.
    keepTemplates(formWindow);
    std::optional<bool> changed = storeCopy(formWindow, index);
    stored = changed.has_value();
    if (changed.value_or(false)) {
      FormView form(formOfWindow(formWindow));
      // The properties are fetched from the object again, since storeCopy may have replaced the
      // block that props still names.
      TEXTTOFIELDVALUE(form.object(index).props(), 0, 0);
    }
    if (stored) destroyWindowOf(formWindow, index);
  }
  // The copy's texts went over to the record when it was stored; otherwise they are the copy's.
  if (!stored) freeDataFieldTexts(w.copy);
  GlobalFree(w.copy);
  w.copy = 0;
  // After OK the block belongs to the form, so the list is only emptied; after Cancel it is
  // released, with the form's original handle passed along.
  if (result == 1) state().templates = TemplateList{};
  else releaseTemplates(masks);
  return stored ? 1 : 0;
}

PLT_API BOOL DATAFIELDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    initDialog(dialog);
    // FALSE tells Windows to leave the focus alone: for a masked field applyLengthRules has
    // already moved it to the template box.
    return valueType() == kFieldMasked ? FALSE : TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  int id = static_cast<int>(wParam);
  if (!handles(id)) return FALSE;
  // In the 16-bit message layout the notification code is the high word of lParam and the
  // control's window the low word, the same packing onCommand uses when it posts to itself.
  onCommand(dialog, id, HIWORD(lParam));
  return TRUE;
}

// LANGREF's tables and exports. Every syntax record comes from the script engine's table of
// built-ins (script/builtins.h); the optional arguments and their defaults are LANGREF's own.
#include "langref.h"

#include <cstring>

#include "script/builtins.h"
#include "win16.h"

namespace langref {

using plt::script::kFirstBuiltin;
using plt::script::kFirstCommand;
using plt::script::kLastBuiltin;
using plt::script::kLastCommand;


namespace {

// One optional argument's default. `argument` 0 stands for every argument of the id that has no
// row of its own. `minimum` is the id's least argument count (the same on every row of the id).
struct OptionalDefault {
  WORD id;
  int16_t minimum;
  int16_t argument;
  const char* text;  // nullptr: a number default
  int32_t number;
};

constexpr OptionalDefault kDefaults[] = {
    {1002, 1, 0, nullptr, 1},   {1013, 2, 0, nullptr, 255}, {1020, 2, 0, nullptr, 1},   {1027, 2, 0, nullptr, 0},
    {1029, 2, 0, nullptr, 0},   {1032, 2, 0, nullptr, 1},   {1037, 1, 0, nullptr, 1},   {1039, 2, 0, nullptr, 1},
    {1040, 1, 0, nullptr, 1},   {1057, 1, 0, nullptr, 1},   {1060, 1, 2, "", 0},        {1060, 1, 0, nullptr, 0},
    {1064, 1, 0, "C", 0},       {1065, 3, 0, nullptr, 1},   {1066, 1, 0, nullptr, 1},   {1075, 2, 3, nullptr, 10},
    {1075, 2, 0, nullptr, 0},   {1078, 0, 0, "", 0},        {1079, 3, 0, nullptr, 0},   {1084, 2, 0, " ", 0},
    {1085, 3, 0, "C", 0},       {1090, 1, 0, "C", 0},       {1095, 2, 0, nullptr, 1},   {1096, 2, 0, nullptr, 1},
    {1099, 2, 0, nullptr, 1},   {1100, 1, 0, nullptr, 1},   {1112, 0, 0, "", 0},        {1113, 3, 0, nullptr, 255},
    {1114, 1, 0, nullptr, 0},   {1115, 1, 0, nullptr, 0},   {1117, 1, 0, nullptr, 0},   {1132, 0, 0, "", 0},
    {1133, 0, 0, "", 0},        {1134, 0, 0, "", 0},        {1135, 0, 0, "", 0},        {1138, 3, 0, nullptr, 0},
    {1139, 2, 0, nullptr, 0},   {1158, 0, 0, nullptr, 1},   {1160, 0, 0, nullptr, 1},   {1172, 1, 0, "'", 0},
    {1178, 2, 0, "", 0},        {1179, 2, 0, "", 0},        {1182, 0, 0, "", 0},        {1203, 0, 0, nullptr, 0},
    {1204, 2, 0, nullptr, 0},   {1209, 2, 0, nullptr, 0},   {1210, 1, 0, nullptr, 0},   {1212, 1, 0, nullptr, 0},
    {1218, 1, 0, nullptr, 0},   {1314, 3, 0, nullptr, 0},   {1315, 4, 0, nullptr, 0},   {1316, 1, 0, "", 0},
    {1321, 4, 0, nullptr, 0},   {1324, 1, 0, nullptr, 0},   {2028, 1, 0, "", 0},        {2033, 0, 0, nullptr, 1},
    {2052, 0, 1, nullptr, 0},   {2052, 0, 0, "", 0},        {2053, 0, 1, nullptr, 0},   {2053, 0, 0, "", 0},
    {2060, 0, 1, nullptr, 0},   {2060, 0, 0, "", 0},
};

int16_t typeOfLetter(char letter) {
  switch (letter) {
    case 'S': return kArgString;
    case 'N': case 'D': return kArgNumber;
    case 'R': return kArgRecord;
    default: return kArgAny;  // 'A', and '*' (SizeOf takes one value of any kind)
  }
}

const char* lettersOf(WORD id) {
  if (const plt::script::BuiltinFunction* function = plt::script::builtinFunction(id)) {
    return std::strcmp(function->arguments, "*") == 0 ? "A" : function->arguments;
  }
  return plt::script::commandArgumentLetters(id);
}

// The default row of an id's argument: its own row, else the id's "others" row; nullptr for none.
const OptionalDefault* defaultOf(WORD id, int16_t argument) {
  const OptionalDefault* others = nullptr;
  for (const OptionalDefault& d : kDefaults) {
    if (d.id != id) continue;
    if (d.argument == argument) return &d;
    if (d.argument == 0) others = &d;
  }
  return others;
}

HINSTANCE instance() {
  static HINSTANCE own = GetModuleHandle("LANGREF");
  return own;
}

int16_t minimumOf(WORD id) {
  SyntaxRecord r;
  return syntaxOf(id, &r) ? r.minimum : -1;
}
int16_t maximumOf(WORD id) {
  SyntaxRecord r;
  return syntaxOf(id, &r) ? r.maximum : -1;
}
int16_t typeOf(WORD id, int16_t position) {
  SyntaxRecord r;
  if (!syntaxOf(id, &r) || position < 0 || position >= kMaxArguments) return -1;
  return r.types[position];
}
WORD functionId(int16_t index) { return index < 0 ? 0 : static_cast<WORD>(kFirstBuiltin + index); }
WORD commandId(int16_t index) { return index < 0 ? 0 : static_cast<WORD>(kFirstCommand + index); }

}  // namespace

bool syntaxOf(WORD id, SyntaxRecord* record) {
  const char* letters = lettersOf(id);
  if (!letters) return false;
  size_t count = std::strlen(letters);
  if (count > static_cast<size_t>(kMaxArguments)) count = kMaxArguments;
  record->maximum = static_cast<int16_t>(count);
  const OptionalDefault* optional = defaultOf(id, 0);
  record->minimum = optional ? optional->minimum : record->maximum;
  for (int k = 0; k < kMaxArguments; ++k) {
    record->types[k] = static_cast<size_t>(k) < count ? typeOfLetter(letters[k]) : kArgNone;
  }
  return true;
}

const char* nameOf(WORD id) {
  return plt::script::builtinName(id);
}

WORD idOf(const char* name) { return plt::script::builtinCode(name); }

}  // namespace langref

using namespace langref;

int16_t WEP(int16_t) { return 1; }
HINSTANCE SYSDLL_INST() { return instance(); }

int16_t SYSDLL_COM(WORD* below, WORD* above) {
  if (below) *below = kFirstCommand - 1;
  if (above) *above = kLastCommand + 1;
  return 1;
}
int16_t SYSDLL_FUNC(WORD* below, WORD* above) {
  if (below) *below = kFirstBuiltin - 1;
  if (above) *above = kLastBuiltin + 1;
  return 1;
}

int16_t SYSDLL_FUNCMIN(int16_t index) { return minimumOf(functionId(index)); }
int16_t SYSDLL_FUNCMAX(int16_t index) { return maximumOf(functionId(index)); }
int16_t SYSDLL_FUNCTYPE(int16_t index, int16_t position) { return typeOf(functionId(index), position); }
int16_t SYSDLL_COMMIN(int16_t index) { return minimumOf(commandId(index)); }
int16_t SYSDLL_COMMAX(int16_t index) { return maximumOf(commandId(index)); }
int16_t SYSDLL_COMTYPE(int16_t index, int16_t position) { return typeOf(commandId(index), position); }

int16_t SYSDLL_OPTPARAM(int16_t kind, WORD id, int16_t argument, int32_t* number, LPSTR text) {
  if (kind != kKindCommand && kind != kKindFunction) return kNoDefault;
  bool command = id >= kFirstCommand && id <= kLastCommand;
  if (command != (kind == kKindCommand)) return kNoDefault;
  const OptionalDefault* d = defaultOf(id, argument);
  if (!d || argument < 1) return kNoDefault;
  if (d->text) {
    if (text) lstrcpyn(text, d->text, 256);
    return kTextDefault;
  }
  if (number) *number = d->number;
  return kNumberDefault;
}

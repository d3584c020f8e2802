// LANGREF: the syntax table of the script language's built-in functions (1001 to 1324) and
// commands (2001 to 2068), their names and the defaults of omitted optional arguments.
//
// The argument counts, types, names and defaults of functions and commands are read from their
// rows in the script engine's table of built-ins (script/builtins.h), the one the dispatcher
// pops by, so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <string>

#include "wintypes.h"

namespace langref {

constexpr int kMaxArguments = 6;

// ArgType codes of a syntax record.
constexpr int16_t kArgNone = -1;
constexpr int16_t kArgAny = 0;
constexpr int16_t kArgNumber = 1;
constexpr int16_t kArgString = 2;
constexpr int16_t kArgRecord = 9;

// Kinds of SYSDLL_OPTPARAM.
constexpr int16_t kKindCommand = 7;
constexpr int16_t kKindFunction = 8;

// Results of SYSDLL_OPTPARAM.
constexpr int16_t kNoDefault = 0;
constexpr int16_t kNumberDefault = 1;
constexpr int16_t kTextDefault = 2;

struct SyntaxRecord {
  int16_t minimum;
  int16_t maximum;
  int16_t types[kMaxArguments];
};

// The record of a function or command id; false for any other id.
bool syntaxOf(WORD id, SyntaxRecord* record);
// The name of a function or command id as written in scripts, "" for other ids.
const char* nameOf(WORD id);
// The id of a name (compared without regard to case), 0 when none.
WORD idOf(const char* name);

// Reference text `group` (0 to 3: names beginning A to E, F to M, O to R, S to Z), as
// SYSDLL_LOADSYNTAX1 to 4 hand it out (without the NUL padding).
std::string referenceText(int group);
// The description line of a function or command id in its reference entry; nullptr when the
// embedded descriptions lack the name (the entry then carries a generic sentence).
const char* descriptionOf(WORD id);

}  // namespace langref

extern "C" {
PLT_API int16_t WEP(int16_t exitFlag);
PLT_API HINSTANCE SYSDLL_INST();
PLT_API int16_t SYSDLL_COM(WORD* below, WORD* above);
PLT_API int16_t SYSDLL_FUNC(WORD* below, WORD* above);
PLT_API int16_t SYSDLL_FUNCMIN(int16_t index);
PLT_API int16_t SYSDLL_FUNCMAX(int16_t index);
PLT_API int16_t SYSDLL_FUNCTYPE(int16_t index, int16_t position);
PLT_API int16_t SYSDLL_COMMIN(int16_t index);
PLT_API int16_t SYSDLL_COMMAX(int16_t index);
PLT_API int16_t SYSDLL_COMTYPE(int16_t index, int16_t position);
// 0 no default; 1 the number is written to `number`; 2 the text (with its NUL) to `text`, which
// must hold 256 bytes.
PLT_API int16_t SYSDLL_OPTPARAM(int16_t kind, WORD id, int16_t argument, int32_t* number, LPSTR text);
// Reference texts 196 to 199 as movable global blocks that the caller locks and frees; 0 when
// memory is short.
PLT_API HGLOBAL SYSDLL_LOADSYNTAX1();
PLT_API HGLOBAL SYSDLL_LOADSYNTAX2();
PLT_API HGLOBAL SYSDLL_LOADSYNTAX3();
PLT_API HGLOBAL SYSDLL_LOADSYNTAX4();
}

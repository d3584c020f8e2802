// LANGREF's reference texts: four texts of one entry per built-in name, grouped by initial letter
// (A to E, F to M, O to R, S to Z), made from the syntax table so that every entry's type line
// states exactly the counts and types the compiler checks. Each is handed out as a movable
// global block, as a loaded resource would be: "@beg of file@", the entries, "@end of file@",
// CR LF line ends, then NUL bytes up to a multiple of 16.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "langref.h"
#include "script/builtins.h"
#include "win16.h"

namespace langref {

namespace {

constexpr char kEnd[] = "\r\n";

std::string upper(const char* name) {
  // Only a to z are changed, so the sort order and the group do not depend on a locale.
  std::string s = name;
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}

// The text a name's initial letter belongs to (0 to 3).
int groupOf(const std::string& upperName) {
  // An empty name is treated as if it began with A, which avoids reading its first character.
  char c = upperName.empty() ? 'A' : upperName[0];
  // The tests run upwards, so each one needs just its upper bound: N falls into text 1 and S into
  // text 3.
  return c <= 'E' ? 0 : c <= 'N' ? 1 : c <= 'R' ? 2 : 3;
}

const char* typeWord(int16_t type) {
  switch (type) {
    case kArgString: return "<String>";
    case kArgNumber: return "<Long> or <Real>";
    case kArgRecord: return "<Type_Rec>";
    default: return "<Long> or <Real> or <String>";
  }
}

// The position picks the word, so that two arguments of one type get different names: a text
// followed by a number reads "text$, count". Both tables have six entries, which matches
// kMaxArguments; a position must stay within 0 to 5.
const char* placeholder(int16_t type, int position) {
  static const char* const kTexts[] = {"text$", "name$", "value$", "item$", "key$", "title$"};
  static const char* const kNumbers[] = {"n", "count", "index", "flag", "size", "mode"};
  switch (type) {
    case kArgString: return kTexts[position];
    case kArgNumber: return kNumbers[position];
    case kArgRecord: return "record";
    default: return "value";
  }
}

const char* resultWord(WORD id) {
  switch (plt::script::builtinResultType(id)) {
    case 'C': return "String";
    case 'D': return "Real";
    default: return "Long";
  }
}

const char* resultVariable(WORD id) {
  switch (plt::script::builtinResultType(id)) {
    case 'C': return "result$";
    case 'D': return "result#";
    default: return "result";
  }
}

// The argument is counted from 1 here, unlike the positions in SyntaxRecord. The buffer has the
// 256 bytes that SYSDLL_OPTPARAM may fill.
std::string describeDefault(WORD id, bool command, int argument) {
  int32_t number = 0;
  char text[256] = {};
  switch (SYSDLL_OPTPARAM(command ? kKindCommand : kKindFunction, id, static_cast<int16_t>(argument), &number, text)) {
    case kNumberDefault: return std::to_string(number);
    case kTextDefault: return std::string("\"") + text + "\"";
    default: return "nothing";
  }
}

struct Description {
  const char* name;
  const char* text;
};

constexpr Description kDescriptions[] = {
#include "reference_descriptions.inc"
};

// The result of syntaxOf is not tested, so the id must be that of a built-in; referenceText passes
// just ids from the two ranges.
std::string entry(WORD id) {
  SyntaxRecord r;
  syntaxOf(id, &r);
  bool command = id >= plt::script::kFirstCommand;
  std::string name = nameOf(id), big = upper(nameOf(id));
  std::string sample, types;
  for (int k = 0; k < r.maximum; ++k) {
    std::string separator = k == 0 ? "" : ", ";
    sample += separator + placeholder(r.types[k], k);
    std::string word = separator + typeWord(r.types[k]);
    // The separator goes inside the bracket, since it is left out along with the argument. Minimum
    // 1 and maximum 2 with a text and a number give "<String>[, <Long> or <Real>]".
    types += k >= r.minimum ? "[" + word + "]" : word;
  }
  std::string text = "@" + big + "@" + kEnd;
  if (command) {
    text += name + (sample.empty() ? "" : " " + sample) + kEnd;
    text += big + (types.empty() ? "" : " " + types) + kEnd;
    const char* description = descriptionOf(id);
    text += std::string(description ? description
                                    : "Command: it acts on the form or the objects its arguments name and gives no value.") +
            kEnd;
  } else {
    text += std::string(resultVariable(id)) + " = " + name + "(" + sample + ")" + kEnd;
    text += std::string(resultWord(id)) + " = " + big + "(" + types + ")" + kEnd;
    const char* description = descriptionOf(id);
    text += (description ? std::string(description)
                         : std::string("Function: gives a ") + resultWord(id) + " computed from its arguments.") +
            kEnd;
  }
  if (r.minimum < r.maximum) {
    text += "Arguments in square brackets may be left out; they then take";
    // Arguments are numbered from 1 in the text, so the first optional one is minimum + 1: with
    // minimum 1 and maximum 3 the sentence lists arguments 2 and 3.
    for (int k = r.minimum + 1; k <= r.maximum; ++k) {
      text += (k == r.minimum + 1 ? " " : ", ") + std::string("argument ") + std::to_string(k) + " " +
              describeDefault(id, command, k);
    }
    text += std::string(".") + kEnd;
  }
  // The additional line end leaves a blank line between entries.
  return text + kEnd;
}

}  // namespace

const char* descriptionOf(WORD id) {
  const char* name = nameOf(id);
  if (!*name) return nullptr;
  for (const Description& d : kDescriptions) {
    // The comparison is exact, so a description's name must have the same upper and lower case as
    // the name in the engine's table.
    if (std::strcmp(d.name, name) == 0) return d.text;
  }
  return nullptr;
}

std::string referenceText(int group) {
  std::vector<std::pair<std::string, WORD>> names;
  // The ids have a gap between the two ranges: after 1324 the loop goes on with 2001 and ends
  // after 2068.
  for (WORD id = plt::script::kFirstBuiltin; id <= plt::script::kLastCommand;
       id = id == plt::script::kLastBuiltin ? plt::script::kFirstCommand : id + 1) {
    std::string big = upper(nameOf(id));
    if (groupOf(big) == group) names.emplace_back(big, id);
  }
  // Pairs compare by name first and by id second, which puts the entries in alphabetical order
  // whatever their ids are.
  std::sort(names.begin(), names.end());
  std::string text = std::string("@beg of file@") + kEnd + kEnd;
  for (const auto& [name, id] : names) text += entry(id);
  return text + "@end of file@" + kEnd;
}

}  // namespace langref

namespace {

HGLOBAL loadText(int group) {
  std::string text = langref::referenceText(group);
  // One byte is added before rounding up, so that at least one NUL follows the text: 111
  // characters take 112 bytes, but 112 characters take 128.
  size_t size = (text.size() + 1 + 15) / 16 * 16;
  // The zeroed block supplies the NUL padding; the copy below writes just the text.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  if (!block) return 0;
  platform::LockedBlock<char> blockLock(block);
  char* bytes = blockLock.get();
  std::memcpy(bytes, text.data(), text.size());
  return block;
}

}  // namespace

HGLOBAL SYSDLL_LOADSYNTAX1() { return loadText(0); }
HGLOBAL SYSDLL_LOADSYNTAX2() { return loadText(1); }
HGLOBAL SYSDLL_LOADSYNTAX3() { return loadText(2); }
HGLOBAL SYSDLL_LOADSYNTAX4() { return loadText(3); }

// Global and local atoms: reference-counted names without regard to case, integer atoms "#n".
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "charset.h"
#include "handle_table.h"
#include "kernel.h"

namespace {

constexpr unsigned kMaxName = 255;
// String atoms fill 0xC000 to 0xFFFF, which makes 0x4000 of them.
constexpr unsigned kStringAtoms = 0x10000 - MAXINTATOM;

struct AtomEntry {
  std::string name;  // as first added
  // Starts at 1 for the add that creates the entry.
  unsigned references = 1;
};

// What a name argument stands for: an integer atom, a string, or nothing valid.
struct AtomName {
  ATOM integer = 0;   // non-zero for an integer atom
  std::string text;   // non-empty for a string atom
};

// Both fields stay empty for an invalid name, so callers return parsed.integer (0) as their
// failure value.
AtomName parseName(LPCSTR name) {
  AtomName parsed;
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  if ((value >> 16) == 0) {
    if (value != 0 && value < MAXINTATOM) parsed.integer = ATOM(value);
    return parsed;
  }
  size_t length = std::strlen(name);
  // An overlong name is refused, not cut.
  if (length == 0 || length > kMaxName) return parsed;
  // "#" alone and "#12a" fail this test and become ordinary string atoms.
  if (name[0] == '#' && length > 1 && std::all_of(name + 1, name + length, [](char c) { return c >= '0' && c <= '9'; })) {
    // More than five digits cannot go through stoul safely at any length, so they are replaced by
    // a value the next test refuses. "#49151" still gives an atom and "#49152" does not; "#000123"
    // is refused for its length.
    unsigned long number = length > 6 ? MAXINTATOM : std::stoul(name + 1);
    if (number != 0 && number < MAXINTATOM) parsed.integer = ATOM(number);
    return parsed;  // "#0" and numbers from 0xC000 are no valid atom
  }
  parsed.text.assign(name, length);
  return parsed;
}

// Add, find and remove must all build their keys here, or an entry could not be found again.
std::string folded(const std::string& text) {
  std::string key(text);
  for (char& c : key) c = char(platform::ansi::toUpper(BYTE(c)));
  return key;
}

class AtomTable {
 public:
  ATOM add(LPCSTR name) {
    AtomName parsed = parseName(name);
    // Integer atoms need no entry and are not counted.
    if (parsed.integer || parsed.text.empty()) return parsed.integer;
    std::lock_guard<std::mutex> guard(mutex_);
    std::string key = folded(parsed.text);
    auto found = byName_.find(key);
    if (found != byName_.end()) {
      // Adding "Foo" and then "FOO" gives the same atom with two references; the spelling "Foo"
      // stays.
      ++atoms_.find(found->second)->references;
      return found->second;
    }
    ATOM atom = atoms_.issue(AtomEntry{parsed.text});
    if (atom) byName_.emplace(key, atom);
    return atom;
  }

  ATOM find(LPCSTR name) {
    AtomName parsed = parseName(name);
    if (parsed.integer || parsed.text.empty()) return parsed.integer;
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = byName_.find(folded(parsed.text));
    return found == byName_.end() ? 0 : found->second;
  }

  // Answers the length without the terminator, or 0 for an unknown atom.
  UINT name(ATOM atom, LPSTR buffer, int size) {
    if (size <= 0 || !buffer) return 0;
    std::string text;
    if (atom != 0 && atom < MAXINTATOM) {
      text = "#" + std::to_string(atom);
    } else {
      std::lock_guard<std::mutex> guard(mutex_);
      AtomEntry* entry = atoms_.find(atom);
      if (!entry) return 0;
      text = entry->name;
    }
    // Cuts to fit: "Hello" with size 4 gives "Hel" and answers 3.
    size_t length = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return UINT(length);
  }

  // Answers 0 on success and the atom itself when it is unknown.
  ATOM remove(ATOM atom) {
    if (atom != 0 && atom < MAXINTATOM) return 0;
    std::lock_guard<std::mutex> guard(mutex_);
    AtomEntry* entry = atoms_.find(atom);
    if (!entry) return atom;
    if (--entry->references == 0) {
      // The key is rebuilt from the entry's name, so this must come before the entry is released.
      byName_.erase(folded(entry->name));
      atoms_.release(atom);
    }
    return 0;
  }

 private:
  // Guards atoms_ and byName_ together, as they must change in step.
  std::mutex mutex_;
  platform::HandleTable<AtomEntry> atoms_{MAXINTATOM, 1, kStringAtoms};
  std::map<std::string, ATOM> byName_;  // folded name -> atom
};

AtomTable& globalAtoms() {
  static AtomTable table;
  return table;
}

// Separate from the global table: the same name may have a different atom in each.
AtomTable& localAtoms() {
  static AtomTable table;
  return table;
}

}  // namespace

PLT_API ATOM GlobalAddAtom(LPCSTR name) {
  return globalAtoms().add(name);
}

PLT_API ATOM GlobalFindAtom(LPCSTR name) {
  return globalAtoms().find(name);
}

PLT_API UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
  return globalAtoms().name(atom, buffer, size);
}

PLT_API ATOM GlobalDeleteAtom(ATOM atom) {
  return globalAtoms().remove(atom);
}

// The size is ignored, since the local table is built on first use and has a fixed capacity.
PLT_API BOOL InitAtomTable(int) {
  return TRUE;
}

PLT_API ATOM AddAtom(LPCSTR name) {
  return localAtoms().add(name);
}

PLT_API ATOM FindAtom(LPCSTR name) {
  return localAtoms().find(name);
}

PLT_API UINT GetAtomName(ATOM atom, LPSTR buffer, int size) {
  return localAtoms().name(atom, buffer, size);
}

PLT_API ATOM DeleteAtom(ATOM atom) {
  return localAtoms().remove(atom);
}

// The liveness analysis behind the saves around calls that can lead back (see pls_frame_liveness.h).
#include "pls_frame_liveness.h"

#include <cstdlib>
#include <map>

namespace pltcomp {

namespace {

using Bits = std::vector<bool>;

// One line of the procedure's text, as the analysis sees it.
struct Step {
  std::vector<size_t> next;  // the lines control goes to after this one
  bool exit = false;         // the run may end here: the values kept between calls are read
  std::vector<size_t> reads, writes;  // frame variables (their indexes)
  int saves = -1, restores = -1;      // the marker this line is, if any
};

// The part of a variable's symbol before its field or element ("v3" of "v3.x").
std::string baseOf(const std::string& symbol) { return symbol.substr(0, symbol.find('.')); }

// Reads a marker's number; -1 when the operand is none.
int markerNumber(const std::string& operand, size_t markers) {
  char* end = nullptr;
  long n = std::strtol(operand.c_str(), &end, 10);
  return end != operand.c_str() && *end == '\0' && n >= 0 && static_cast<size_t>(n) < markers ? static_cast<int>(n) : -1;
}

class Analysis {
 public:
  explicit Analysis(const FrameCode& p) : p_(p), addressed_(p.frame.size(), false) {
    for (size_t j = 0; j < p.frame.size(); ++j) index_[p.frame[j]] = j;
  }

  // False when the text holds something the analysis does not know.
  bool read() {
    std::vector<std::pair<std::string, std::string>> lines;  // (mnemonic, operand); a label as (":", name)
    const std::string& code = *p_.code;
    for (size_t at = 0; at < code.size();) {
      size_t end = code.find('\n', at);
      if (end == std::string::npos) end = code.size();
      std::string line = code.substr(at, end - at);
      at = end + 1;
      if (line.empty() || line[0] == '.') continue;
      if (line[0] != ' ') {
        if (line.back() != ':') return false;
        labels_[line.substr(0, line.size() - 1)] = lines.size();
        lines.push_back({":", line.substr(0, line.size() - 1)});
        continue;
      }
      size_t first = line.find_first_not_of(' ');
      size_t space = line.find(' ', first);
      lines.push_back({line.substr(first, space - first), space == std::string::npos ? "" : line.substr(space + 1)});
    }
    auto entry = labels_.find(p_.entry);
    if (entry == labels_.end()) return false;
    entry_ = entry->second;
    steps_.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!describe(i, lines[i].first, lines[i].second, lines.size())) return false;
    }
    return true;
  }

  std::vector<std::vector<bool>> solve() {
    const size_t n = p_.frame.size();
    std::vector<Bits> saved(p_.markers, addressed_);
    Bits kept = addressed_;  // the values the next run may read
    for (;;) {
      std::vector<Bits> liveIn = liveness(saved, kept);
      bool changed = false;
      auto widen = [&](Bits& set, const Bits& by) {
        for (size_t j = 0; j < n; ++j) {
          if (by[j] && !set[j]) set[j] = true, changed = true;
        }
      };
      widen(kept, liveIn[entry_]);
      for (size_t i = 0; i < steps_.size(); ++i) {
        if (steps_[i].restores >= 0) widen(saved[static_cast<size_t>(steps_[i].restores)], liveOut(i, liveIn, kept));
      }
      if (!changed) return saved;
    }
  }

 private:
  bool describe(size_t i, const std::string& mnemonic, const std::string& operand, size_t count) {
    Step& s = steps_[i];
    bool fallsThrough = true;
    if (mnemonic == "@save" || mnemonic == "@restore") {
      int k = markerNumber(operand, p_.markers);
      if (k < 0) return false;
      (mnemonic == "@save" ? s.saves : s.restores) = k;
    } else if (mnemonic == "jmp" || mnemonic == "jz") {
      // A jump to a procedure's label is a call: it comes back to the next line.
      if (!p_.procedures->count(operand)) {
        auto target = labels_.find(operand);
        if (target == labels_.end()) return false;
        s.next.push_back(target->second);
        fallsThrough = mnemonic == "jz";
      }
    } else if (mnemonic == "ret" || mnemonic == "end") {
      s.exit = true;
      fallsThrough = false;
    } else if (mnemonic == "cmd" || mnemonic == "calllib" || mnemonic == "calldecl") {
      s.exit = true;  // a command such as Chain, or a closed window, ends the run there
    } else if (!noteVariable(s, mnemonic, operand)) {
      return false;
    }
    if (fallsThrough) {
      if (i + 1 < count) {
        s.next.push_back(i + 1);
      } else {
        s.exit = true;
      }
    }
    return true;
  }

  // The frame variable an instruction reads or writes, if any.
  bool noteVariable(Step& s, const std::string& mnemonic, const std::string& operand) {
    static const char* const kKnown[] = {"nop", "pushl", "pushd", "pushs", "pushf", "pushr", "popl", "popd", "pops",
                                         "popf", "popr", "op", "call", "drop", "pushw", "popw", "pushb", "popb",
                                         "pusha", "pushi", "incl", "incd", "incw", "incb", ":"};
    bool known = false;
    for (const char* k : kKnown) known |= mnemonic == k;
    if (!known) return false;
    if (mnemonic == ":" || operand.empty() || operand[0] == '#' || operand[0] == '=') return true;
    bool indirect = operand[0] == '*';
    std::string symbol = indirect ? operand.substr(1) : operand;
    if (mnemonic == "pusha" || mnemonic == "pushr" || mnemonic == "popr") {
      // Its address goes elsewhere: the variable, and the record or array it belongs to, always count.
      std::string base = baseOf(symbol);
      for (const auto& [name, j] : index_) {
        if (baseOf(name) == base) addressed_[j] = true;
      }
    }
    auto found = index_.find(symbol);
    if (found == index_.end()) return true;  // a variable of the module or a scratch value
    bool overwrites = !indirect && (mnemonic == "popl" || mnemonic == "popd" || mnemonic == "pops" ||
                                    mnemonic == "popw" || mnemonic == "popb");
    (overwrites ? s.writes : s.reads).push_back(found->second);
    return true;
  }

  Bits liveOut(size_t i, const std::vector<Bits>& liveIn, const Bits& kept) const {
    Bits out = steps_[i].exit ? kept : Bits(p_.frame.size(), false);
    for (size_t next : steps_[i].next) {
      for (size_t j = 0; j < out.size(); ++j) out[j] = out[j] || liveIn[next][j];
    }
    return out;
  }

  // The variables whose values may be read from each line on, given what the markers save.
  std::vector<Bits> liveness(const std::vector<Bits>& saved, const Bits& kept) const {
    std::vector<Bits> liveIn(steps_.size(), Bits(p_.frame.size(), false));
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t i = steps_.size(); i-- > 0;) {
        const Step& s = steps_[i];
        Bits in = liveOut(i, liveIn, kept);
        for (size_t j : s.writes) in[j] = false;
        for (size_t j : s.reads) in[j] = true;
        if (s.restores >= 0) {
          const Bits& restored = saved[static_cast<size_t>(s.restores)];
          for (size_t j = 0; j < in.size(); ++j) in[j] = in[j] && !restored[j];
        }
        if (s.saves >= 0) {
          const Bits& pushed = saved[static_cast<size_t>(s.saves)];
          for (size_t j = 0; j < in.size(); ++j) in[j] = in[j] || pushed[j];
        }
        if (in != liveIn[i]) liveIn[i] = std::move(in), changed = true;
      }
    }
    return liveIn;
  }

  const FrameCode& p_;
  std::map<std::string, size_t> index_, labels_;
  std::vector<Step> steps_;
  Bits addressed_;
  size_t entry_ = 0;
};

// Above this many lines times variables the analysis is skipped and every variable is saved.
constexpr size_t kMaxWork = size_t{1} << 22;

}  // namespace

std::vector<std::vector<bool>> savedAroundCalls(const FrameCode& procedure) {
  std::vector<std::vector<bool>> all(procedure.markers, Bits(procedure.frame.size(), true));
  if (procedure.markers == 0) return all;
  size_t lines = 1;
  for (char c : *procedure.code) lines += c == '\n';
  if (lines * procedure.frame.size() > kMaxWork) return all;
  Analysis analysis(procedure);
  return analysis.read() ? analysis.solve() : all;
}

}  // namespace pltcomp

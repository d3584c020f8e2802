#include "data/sql_substitution.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/sql_requests.h"

namespace plt::data {

namespace {

// A character of a name: letters, digits, "_", "$" and every character above 127.
bool isNamePart(char c) {
  return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// A character that, next to a value written outside a literal, would join it into one token
// (a name, a longer number, an operator such as "--" or "!=-", a literal's prefix).
bool joins(char c) { return c != '\0' && !isspace(static_cast<unsigned char>(c)) && strchr("(),;", c) == nullptr; }

// One statement text read from its start to its end (see sql_substitution.h).
class Substitution {
 public:
  Substitution(const std::string& source, const ReferenceSource& references)
      : source_(source), references_(references) {}

  // The statement is read as the server will read what is written: a comment or a literal
  // begins where the text written so far makes one begin, also where a dropped reference has
  // brought two characters together.
  SubstitutedText run() {
    size_t i = 0, n = source_.size();
    while (i < n) {
      char c = source_[i];
      // The last character written, unless it ended a comment.
      char last = out_.empty() || commentEnd_ == out_.size() ? '\0' : out_.back();
      if (c == '-' && last == '-') {
        i = copyUpTo(i, source_.find('\n', i), 1);
        commentEnd_ = out_.size();
      } else if (c == '*' && last == '/') {
        i = copyBlockComment(i);
        commentEnd_ = out_.size();
      } else if (c == '\'' || c == '"') {
        i = literal(i);
      } else if (c == '~') {
        i = reference(i);
      } else {
        out_.push_back(c);
        ++i;
        if (c == '$') {
          if (size_t tag = dollarTag(); tag != 0) i = dollarQuoted(i, out_.substr(out_.size() - tag));
        }
      }
    }
    return {out_, values_, refused_};
  }

 private:
  // Copies the source from `from` to `end` and `extra` characters more (all of it when `end` is
  // npos); the index after the copy.
  size_t copyUpTo(size_t from, size_t end, size_t extra) {
    size_t to = end == std::string::npos ? source_.size() : std::min(source_.size(), end + extra);
    out_.append(source_, from, to - from);
    return to;
  }

  // The comment whose "/" was written last and whose "*" is at `i`, nested comments and all.
  size_t copyBlockComment(size_t i) {
    size_t at = i + 1;
    for (int depth = 1; depth > 0 && at < source_.size();) {
      if (source_.compare(at, 2, "/*") == 0) {
        ++depth;
        at += 2;
      } else if (source_.compare(at, 2, "*/") == 0) {
        --depth;
        at += 2;
      } else {
        ++at;
      }
    }
    return copyUpTo(i, at, 0);
  }

  // The value of the reference whose name runs from `open` + 1 to the closing tilde `close`.
  std::optional<std::string> valueOf(size_t open, size_t close) {
    return references_.value(source_.substr(open + 1, close - open - 1));
  }

  // A value goes as a host variable when it is long or follows a line break, and the driver
  // takes host variables.
  bool wantsHostVariable(const std::string& value) {
    if (value.size() <= kMostInlineChars && !references_.lineBreak()) return false;
    if (!hostVariables_) hostVariables_ = references_.takesHostVariables();
    return *hostVariables_;
  }

  std::string hostVariable(const std::string& value) {
    values_.push_back(value);
    return ":HV" + std::to_string(values_.size());
  }

  // Writes text that stands outside any literal, a blank on either side where it would join
  // its neighbour (`next` is the source character after it).
  void writeApart(const std::string& text, size_t next) {
    if (!out_.empty() && joins(out_.back())) out_.push_back(' ');
    out_ += text;
    if (next < source_.size() && joins(source_[next])) out_.push_back(' ');
  }

  size_t reference(size_t i) {
    size_t close = source_.find('~', i + 1);
    if (close == std::string::npos) return source_.size();  // without its closing tilde it ends the text
    std::optional<std::string> value = valueOf(i, close);
    if (!value) return close + 1;
    if (wantsHostVariable(*value)) {
      writeApart(hostVariable(*value), close + 1);
    } else if (isSqlNumber(*value)) {
      writeApart(*value, close + 1);
    } else {
      writeApart(quoted(*value), close + 1);
    }
    return close + 1;
  }

  // When the "$" written last closes the tag ("$$" or "$name$") of a dollar-quoted text, the
  // tag's length, else 0.
  size_t dollarTag() const {
    size_t at = out_.size() - 1;
    while (at > 0 && isNamePart(out_[at - 1]) && out_[at - 1] != '$') --at;
    if (at == 0 || out_[at - 1] != '$') return 0;
    size_t open = at - 1;
    if (open > 0 && isNamePart(out_[open - 1])) return 0;
    if (at < out_.size() && isdigit(static_cast<unsigned char>(out_[at]))) return 0;
    return out_.size() - open;
  }

  // A tilde at `j` inside quoted text: "~~" stands for one tilde, else a reference runs to the
  // next tilde and gives its value (none for a dropped one). `next` is npos when no tilde follows.
  struct Inner {
    size_t next;
    std::optional<std::string> value;
    bool tilde = false;
  };
  Inner innerTilde(size_t j) {
    size_t close = source_.find('~', j + 1);
    if (close == std::string::npos) return {std::string::npos, std::nullopt};
    if (close == j + 1) return {close + 1, "~", true};
    return {close + 1, valueOf(j, close)};
  }

  // Dollar-quoted text reads no escapes, and is often a body the server runs as SQL (a DO block,
  // a function): its values go in as values, a number as it stands and any other text as a
  // quoted literal, set apart from their neighbours; a statement where a value would bring the
  // closing tag is refused.
  size_t dollarQuoted(size_t i, const std::string& tag) {
    size_t start = out_.size(), j = i, n = source_.size();
    bool closed = false;
    while (j < n) {
      if (source_.compare(j, tag.size(), tag) == 0) {
        closed = true;
        j += tag.size();
        break;
      }
      if (source_[j] != '~') {
        out_.push_back(source_[j++]);
        continue;
      }
      Inner inner = innerTilde(j);
      if (inner.next == std::string::npos) {
        j = n;  // a reference without its closing tilde ends the text
        break;
      }
      if (inner.tilde) out_.push_back('~');
      else if (inner.value) writeApart(isSqlNumber(*inner.value) ? *inner.value : quoted(*inner.value), inner.next);
      j = inner.next;
    }
    // The text's first closing tag must be the one it was written with.
    std::string written = out_.substr(start);
    if ((written + tag).find(tag) != written.size()) refused_ = true;
    if (closed) out_ += tag;
    return std::min(j, n);
  }

  // The literal opening at `i`, written with its references' values: inline (its own text as it
  // stands, "~~" as one tilde, each value with the literal's quote doubled), or as one host
  // variable holding what the literal means (its doubled quotes read as one).
  size_t literal(size_t i) {
    char quote = source_[i];
    // A quote right after the one that closed the literal before (a dropped reference between
    // them) doubles it: the server reads on in that literal.
    bool goesOn = closedAt_ == out_.size() && !out_.empty() && out_.back() == quote;
    // E'...' reads backslash escapes: its own escapes are kept as pairs, a value's backslashes are
    // doubled, and it stays inline.
    size_t at = out_.size();
    bool escapes = goesOn ? closedEscapes_
                          : quote == '\'' && at > 0 && (out_[at - 1] == 'E' || out_[at - 1] == 'e') &&
                                (at < 2 || !isNamePart(out_[at - 2]));
    std::string written, meant;
    bool closed = false, asHostVariable = false;
    size_t j = i + 1, n = source_.size();
    while (j < n) {
      char c = source_[j];
      if ((escapes && c == '\\') || (c == quote && j + 1 < n && source_[j + 1] == quote)) {
        written.append(source_, j, 2);
        meant.push_back(source_[j + 1 < n ? j + 1 : j]);
        j += 2;
        continue;
      }
      if (c == quote) {
        closed = true;
        ++j;
        break;
      }
      if (c != '~') {
        written.push_back(c);
        meant.push_back(c);
        ++j;
        continue;
      }
      Inner inner = innerTilde(j);
      if (inner.next == std::string::npos) {
        j = n;  // a reference without its closing tilde ends the text
        break;
      }
      if (inner.tilde) {
        written.push_back('~');
        meant.push_back('~');
      } else if (inner.value) {
        asHostVariable = wantsHostVariable(*inner.value) || asHostVariable;
        written += doubled(escapes ? doubled(*inner.value, '\\') : *inner.value, quote);
        meant += *inner.value;
      }
      j = inner.next;
    }
    // A literal that goes on from the one before stays inline with it: a host variable cannot
    // stand for half of one literal.
    if (asHostVariable && !escapes && !goesOn) {
      // A literal left open at the end of the text is taken to its end.
      writeApart(hostVariable(meant), j);
    } else {
      out_ += quote + written + (closed ? std::string(1, quote) : std::string());
      closedAt_ = closed ? out_.size() : std::string::npos;
      closedEscapes_ = escapes;
    }
    return std::min(j, n);
  }

  static std::string doubled(const std::string& text, char twice) {
    std::string out;
    for (char c : text) {
      out.push_back(c);
      if (c == twice) out.push_back(c);
    }
    return out;
  }

  static std::string quoted(const std::string& text) { return "'" + doubled(text, '\'') + "'"; }

  const std::string& source_;
  const ReferenceSource& references_;
  std::string out_;
  std::vector<std::string> values_;
  std::optional<bool> hostVariables_;  // asked of the driver at the first value that wants one
  size_t commentEnd_ = std::string::npos;  // the end of the text when a comment ended it
  size_t closedAt_ = std::string::npos;    // the end of the text when a literal closed it
  bool closedEscapes_ = false;             // whether that literal read backslash escapes
  bool refused_ = false;
};

}  // namespace

SubstitutedText substituteReferences(const std::string& source, const ReferenceSource& references) {
  return Substitution(source, references).run();
}

}  // namespace plt::data

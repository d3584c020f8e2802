// Reading the RT_DIALOG template: the header, then each item, as the resource compiler lays them out.
#include "dialog/dialog_template.h"

namespace dialog {

namespace {

// Turns the raw bytes of a dialog resource into a Template. parseTemplate drives a Reader, a
// cursor that moves only forward, through the header and then the items. Nothing in the bytes
// marks where a field begins, so the fields have to be read in exactly this order. A failed read
// ends the parse with false, and because the result is built in a local and moved to the caller
// last, a failure leaves *out untouched.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool byte(BYTE* v) {
    if (pos_ + 1 > n_) return false;
    *v = p_[pos_++];
    return true;
  }
  // The low byte comes first: 34 12 reads as 0x1234.
  bool Word(WORD* v) {
    if (pos_ + 2 > n_) return false;
    *v = static_cast<WORD>(p_[pos_] | (p_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Short(int16_t* v) {
    WORD w;
    if (!Word(&w)) return false;
    *v = static_cast<int16_t>(w);
    return true;
  }
  bool dword(DWORD* v) {
    WORD lo, hi;
    if (!Word(&lo) || !Word(&hi)) return false;
    *v = lo | (static_cast<DWORD>(hi) << 16);
    return true;
  }
  bool String(std::string* s) {
    s->clear();
    for (;;) {
      BYTE c;
      if (!byte(&c)) return false;
      if (!c) return true;
      s->push_back(static_cast<char>(c));
    }
  }
  // A string, or 0xFF and an ordinal word.
  bool nameOrOrdinal(std::string* s, WORD* ordinal) {
    *ordinal = 0;
    if (pos_ < n_ && p_[pos_] == 0xFF) {
      ++pos_;
      s->clear();
      return Word(ordinal);
    }
    return String(s);
  }
  bool Bytes(size_t count, std::vector<uint8_t>* out) {
    // pos_ never passes n_, so this subtraction cannot wrap.
    if (count > n_ - pos_) return false;
    out->assign(p_ + pos_, p_ + pos_ + count);
    pos_ += count;
    return true;
  }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

// Null for an unlisted code, which parseTemplate turns into a failure.
const char* predefinedClass(BYTE code) {
  switch (code) {
    case 0x80: return "BUTTON";
    case 0x81: return "EDIT";
    case 0x82: return "STATIC";
    case 0x83: return "LISTBOX";
    case 0x84: return "SCROLLBAR";
    case 0x85: return "COMBOBOX";
    default: return nullptr;
  }
}

}  // namespace

bool parseTemplate(const uint8_t* bytes, size_t size, Template* out) {
  if (!bytes || !out) return false;
  Reader r(bytes, size);
  Template t;
  BYTE count;
  WORD ordinal;
  if (!r.dword(&t.style) || !r.byte(&count) || !r.Short(&t.x) || !r.Short(&t.y) || !r.Short(&t.cx) ||
      !r.Short(&t.cy))
    return false;
  if (!r.nameOrOrdinal(&t.menu, &ordinal)) return false;
  // Ordinal 5 becomes "#5"; with 0 the menu keeps the string just read.
  if (ordinal) t.menu = "#" + std::to_string(ordinal);
  if (!r.String(&t.className) || !r.String(&t.caption)) return false;
  // Size and face are present only under this style; reading them without it would shift every
  // item.
  if (t.style & DS_SETFONT) {
    if (!r.Word(&t.pointSize) || !r.String(&t.face)) return false;
  }
  for (int i = 0; i < count; ++i) {
    TemplateItem item;
    BYTE extraCount;
    if (!r.Short(&item.x) || !r.Short(&item.y) || !r.Short(&item.cx) || !r.Short(&item.cy) || !r.Word(&item.id) ||
        !r.dword(&item.style))
      return false;
    BYTE code;
    std::vector<uint8_t> peek;
    if (!r.byte(&code)) return false;
    // The high bit marks a class code. Otherwise the byte is a name's first letter, put back
    // before the rest: 'E' and "dit" make "Edit".
    if (code & 0x80) {
      const char* name = predefinedClass(code);
      if (!name) return false;
      item.className = name;
    } else {
      std::string rest;
      if (!r.String(&rest)) return false;
      item.className = code ? std::string(1, static_cast<char>(code)) + rest : rest;
    }
    if (!r.nameOrOrdinal(&item.text, &item.textOrdinal) || !r.byte(&extraCount) || !r.Bytes(extraCount, &item.extra))
      return false;
    t.items.push_back(std::move(item));
  }
  *out = std::move(t);
  return true;
}

}  // namespace dialog

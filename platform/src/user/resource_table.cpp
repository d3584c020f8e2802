// Reading the compiled resource table of a module.
#include "user/resource_table.h"

#include <cctype>
#include <cstdlib>

#include "wintypes.h"

namespace user {

namespace {

// Decodes a module's resource table front to back and makes the keys used to search it. Each
// Reader call fails instead of reading past the end, so parseResourceTable can chain them and stop
// at the first failure. keyOf brings a caller's name or number into the same form as the stored
// keys, for keyMatches to compare.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool u8(uint8_t* v) {
    if (pos_ + 1 > size_) return false;
    *v = data_[pos_++];
    return true;
  }
  bool u16(uint16_t* v) {
    if (pos_ + 2 > size_) return false;
    *v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool u32(uint32_t* v) {
    uint16_t lo, hi;
    if (!u16(&lo) || !u16(&hi)) return false;
    *v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool bytes(size_t n, std::string* out) {
    // Compares with what remains, since pos_ + n could overflow; pos_ never passes size_.
    if (n > size_ - pos_) return false;
    out->assign(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return true;
  }
  bool key(ResourceKey* k) {
    uint8_t kind;
    if (!u8(&kind)) return false;
    if (kind == 0) {
      k->isName = false;
      return u16(&k->ordinal);
    }
    if (kind != 1) return false;
    uint8_t len;
    k->isName = true;
    return u8(&len) && bytes(len, &k->name);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

std::string upper(const char* s) {
  std::string out(s);
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool parseResourceTable(const uint8_t* data, size_t size, std::vector<ResourceEntry>* entries) {
  if (!data || !entries) return false;
  Reader r(data, size);
  std::string magic;
  uint16_t version, count;
  if (!r.bytes(4, &magic) || magic != "PRES" || !r.u16(&version) || version != 1 || !r.u16(&count)) return false;
  entries->clear();
  for (uint16_t i = 0; i < count; ++i) {
    ResourceEntry e;
    if (!r.key(&e.type) || !r.key(&e.name) || !r.u32(&e.offset) || !r.u32(&e.size)) return false;
    // Written as a subtraction because the 32-bit sum could wrap: offset 0xFFFFFFF0 plus size 0x20
    // would give 0x10.
    if (e.offset > size || e.size > size - e.offset) return false;
    entries->push_back(std::move(e));
  }
  return true;
}

ResourceKey keyOf(const char* nameOrId) {
  ResourceKey k;
  // Must come first: an ordinal is a small number in a pointer's place and cannot be dereferenced.
  if (IS_INTRESOURCE(nameOrId)) {
    k.ordinal = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(nameOrId));
    return k;
  }
  // "#12" becomes ordinal 12, while "#12a" and "#70000" fall through and remain names.
  if (nameOrId[0] == '#' && nameOrId[1]) {
    char* end = nullptr;
    unsigned long v = std::strtoul(nameOrId + 1, &end, 10);
    if (end && *end == '\0' && v <= 0xFFFF) {
      k.ordinal = static_cast<uint16_t>(v);
      return k;
    }
  }
  k.isName = true;
  k.name = upper(nameOrId);
  return k;
}

// A name never equals an ordinal, so the name "12" does not match ordinal 12.
bool keyMatches(const ResourceKey& a, const ResourceKey& b) {
  return a.isName == b.isName && (a.isName ? a.name == b.name : a.ordinal == b.ordinal);
}

}  // namespace user

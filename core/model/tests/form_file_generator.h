// Test-only generator of form files of every version the reader takes, and of runtime packs.
// It lays a form out as the writer does (header and slots, each object's property block, action
// block and data, then menu text, block A, mask list, name table, compiled checks), so that a
// version 7 file it makes is what the writer writes for the same form. Files before version 6 get
// 72-byte object records with the names inside and no name table.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "model/le_bytes.h"

namespace plt::testing {

using Bytes = std::vector<uint8_t>;

struct GenObject {
  uint16_t id = 0;
  uint16_t kind = 0;
  uint16_t dataFormat = 0;
  uint16_t eventMask = 0;
  uint16_t flags = 0;
  int16_t rect[4] = {150, 150, 750, 450};  // twips (10, 10, 50, 30 pixels at 96 dpi)
  uint8_t hotKey = 0;                      // files before version 6
  std::string name;
  Bytes props, action, data;
  bool metafileData = false;  // data is an 8-byte picture header, then bits; the size counts the bits
};

inline GenObject genObject(uint16_t id, uint16_t kind, uint16_t dataFormat, const std::string& name) {
  GenObject object;
  object.id = id;
  object.kind = kind;
  object.dataFormat = dataFormat;
  object.name = name;
  return object;
}

struct GenForm {
  uint16_t version = 7;
  std::string caption = "Generated";
  uint16_t capacity = 20;
  int lastId = -1;  // -1: the highest object id
  uint16_t word43 = 0;
  uint32_t style = 0x80CC0000;
  uint32_t backColor = 0xFF000000;
  int16_t position[6] = {1500, 750, 9600, 7200, 9300, 6600};  // left, top, width, height, client (twips)
  Bytes menu, blockA, masks, checks;
  std::vector<GenObject> objects;
};

inline void append(Bytes* out, const Bytes& bytes) { out->insert(out->end(), bytes.begin(), bytes.end()); }

inline Bytes textBytes(const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// The 255-byte action block of a keyword and two arguments.
inline Bytes actionBlock(const char* keyword, const char* first, const char* second) {
  Bytes b(255, 0);
  putFixedText(b.data(), 0, 13, keyword);
  putFixedText(b.data(), 13, 121, first);
  putFixedText(b.data(), 134, 121, second);
  return b;
}

inline Bytes buildFormFile(const GenForm& form) {
  bool current = form.version >= 6;
  size_t slotSize = current ? 82 : 72;
  Bytes file(184 + form.capacity * slotSize, 0);
  uint8_t* h = file.data();
  putFixedText(h, 0, 41, form.caption.c_str());
  putU16(h, 41, form.version);
  putU16(h, 43, form.word43);
  for (int i = 0; i < 6; ++i) putI16(h, 45 + 2 * i, form.position[i]);
  putU16(h, 59, form.capacity);
  int lastId = form.lastId;
  if (lastId < 0) {
    lastId = 0;
    for (const GenObject& o : form.objects) lastId = std::max<int>(lastId, o.id);
  }
  putU16(h, 61, static_cast<uint16_t>(lastId));
  putU16(h, 63, static_cast<uint16_t>(form.objects.size()));
  putU16(h, 77, 96);
  putU16(h, 79, 96);
  putU32(h, 81, 184);
  putU16(h, 85, static_cast<uint16_t>(form.capacity * slotSize));
  putU32(h, 107, form.backColor);
  putU16(h, 121, 9999);
  putU32(h, 154, form.style);
  Bytes names(128, 0);
  size_t namesUsed = 0;
  // Appends a block at the end; its offset.
  auto add = [&file](const Bytes& block) {
    uint32_t at = static_cast<uint32_t>(file.size());
    append(&file, block);
    return at;
  };
  for (size_t i = 0; i < form.objects.size(); ++i) {
    const GenObject& o = form.objects[i];
    uint32_t positions[6] = {};
    if (!o.props.empty()) positions[0] = add(o.props), positions[1] = static_cast<uint32_t>(o.props.size());
    if (!o.action.empty()) positions[4] = add(o.action), positions[5] = static_cast<uint32_t>(o.action.size());
    if (!o.data.empty()) {
      positions[2] = add(o.data);
      positions[3] = static_cast<uint32_t>(o.data.size() - (o.metafileData ? 8 : 0));
    }
    uint8_t* s = file.data() + 184 + i * slotSize;
    if (current) {
      putU16(s, 0, o.id);
      putU16(s, 10, o.kind);
      putU16(s, 12, o.dataFormat);
      putU16(s, 14, o.eventMask);
      putU16(s, 18, o.flags);
      for (int k = 0; k < 4; ++k) putI16(s, 22 + 2 * k, o.rect[k]);
      putI16(s, 34, -1);
      for (int k = 0; k < 6; ++k) putU32(s, 58 + 4 * k, positions[k]);
      size_t length = o.name.size() + 1;
      if (namesUsed + length > names.size()) names.resize(namesUsed + length + 128, 0);
      std::memcpy(names.data() + namesUsed, o.name.c_str(), length);
      namesUsed += length;
    } else {
      putFixedText(s, 0, 16, o.name.c_str());
      putU16(s, 16, o.id);
      putU16(s, 18, o.kind);
      putU16(s, 20, o.dataFormat);
      s[24] = o.hotKey;
      putU16(s, 26, o.eventMask);
      for (int k = 0; k < 4; ++k) putI16(s, 28 + 2 * k, o.rect[k]);
      s[39] = static_cast<uint8_t>(o.flags);
      for (int k = 0; k < 6; ++k) putU32(s, 48 + 4 * k, positions[k]);
    }
  }
  struct Block {
    const Bytes* bytes;
    size_t offset;
  };
  for (Block b : {Block{&form.menu, 95}, Block{&form.blockA, 87}, Block{&form.masks, 111}}) {
    if (b.bytes->empty()) continue;
    uint32_t at = add(*b.bytes);
    putU32(file.data(), b.offset, at);
    putU32(file.data(), b.offset + 4, static_cast<uint32_t>(b.bytes->size()));
  }
  if (current) {
    uint32_t at = add(names);
    putU32(file.data(), 158, at);
    putU32(file.data(), 162, static_cast<uint32_t>(names.size()));
  }
  if (!form.checks.empty() && form.version >= 2) {
    uint32_t at = add(form.checks);
    putU32(file.data(), 123, at);
    putU32(file.data(), 127, static_cast<uint32_t>(form.checks.size()));
  }
  return file;
}

// One entry of a runtime pack: its name and the bytes of its first and (bare names) second part.
struct GenPackEntry {
  std::string name;
  Bytes first;
  Bytes second;  // the library of a form with bare names; empty otherwise
  uint16_t inUse = 1;
};

// A runtime pack: 114-byte header, 25-byte entries, then the parts. With extensions the second
// offset of an entry is its first part's length.
inline Bytes buildPack(const std::vector<GenPackEntry>& entries, bool withExtensions, int searchCount = -1,
                       const char* magic = "!PLRT") {
  Bytes pack(114 + 25 * entries.size(), 0);
  putU16(pack.data(), 0, 114);
  putFixedText(pack.data(), 2, 6, magic);
  putU16(pack.data(), 8, withExtensions ? 1 : 0);
  putU16(pack.data(), 10, static_cast<uint16_t>(searchCount < 0 ? entries.size() : searchCount));
  putU16(pack.data(), 12, static_cast<uint16_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const GenPackEntry& e = entries[i];
    uint32_t first = static_cast<uint32_t>(pack.size());
    append(&pack, e.first);
    uint32_t second = withExtensions ? static_cast<uint32_t>(e.first.size()) : static_cast<uint32_t>(pack.size());
    if (!withExtensions) append(&pack, e.second);
    uint8_t* entry = pack.data() + 114 + 25 * i;
    putU16(entry, 0, e.inUse);
    putFixedText(entry, 2, 13, e.name.c_str());
    putU32(entry, 15, first);
    putU32(entry, 19, second);
  }
  return pack;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace plt::testing

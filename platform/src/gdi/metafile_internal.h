// Shared pieces of the metafile recorder and player.
#pragma once

#include "gdi_internal.h"

namespace gdi {

struct MetaRecorder {
  std::vector<uint8_t> records;  // records after the header
  std::string file;              // where CloseMetaFile writes it, empty for memory
  std::vector<HGDIOBJ> slots;    // object table: slot -> handle (0 free)
  uint32_t maxRecord = 0;        // largest record in words
  size_t objectsUsed = 0;        // highest slot count reached
};

// Checks a metafile header; answers the header size in bytes, 0 when the bytes are no metafile.
size_t metafileHeaderBytes(const uint8_t* bytes, size_t size);
// Plays the records into hdc with the object table `table`; one record, size in bytes.
// False when the record is malformed.
bool playRecord(HDC hdc, std::vector<HGDIOBJ>& table, const uint8_t* record, size_t size);
// Strips a placeable header; false when what remains is no metafile.
bool metafileBytes(const uint8_t* bytes, size_t size, std::vector<uint8_t>& out);
HMETAFILE newMetafile(std::vector<uint8_t> bytes);
MetafileObject* findMetafile(HMETAFILE h);
// Writes bytes to a DOS or host path; false when it cannot.
bool writeFileBytes(const char* path, const std::vector<uint8_t>& bytes);
bool readFileBytes(const char* path, std::vector<uint8_t>& bytes);

}  // namespace gdi

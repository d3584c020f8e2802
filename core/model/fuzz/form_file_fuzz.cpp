// Fuzz target of the readers of outside bytes behind form files: the input is read as a form file
// (kept selection or not, then written back and read again), as a runtime pack with its first
// form, and as BMP, metafile and text content files.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "model/content_files.h"
#include "model/form_file_reader.h"
#include "model/form_file_writer.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/object_data.h"
#include "model/runtime_pack.h"
#include "model/task_state.h"
#include "scratch_folder.h"
#include "win16.h"

namespace {

// The run's scratch folder, mapped as drive F:.
const std::string& scratch() {
  static const std::string& dir = [] () -> const std::string& {
    const std::string& made = peltra_fuzz::scratchFolder("plt_form_fuzz");
    DosMapDrive('F', made.c_str());
    return made;
  }();
  return dir;
}

void writeInput(const char* name, const uint8_t* data, size_t size) {
  FILE* file = std::fopen((scratch() + "/" + name).c_str(), "wb");
  if (file == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void readForm(const char* name, WORD keep, bool writeBack) {
  char buffer[128];
  lstrcpyn(buffer, name, sizeof buffer);
  HGLOBAL record = PLREADPLT(buffer, keep);
  if (record == 0) return;
  if (writeBack) {
    char copy[128] = "F:\\COPY.PLT";
    if (PLSAVEPLT(record, copy) != 0) readForm("F:\\COPY.PLT", 1, false);
  }
  PLRELEASEPLTSTRUCT(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plt::TaskScope scope;
  writeInput("INPUT.PLT", data, size);
  readForm("F:\\INPUT.PLT", size > 0 ? data[0] & 1 : 0, true);

  _SETEDITMODE(0);
  char packName[128] = "F:\\INPUT.PLT";
  if (_INITPLR(packName) != 0) {
    readForm(packName, 0, false);
    DWORD blobSize = 0;
    HGLOBAL blob = READBLOBFILE(&blobSize, packName);
    if (blob != 0) GlobalFree(blob);
    _RELEASEPLR();
  }
  _SETEDITMODE(1);

  DWORD bitmap = _READBITMAPFILE("F:\\INPUT.PLT");
  FREEOBJECTDATA(LOWORD(bitmap), HIWORD(bitmap), kDataBitmap);
  HGLOBAL metafile = _READMETAFILEFILE("F:\\INPUT.PLT");
  FREEOBJECTDATA(metafile, 0, kDataMetafile);
  HGLOBAL text = _READTEXTFILE("F:\\INPUT.PLT");
  if (text != 0) GlobalFree(text);
  return 0;
}

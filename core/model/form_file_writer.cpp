// The form file writer and the field-id header (see form_file_writer.h).
#include "model/form_file_writer.h"

#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "plfileio.h"
#include "model/content_files.h"
#include "model/dib_pictures.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "model/path_names.h"
#include "model/property_blocks.h"
#include "model/sheet_object.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

struct WriterFlags {
  bool fullSave = true;
  bool countSave = false;
};

WriterFlags& writerFlags() { return task().fileWriter.get<WriterFlags>(); }

constexpr DWORD kNameTableStep = 128;

// The end of the file, where the next block goes.
DWORD appendPosition(HFILE file) { return static_cast<DWORD>(_llseek(file, 0, 2)); }

// Appends `size` bytes; their position.
DWORD appendBytes(HFILE file, const void* bytes, DWORD size) {
  DWORD at = appendPosition(file);
  if (size > 0) OWNWRITEFILE(file, bytes, size);
  return at;
}

// Appends the whole block (the size the system reports for it); its position and size.
void appendBlock(HFILE file, HGLOBAL block, DWORD* offset, DWORD* size) {
  *size = GlobalSize(block);
  platform::LockedBlock<const uint8_t> p(block);
  *offset = p ? appendBytes(file, p.get(), *size) : appendPosition(file);
  if (!p) *size = 0;
}

void appendText(std::string* out, const char* text) {
  out->append(text != nullptr ? text : "");
  out->push_back('\0');
}

// A data field's 242 bytes followed by its texts, as the file holds them.
std::string dataFieldImage(HGLOBAL props) {
  std::string image;
  platform::LockedBlock<const uint8_t> block(props);
  if (!block || GlobalSize(props) < data_field::kSize) return image;
  const uint8_t* p = block.get();
  image.assign(reinterpret_cast<const char*>(p), data_field::kSize);
  // The texts follow the record; their far addresses mean nothing on disk and are written as 0.
  uint8_t* fields = reinterpret_cast<uint8_t*>(image.data());
  WORD type = getU16(p, data_field::kValueType);
  if (type == kFieldText || type == kFieldMasked) std::memset(fields + data_field::kValue, 0, 8);
  for (size_t field : {data_field::kShownText, data_field::kShownText + 4, data_field::kCheckArgument,
                       data_field::kSecondText, data_field::kHelpText}) {
    putU32(fields, field, 0);
  }
  if (type == kFieldText || type == kFieldMasked) appendText(&image, FARTEXT(getU32(p, data_field::kValue)));
  for (size_t field : {data_field::kCheckArgument, data_field::kSecondText, data_field::kHelpText}) {
    appendText(&image, FARTEXT(getU32(p, field)));
  }
  return image;
}

// Writes the header and slots at the start of the file as the file holds them: coordinates in
// twips, handle fields 0 (they mean nothing on disk, and a file written twice stays the same).
void writeRecordImage(HFILE file, const uint8_t* record, DWORD size) {
  std::vector<uint8_t> image(record, record + size);
  uint8_t* h = image.data();
  const ScreenMetrics& screen = task().screen;
  for (size_t field : {header::kLeft, header::kWidth, header::kClientWidth}) {
    putI16(h, field, twipsFromDevice(getI16(h, field), screen.dpiX));
    putI16(h, field + 2, twipsFromDevice(getI16(h, field + 2), screen.dpiY));
  }
  for (size_t field : {header::kBlockAHandle, header::kMenuHandle, header::kMaskHandle, header::kChecksHandle,
                       header::kIconHandle}) {
    putU16(h, field, 0);
  }
  for (WORD i = 0; i < getU16(h, header::kCount); ++i) {
    uint8_t* s = h + kFormHeaderSize + i * kObjectRecordSize;
    for (size_t field : {slot::kLeft, slot::kRight}) {
      putI16(s, field, twipsFromDevice(getI16(s, field), screen.dpiX));
      putI16(s, field + 2, twipsFromDevice(getI16(s, field + 2), screen.dpiY));
    }
    putU32(s, slot::kName, 0);
    for (size_t field : {slot::kProps, slot::kAction, slot::kData, slot::kWindow, slot::kPalette}) putU16(s, field, 0);
  }
  _llseek(file, 0, 0);
  OWNWRITEFILE(file, h, size);
}

// The name table: every name and its NUL, in a zero-filled block that starts at 128 bytes and,
// when a name does not fit, grows to what is used plus the name plus 128.
class NameTable {
 public:
  NameTable() : bytes_(kNameTableStep, 0) {}
  void add(const char* name) {
    size_t length = std::strlen(name) + 1;
    if (used_ + length > bytes_.size()) bytes_.resize(used_ + length + kNameTableStep, 0);
    std::memcpy(bytes_.data() + used_, name, length);
    used_ += length;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t used_ = 0;
};

// The FidFile line of an object: its name in upper case with blanks and dots as "_", and its id.
std::string fidLine(const char* name, WORD id) {
  std::string upper(name, strnlen(name, kMaxObjectName));
  AnsiUpperBuff(upper.data(), static_cast<UINT>(upper.size()));
  for (char& c : upper) {
    if (c == ' ' || c == '.') c = '_';
  }
  char line[128];
  int length = std::snprintf(line, sizeof line, "#define %-64s %d \r\n", upper.c_str(), id);
  return std::string(line, length > 0 ? static_cast<size_t>(length) : 0);
}

// The FidFile beside the form: its path with everything from the last "." replaced by ".FID".
HFILE createFidFile(const char* formPath) { return _lcreat((withoutExtension(formPath) + ".FID").c_str(), 0); }

struct HeaderBlockField {
  size_t offset, size, handle;
};
// The header blocks appended after the objects, in the order they are written.
constexpr HeaderBlockField kAppended[] = {
    {header::kMenuOffset, header::kMenuSize, header::kMenuHandle},
    {header::kBlockAOffset, header::kBlockASize, header::kBlockAHandle},
    {header::kMaskOffset, header::kMaskSize, header::kMaskHandle},
};

void writeObjects(HFILE file, HFILE fid, uint8_t* p, NameTable* names) {
  for (WORD i = 0; i < getU16(p, header::kCount); ++i) {
    ObjectSlot object(p + kFormHeaderSize + i * kObjectRecordSize);
    for (size_t field = slot::kPropsOffset; field <= slot::kActionSize; field += 4) object.setU32(field, 0);
    if (object.props() != 0) {
      DWORD offset = 0, size = 0;
      if (object.kind() == kKindDataField) {
        std::string image = dataFieldImage(object.props());
        size = static_cast<DWORD>(image.size());
        offset = appendBytes(file, image.data(), size);
      } else {
        appendBlock(file, object.props(), &offset, &size);
      }
      object.setU32(slot::kPropsOffset, offset);
      object.setU32(slot::kPropsSize, size);
    }
    if (object.actionBlock() != 0) {
      DWORD offset = 0, size = 0;
      appendBlock(file, object.actionBlock(), &offset, &size);
      object.setU32(slot::kActionOffset, offset);
      object.setU32(slot::kActionSize, size);
    }
    const char* name = FARTEXT(object.name());
    names->add(name);
    WRITEOBJECTCONTENT(file, object.bytes(), 1);
    if (fid != HFILE_ERROR && name[0] != '\0' && name[0] != '@') {
      std::string line = fidLine(name, object.id());
      _lwrite(fid, line.data(), static_cast<UINT>(line.size()));
    }
  }
}

}  // namespace

FormCodeGenerator& formCodeGenerator() {
  static FormCodeGenerator generate = nullptr;
  return generate;
}

FormCodeGenerator setFormCodeGenerator(FormCodeGenerator generate) {
  FormCodeGenerator previous = formCodeGenerator();
  formCodeGenerator() = generate;
  return previous;
}

void setFullSave(bool on) { writerFlags().fullSave = on; }
bool fullSave() { return writerFlags().fullSave; }
void setCountSave(bool on) { writerFlags().countSave = on; }

}  // namespace plt

using namespace plt;

WORD plt::writeFormFile(HGLOBAL record, LPSTR fileName, bool fieldIds) {
  if (record == 0 || GlobalSize(record) < kFormHeaderSize) return 0;
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  const WriterFlags& flags = writerFlags();
  // The form's compiled validation code is rebuilt from its checked fields before the record is
  // locked for writing.
  if (flags.fullSave && task().run.editMode && formCodeGenerator() != nullptr) formCodeGenerator()(record);
  // A record that cannot be locked, or a block too small for a form, is refused before the file
  // is created over the old one.
  DWORD size = GlobalSize(record);
  platform::LockedBlock<> locked(record);
  OFSTRUCT ofs{};
  HFILE file = locked && size >= kFormHeaderSize ? OpenFile(fileName, &ofs, OF_CREATE | OF_READWRITE) : HFILE_ERROR;
  if (file == HFILE_ERROR) {
    SetCursor(previous);
    return 0;
  }
  OemToAnsi(ofs.szPathName, fileName);
  HFILE fid = fieldIds && task().run.editMode && task().settings.fidGen && flags.fullSave ? createFidFile(fileName)
                                                                                     : HFILE_ERROR;
  uint8_t* p = locked.get();
  putU16(p, header::kVersion, kFormVersion);
  if (flags.countSave) putU32(p, header::kSaveCount, getU32(p, header::kSaveCount) + 1);
  putU16(p, header::kMarker, kFormMarker);
  putU32(p, header::kObjectsOffset, kFormHeaderSize);
  putU16(p, header::kObjectsSize, static_cast<WORD>(size - kFormHeaderSize));
  writeRecordImage(file, p, size);
  NameTable names;
  writeObjects(file, fid, p, &names);
  for (size_t field : {header::kBlockAOffset, header::kBlockASize, header::kMenuOffset, header::kMenuSize,
                       header::kMaskOffset, header::kMaskSize, header::kChecksOffset, header::kChecksSize,
                       header::kNamesOffset, header::kNamesSize, header::kIconOffset, header::kIconSize}) {
    putU32(p, field, 0);
  }
  for (const HeaderBlockField& block : kAppended) {
    HGLOBAL handle = getU16(p, block.handle);
    if (handle == 0) continue;
    DWORD offset = 0, blockSize = 0;
    appendBlock(file, handle, &offset, &blockSize);
    putU32(p, block.offset, offset);
    putU32(p, block.size, blockSize);
  }
  putU32(p, header::kNamesOffset, appendBytes(file, names.bytes().data(), static_cast<DWORD>(names.bytes().size())));
  putU32(p, header::kNamesSize, static_cast<WORD>(names.bytes().size()));
  // The compiled checks go with a full save. The validation code is rebuilt by the designer's
  // generator; the form's present code is written as it stands.
  HGLOBAL checks = getU16(p, header::kChecksHandle);
  if (flags.fullSave && checks != 0) {
    DWORD offset = 0, checksSize = 0;
    appendBlock(file, checks, &offset, &checksSize);
    putU32(p, header::kChecksOffset, offset);
    putU32(p, header::kChecksSize, checksSize);
  }
  writeRecordImage(file, p, size);
  locked.unlock();
  _lclose(file);
  if (fid != HFILE_ERROR) _lclose(fid);
  SetCursor(previous);
  return 1;
}

PLT_API WORD PLSAVEPLT(HGLOBAL record, LPSTR fileName) {
  PLT_ENTRY(0);
  return writeFormFile(record, fileName, true);
}

PLT_API WORD PLSAVEPLTFILE(HWND formWindow, LPSTR fileName) {
  PLT_ENTRY(0);
  HGLOBAL record = IsWindow(formWindow) ? formOfWindow(formWindow) : 0;
  return record != 0 ? PLSAVEPLT(record, fileName) : 0;
}

WORD WRITEOBJECTCONTENT(HFILE file, uint8_t* bytes, WORD recordPositions) {
  ObjectSlot object(bytes);
  WORD kind = object.kind();
  HWND window = object.window();
  DWORD offset = 0, size = 0;
  bool written = false;
  if ((kind == kKindEditBox || kind == kKindInputBox || kind == kKindCustomControl) && window != 0) {
    int length = GetWindowTextLength(window);
    if (length > 0) {
      std::string text(static_cast<size_t>(length) + 1, '\0');
      GetWindowText(window, text.data(), length + 1);
      size = static_cast<DWORD>(std::strlen(text.c_str())) + 1;
      offset = appendBytes(file, text.data(), size);
      written = true;
    }
  }
  // An option list with a window writes the items its control holds (its data handle is then 0);
  // the text is dropped after writing. Without a window the data is the object's only copy and
  // is written below as it is.
  if (kind == kKindOptionList && window != 0) {
    HGLOBAL items = 0;
    LISTBOXTOTEXT(&items, window);
    if (items != 0) {
      appendBlock(file, items, &offset, &size);
      GlobalFree(items);
      written = true;
    }
  }
  // A spreadsheet with a window writes the sheet it holds (without computed values).
  if (kind == kKindSpreadsheet && window != 0) {
    HGLOBAL buffer = XTABLESAVEBUFFER(window);
    if (buffer != 0) {
      appendBlock(file, buffer, &offset, &size);
      GlobalFree(buffer);
      written = true;
    }
  }
  HGLOBAL data = object.data();
  if (data != 0) {
    WORD format = object.dataFormat() & kDataFormatMask;
    bool picture = kind == kKindPicture || kind == kKindButton;
    if (picture && format == kDataBitmap) {
      offset = appendPosition(file);
      size = _WRITEDIB(file, data, object.palette());
    } else if (picture && format == kDataMetafile) {
      offset = appendPosition(file);
      HMETAFILE metafile = 0;
      if (platform::LockedBlock<const uint8_t> pict(data); pict) {
        // The picture header as the file holds it: the handle means nothing on disk.
        uint8_t header[kMetafilePictSize] = {};
        const DWORD held = GlobalSize(data);
        std::memcpy(header, pict.get(), held < sizeof header ? held : sizeof header);
        if (held >= kMetafilePictSize) metafile = getU16(header, 6);
        putU16(header, 6, 0);
        if (recordPositions) appendBytes(file, header, sizeof header);
      }
      // The object keeps its metafile: the bits are taken from a copy.
      HGLOBAL bits = metafile != 0 ? GetMetaFileBits(CopyMetaFile(metafile, nullptr)) : 0;
      if (bits != 0) {
        size = GlobalSize(bits);
        if (platform::LockedBlock<const uint8_t> p(bits); p) appendBytes(file, p.get(), size);
        GlobalFree(bits);
      }
    } else if (kind == kKindGroupSelect || kind == kKindScrollBar || kind == kKindGroup ||
               kind == kKindSpreadsheet || kind == kKindOptionList) {
      appendBlock(file, data, &offset, &size);
    } else {
      std::string copy;
      if (platform::LockedBlock<const char> text(data); text) copy.assign(text.get(), strnlen(text.get(), GlobalSize(data)));
      size = static_cast<DWORD>(copy.size());
      size += 1;
      offset = appendBytes(file, copy.c_str(), size);
    }
    written = true;
  }
  if (recordPositions && written) {
    object.setU32(slot::kDataOffset, offset);
    object.setU32(slot::kDataSize, size);
  }
  return 1;
}

namespace plt {
WORD saveFormKeepingSelection(HGLOBAL record, WORD selection, LPSTR fileName) {
  {
    FormView form(record);
    if (!form.valid()) return 0;
    form.setU16(header::kSavedSelection, selection);
  }
  setFullSave(false);
  WORD saved = PLSAVEPLT(record, fileName);
  setFullSave(true);
  return saved;
}
}  // namespace plt

WORD SAVEFORMFROMDESIGNER(HWND formWindow, LPSTR fileName) {
  return saveFormKeepingSelection(formOfWindow(formWindow), GetWindowWord(formWindow, kFormWindowWordCurrent), fileName);
}

// The validation script generator's state, its compiles with the script compiler and the form's
// compiled-checks block (see generator_validation.h).
#include <cstring>
#include <vector>

#include "designer/generator_compile.h"
#include "designer/generator_validation.h"
#include "designer/generator_validation_state.h"
#include "forms/objects/field_checking.h"
#include "forms/objects/line_edit_model.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_file_writer.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::designer {

namespace {

constexpr DWORD kCompileDeadlineMs = 60000;
constexpr WORD kDataFieldCheckOff = 0x4000;

struct ValidationTask {
  Generator generator;
  ValidationWork work;
};
ValidationTask& validationTask() { return task().validationGenerator.get<ValidationTask>(); }

void deleteFile(const std::string& name) {
  OFSTRUCT of{};
  OpenFile(name.c_str(), &of, OF_DELETE);
}

// Runs the compiler on the source hidden, with the wait cursor, until it ends; false when it did
// not start (the source is then deleted).
bool runCompiler(const std::string& source) {
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  bool started = runScriptCompiler(task().host.mainWindow, source, "/ACHIR", kCompileDeadlineMs);
  SetCursor(previous);
  if (!started) deleteFile(source);
  return started;
}

// The compiled library of the declarations and the body in a new
// shareable block (its size plus one, zero-filled), or 0.
HGLOBAL COMPILEVALIDATIONCODE(const std::string& declarations, const std::string& body) {
  std::string source = validationWorkFile("~CTRL.PLS"), library = validationWorkFile("~CTRL.PLX");
  HGLOBAL block = 0;
  deleteFile(library);
  if (writeGeneratorFile(source, {declarations, body}) && runCompiler(source) && generatorFileExists(library)) {
    std::vector<char> bytes;
    HFILE file = _lopen(library.c_str(), READ);
    LONG size = file != HFILE_ERROR ? _llseek(file, 0, 2) : -1;
    if (size > 0) {
      bytes.resize(static_cast<size_t>(size));
      _llseek(file, 0, 0);
      if (_hread(file, bytes.data(), size) != size) bytes.clear();
    }
    if (file != HFILE_ERROR) _lclose(file);
    deleteFile(library);
    if (!bytes.empty()) block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, static_cast<DWORD>(bytes.size()) + 1);
    if (platform::LockedBlock<char> p(block); p) std::memcpy(p.get(), bytes.data(), bytes.size());
  }
  generator().fieldName.clear();
  return block;
}

// The checked fields of the form, copied out so that no lock is held while they are generated.
struct CheckedObject {
  WORD kind;
  std::string name;
  std::vector<uint8_t> props;
};

std::vector<CheckedObject> checkedObjects(HGLOBAL record) {
  std::vector<CheckedObject> objects;
  FormView form(record);
  for (int i = 0; form.valid() && i < form.count(); ++i) {
    if (!form.inUse(i)) continue;
    ObjectSlot o = form.object(i);
    o.setFlagsHigh(o.flagsHigh() & ~kObjectReferenced);
    HGLOBAL props = o.props();
    platform::LockedBlock<const uint8_t> p(props);
    if (!p) continue;
    DWORD size = GlobalSize(props);
    // Only fields checked in mode 1 or 2 take part: an input box with checking on but no mode
    // (a damaged or hand-made file) would otherwise drop the procedures made before it.
    auto checkedMode = [](WORD mode) { return mode == kControlled || mode == kEvaluated; };
    bool inputBox = o.kind() == kKindInputBox && size >= input_box::kSize &&
                    (getU32(p.get(), input_box::kInputFlags) & kInputChecked) != 0 &&
                    checkedMode(getU16(p.get(), input_box::kCheckMode));
    WORD mode = size >= data_field::kSize ? getU16(p.get(), data_field::kCheckWord) & ~kDataFieldCheckOff : 0;
    bool dataField = o.kind() == kKindDataField && size >= data_field::kSize && checkedMode(mode);
    if (!inputBox && !dataField) continue;
    size_t bytes = inputBox ? input_box::kSize : data_field::kSize;
    objects.push_back({o.kind(), FARTEXT(o.name()), std::vector<uint8_t>(p.get(), p.get() + bytes)});
  }
  return objects;
}

std::string declarations() {
  std::string text;
  for (const FieldNameEntry& e : generator().names) {
    std::string name = procedureName(e.name, kEvaluated);
    text += e.ownEvaluation ? "DECLARE SUB " + name + "()\r\n"
                            : "\r\nDECLARE SUB " + name + "()\r\nSUB " + name + "()\r\nEND SUB\r\n";
  }
  return text;
}

const bool kWriterLinked = [] {
  setFormCodeGenerator(GENERATEFORMCODE);
  return true;
}();

}  // namespace

Generator& generator() { return validationTask().generator; }
ValidationWork& validationWork() { return validationTask().work; }

void freeGeneration() {
  Generator& g = generator();
  g.code.clear();
  g.saved = 0;
  g.names.clear();
}

std::string validationWorkFile(const char* name) {
  char path[160] = {};
  TEMPFILEPATH(0, name, path);
  return path;
}

bool TESTCOMPILE(const std::string& text) {
  std::string source = validationWorkFile("~CTRL.PLS"), library = validationWorkFile("~CTRL.PLX");
  deleteFile(library);
  if (!writeGeneratorFile(source, {text}) || !runCompiler(source)) return false;
  if (!generatorFileExists(library)) return false;
  deleteFile(library);
  return true;
}

}  // namespace plt::designer

using namespace plt;
using namespace plt::designer;

void FREEFIELDNAMELIST() { generator().names.clear(); }

void GENERATEFORMCODE(HGLOBAL record) {
  Generator& g = generator();
  g.form = record;
  std::vector<CheckedObject> objects = checkedObjects(record);
  // A form without checked fields keeps the compiled checks it came with (a form file made
  // elsewhere is written back as it was read).
  if (objects.empty()) {
    g.form = 0;
    return;
  }
  {
    FormView form(record);
    if (HGLOBAL checks = form.checksHandle()) GlobalFree(checks);
    form.setChecksHandle(0);
  }
  freeGeneration();
  bool ok = true;
  for (const CheckedObject& o : objects) {
    if (!ok) break;
    ValidationWork& w = validationWork();
    lstrcpyn(w.fieldName, o.name.c_str(), sizeof w.fieldName);
    if (o.kind == kKindInputBox) {
      std::memcpy(w.inputBox, o.props.data(), sizeof w.inputBox);
      ok = GENERATEFIELDCODE(0, 0) != 0;
    } else {
      std::memcpy(w.dataField, o.props.data(), sizeof w.dataField);
      ok = GENERATEDATAFIELDCODE(0, 0) != 0;
    }
  }
  HGLOBAL checks = 0;
  if (ok && !g.names.empty()) {
    std::string body = g.code;
    checks = COMPILEVALIDATIONCODE(declarations(), body);
  } else if (ok && !g.code.empty()) {
    checks = COMPILEVALIDATIONCODE(g.code, "");
  }
  {
    FormView form(record);
    form.setChecksHandle(checks);
  }
  freeGeneration();
  g.form = 0;
}

namespace {

int messageById(WORD id, LPCSTR text, UINT buttons) {
  char format[80] = {}, message[256] = {};
  LoadString(task().host.instance, id, format, sizeof format);
  if (text != nullptr) wsprintf(message, format, text);
  else lstrcpyn(message, format, sizeof message);
  return MessageBox(0, message, task().host.appName, MB_TASKMODAL | MB_ICONEXCLAMATION | buttons);
}

}  // namespace

int MESSAGEBYID(WORD id, LPCSTR text) { return messageById(id, text, MB_OK); }
int MESSAGEBYIDOKCANCEL(WORD id, LPCSTR text) { return messageById(id, text, MB_OKCANCEL); }

// The object list text (see object_list.h).
#include "model/object_list.h"

#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_file_link.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

// A fixed text field of a block, read no further than the block and the field.
std::string blockText(const uint8_t* p, DWORD size, size_t offset, size_t width) {
  // Tested first because both values are unsigned: with size 10 and offset 12, size - offset would
  // wrap to a huge limit instead of going negative. A block too short for the field therefore
  // gives an empty text.
  if (offset >= size) return "";
  size_t limit = std::min<size_t>(width, size - offset);
  return std::string(reinterpret_cast<const char*>(p + offset), strnlen(reinterpret_cast<const char*>(p + offset), limit));
}

// A custom control is named by the class name stored in its property block. Other kinds, and a
// custom control without that block, are named by the string resource whose id is the kind number.
std::string kindName(const ObjectSlot& object) {
  if (object.kind() == kKindCustomControl && object.props() != 0) {
    platform::LockedBlock<const uint8_t> p(object.props());
    if (!p) return "";
    return blockText(p.get(), GlobalSize(object.props()), custom_control::kClassName, custom_control::kClassNameWidth);
  }
  // Zeroed so that a kind without a string resource gives an empty name.
  char name[41] = {};
  LoadString(task().host.instance, object.kind(), name, sizeof name);
  return name;
}

std::string listText(HGLOBAL record) {
  std::string text;
  FormView form(record);
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    text += FARTEXT(object.name());
    text += '\t' + kindName(object) + '\t';
    // An object without an action block ends after its second TAB, so lines have either two or
    // four TABs.
    if (platform::LockedBlock<const uint8_t> p(object.actionBlock()); p) {
      DWORD size = GlobalSize(object.actionBlock());
      text += blockText(p.get(), size, action::kKeyword, action::kKeywordWidth) + '\t' +
              blockText(p.get(), size, action::kFirst, action::kArgumentWidth) + '\t' +
              blockText(p.get(), size, action::kSecond, action::kArgumentWidth);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

WORD OBJECTLISTTEXT(HWND formWindow, LPCSTR listNameOrId, LPCSTR formFile) {
  // The list object is looked up in the window's form even when the text comes from a file.
  int16_t list = _FINDOBJECT(formWindow, listNameOrId, nullptr, nullptr);
  if (list < 0) return 0;
  bool fromFile = formFile != nullptr && formFile[0] != '\0';
  HGLOBAL record = fromFile ? READFORMFILE(formFile, 0) : formOfWindow(formWindow);
  if (record == 0) return 0;
  std::string text = listText(record);
  // Only a record read from a file belongs to this function; the window's own form must stay
  // alive. The text is already a separate copy here.
  if (fromFile) PLRELEASEPLTSTRUCT(record);
  _SETDATA(formWindow, list, NEWTEXTHANDLE(text.c_str()), kDataText, 0);
  return 1;
}

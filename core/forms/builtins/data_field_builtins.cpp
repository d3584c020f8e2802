// The data field's answers to the text built-ins (GetText$, GetCurText$, SetText, SetCurText and
// through them the line built-ins): row 0 is the caption (the object's data text), row 1 the
// value, row 2 the shown text. A masked field with a mask list hands its raw value out and takes
// a raw value in, merged into its mask.
#include <optional>
#include <string>

#include "forms/objects/data_field.h"
#include "forms/builtins/object_builtin_support.h"
#include "kernel/locked_block.h"
#include "model/data_field_values.h"
#include "model/form_mapping.h"
#include "model/le_bytes.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "pltdll/picture_values.h"
#include "script/builtins.h"
#include "win16.h"

namespace plt::forms {
namespace {

constexpr int kValueRow = 1;
constexpr int kShownRow = 2;
constexpr size_t kMergedSize = 256;  // room for any mask's display text

bool isMasked(HGLOBAL props) {
  platform::LockedBlock<const uint8_t> p(props);
  return p && GlobalSize(props) >= data_field::kSize && getU16(p.get(), data_field::kValueType) == kFieldMasked;
}

std::string readField(const ObjectRef& object, int32_t row) {
  if (row == 0) return textLineFrom(textOfBlock(object.data), 1, 1);
  if (row == kShownRow) return fieldValueText(object.props, true);
  std::string plain = fieldValueText(object.props, false);
  char mask[kMaskTextSize];
  if (!isMasked(object.props) || !fieldMaskText(object.formWindow, object.props, mask)) return plain;
  char raw[kMergedSize] = {};
  // A text the mask cannot take apart (longer than its display) is answered as it stands.
  return PICTOVALUE(plain.c_str(), mask, raw) != 0 ? std::string(raw) : plain;
}

// The value a script's text gives: merged into the mask for a masked field with a mask list; an
// empty text gives no value. Nothing when the mask refuses the text.
std::optional<std::string> valueOfText(const ObjectRef& object, const char* text) {
  char mask[kMaskTextSize];
  if (text[0] == '\0' || !isMasked(object.props) || !fieldMaskText(object.formWindow, object.props, mask)) return text;
  char merged[kMergedSize] = {};
  if (PLTPICFMTTEXT(text, merged, mask) == 0) return std::nullopt;
  return std::string(merged);
}

int32_t writeField(const ObjectRef& object, int32_t row, const char* text) {
  if (row == -1) row = kValueRow;
  if (row == 0 || row < -1) {
    replaceDataText(object, NEWTEXTHANDLE(text));
    INVALIDATEOBJECT(object.formWindow, object.index);
    return 1;
  }
  bool shown = row >= kShownRow;
  std::optional<std::string> value = shown ? std::string(text) : valueOfText(object, text);
  // A text the mask refuses leaves the field without a value, and the call answers 0.
  if (SETFIELDFROMTEXT(object.formWindow, object.index, object.props, value.value_or("").c_str(), shown) != 0) {
    INVALIDATEOBJECT(object.formWindow, object.index);
  }
  return value ? 1 : 0;
}

bool answerDataField(const ObjectRef& object, const KindCall& call, KindAnswer& answer) {
  switch (call.code) {
    case script::kBiGetText:
    case script::kBiGetCurText:
      putResultText(answer.text, readField(object, call.first));
      return true;
    case script::kBiSetText:
    case script::kBiSetCurText:
      answer.number = writeField(object, call.first, call.text != nullptr ? call.text : "");
      return true;
    default:
      return false;
  }
}

const bool kRegistered = [] {
  registerKindBuiltins(kKindDataField, answerDataField);
  return true;
}();

}  // namespace
}  // namespace plt::forms

// Fuzz target: an ObjectDescription (the first 96 bytes, zero-padded) added to a form, and the rest
// of the input read as a date text by every order code and as a number.
#include <cstdint>
#include <cstring>
#include <string>

#include "pltdll/date_records.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/intl_format.h"
#include "model/task_state.h"
#include "win16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t description[96] = {};
  if (size > 0) std::memcpy(description, data, size < sizeof description ? size : sizeof description);
  std::string text = size > sizeof description ? std::string(reinterpret_cast<const char*>(data) + 96, size - 96) : "";
  text = text.substr(0, text.find('\0'));

  HGLOBAL record = PLINITPLTSTRUCT();
  if (record == 0) return 0;
  {
    plt::TaskScope scope;
    ADDOBJECTFROMDESCRIPTION(&record, nullptr, 0, description, nullptr);
  }
  PLRELEASEPLTSTRUCT(record);

  for (WORD code : {100, 101, 102, 103}) {
    uint8_t format[pltdll::kDateFormatSize] = {};
    pltdll::setRecordWord(format, pltdll::kDateFormatCode, code);
    format[pltdll::kDateFormatSeparator] = '/';
    int16_t dmy[3];
    _MYDATESTRINGTODMY(text.c_str(), dmy, format);
    char out[80];
    _MYDATEDMYTOSTRING(dmy, out, format);
  }
  double value = 0;
  _STRINGTODOUBLE(text.c_str(), &value);
  char out[80];
  _DOUBLETOSTRING(value, out, static_cast<WORD>(size % 20));
  for (WORD style = 0; style < 3; ++style) {
    _DFFLOATTOSTRING(value, style, static_cast<WORD>(size % 16), out, static_cast<WORD>(size % 20));
    _DFINTTOSTRING(static_cast<LONG>(size * 7919), style, static_cast<WORD>(size % 16), out, static_cast<WORD>(size % 20));
  }
  return 0;
}

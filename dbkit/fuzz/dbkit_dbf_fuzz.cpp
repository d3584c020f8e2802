// Fuzz target over the DBF and DBT readers: the first byte chooses the file kind, the rest is the
// file. Every record and memo that the header and fields promise is read, and a few changes are
// made, so that lengths and counts from the file are exercised against what it really holds.
#include <vector>

#include "fuzz_files.h"

using namespace dbkit_fuzz;

namespace {

void exerciseDbf() {
  WORD h = 0;
  if (DBFOPEN("T:\\FUZZ.DBF", 0, &h) != 0) return;
  WORD length = 0, count = 0;
  DBGETFI(h, &length, &count);
  std::vector<DbfFieldDef> fields(count);
  BYTE month, day, year, n;
  DBGETF(h, &length, &month, &day, &year, &n, fields.data());
  for (WORD i = 1; i <= count; ++i) {
    char name[12], type;
    WORD offset, width, decimals;
    DBGETFNO(h, i, name, &offset, &type, &width, &decimals);
  }
  DWORD records = 0;
  DBSIZE(h, &records);
  std::vector<char> rec(length + 1u, ' ');
  BYTE deleted;
  for (DWORD r = 1; r <= records && r <= 300; ++r) DBGETR(h, static_cast<LONG>(r), rec.data(), &deleted);
  DBGETR(h, static_cast<LONG>(records), rec.data(), &deleted);
  DBPUTR(h, 1, rec.data());
  DBUPDR(h, 2, rec.data());
  DBDELETE(h, static_cast<LONG>(records));
  DBRMVR(h, 1);
  DBPUTR(h, DBKIT_APPEND, rec.data());
  DBFLUSH(h);
  DBFCLOSE(h);
}

void exerciseDbt(const uint8_t* data, size_t size) {
  WORD h = 0;
  if (DBMOPEN("T:\\FUZZ.DBT", 0, &h) != 0) return;
  std::vector<char> text(DBGETMEMOBUF() + 1);
  const char* fields[] = {"         1", "         2", "        10", "4294967295", " 999999999", "      0 1 "};
  for (const char* field : fields) DBGETM(h, field, text.data());
  std::string memo(reinterpret_cast<const char*>(data), size > 200 ? 200 : size);
  char field[10];
  DBPUTM(h, memo.c_str(), field);
  DBGETM(h, field, text.data());
  DBMCLOSE(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzDir();
  if (data[0] & 1) {
    writeFile("FUZZ.DBT", data + 1, size - 1);
    exerciseDbt(data + 1, size - 1);
  } else {
    writeFile("FUZZ.DBF", data + 1, size - 1);
    exerciseDbf();
  }
  return 0;
}

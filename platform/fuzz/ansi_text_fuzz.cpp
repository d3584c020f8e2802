// Feeds arbitrary bytes to the text routines that take outside text: UTF-8 decoding (host file
// names, terminal input) and back, comparisons of names (which must stay antisymmetric), the
// OEM code page conversion and atom names.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);

  // UTF-8 -> ANSI into buffers of every small size and one large enough; then back.
  std::vector<char> ansi(size + 1);
  int needed = PltUtf8ToAnsi(bytes.data(), int(size), ansi.data(), int(ansi.size()));
  if (needed < 0 || size_t(needed) > size) std::abort();
  for (int small = 0; small < 8; ++small) {
    std::vector<char> cut(size_t(small) + 1);
    if (PltUtf8ToAnsi(bytes.data(), int(size), cut.data(), small) != needed) std::abort();
  }
  std::vector<char> utf8(size_t(needed) * 3 + 1);
  PltAnsiToUtf8(ansi.data(), needed, utf8.data(), int(utf8.size()));

  // Split the input at its first NUL into two names and compare them both ways.
  std::string first(bytes.c_str()), second(size > first.size() ? bytes.c_str() + first.size() + 1 : "");
  if (lstrcmp(first.c_str(), second.c_str()) != -lstrcmp(second.c_str(), first.c_str())) std::abort();
  if (lstrcmpi(first.c_str(), second.c_str()) != -lstrcmpi(second.c_str(), first.c_str())) std::abort();

  std::vector<char> oem(size + 1);
  AnsiToOemBuff(bytes.data(), oem.data(), UINT(size & 0xFFFF));
  OemToAnsiBuff(oem.data(), oem.data(), UINT(size & 0xFFFF));

  ATOM atom = AddAtom(first.c_str());
  if (atom >= MAXINTATOM) {
    char name[256];
    GetAtomName(atom, name, sizeof name);
    if (lstrcmpi(name, first.c_str()) != 0) std::abort();
    DeleteAtom(atom);
  }
  return 0;
}

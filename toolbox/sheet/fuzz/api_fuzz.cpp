// Reads the bytes as a sequence of SS* calls on a headless sheet: an operation byte, then small
// signed coordinates and values. Coordinates stay within -1..44 so that range calls stay small (a
// coordinate below -1 reaches to the last row or column, and once a call has lifted the limits a
// range to the end spans 32,000 rows: work the size of the sheet, not a fault of the code);
// limits, options, headers and types take any value the exports accept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kernel.h"
#include "sheet/sheet.h"
#include "pltdll/sheet_exports.h"

namespace {

constexpr HWND kWindow = 0x7A02;

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int byte() { return at < size ? data[at++] : 0; }
  SHORT coord() { return static_cast<SHORT>(byte() % 46 - 1); }
  SHORT word() {
    int low = byte();
    return static_cast<SHORT>(low | byte() << 8);
  }
};

void runOne(Input& in) {
  HWND h = kWindow;
  // Every byte is taken in a statement of its own or in a declaration: the order in which a call's
  // arguments are evaluated differs between compilers, and an input must make the same calls in
  // the replay of the normal build as in the libFuzzer build that found it.
  SHORT c1 = in.coord(), r1 = in.coord(), c2 = in.coord(), r2 = in.coord();
  CellTypeRecord type{};
  char buffer[4096];
  int operation = in.byte() % 41;
  switch (operation) {
    case 0: SSSETDATA(h, c1, r1, std::to_string(in.word()).c_str()); break;
    case 1: SSSETDATARANGE(h, c1, r1, c2, r2, "text"); break;
    case 2: SSSETFLOAT(h, c1, r1, in.word() / 7.0); break;
    case 3: SSSETINTEGERRANGE(h, c1, r1, c2, r2, in.word()); break;
    case 4: SSGETDATA(h, c1, r1, buffer); break;
    case 5: SSGETVALUE(h, c1, r1, buffer); break;
    case 6: SSCLEARRANGE(h, c1, r1, c2, r2); break;
    case 7: SSSETLOCKRANGE(h, c1, r1, c2, r2, in.byte() & 1); break;
    case 8: SSSETCOLORRANGE(h, c1, r1, c2, r2, static_cast<COLORREF>(in.word()), 0xFFFFFFFF); break;
    case 9: SSSETBORDERRANGE(h, c1, r1, c2, r2, static_cast<WORD>(in.byte() & 0x1F), 1, 0); break;
    case 10: SSSETTYPEFLOAT(h, &type, 0, 5, static_cast<SHORT>(in.byte() % 40 - 5), -10, 10); SSSETCELLTYPERANGE(h, c1, r1, c2, r2, &type); break;
    case 11: SSSETTYPEINTEGER(h, &type, -5, 5); SSSETCELLTYPE(h, c1, r1, &type); break;
    case 12: {
      SHORT length = static_cast<SHORT>(in.byte() % 10), chars = static_cast<SHORT>(in.byte() % 5),
            charCase = static_cast<SHORT>(in.byte() % 3);
      SSSETTYPEEDIT(h, &type, 0, length, chars, charCase);
      SSSETCELLTYPE(h, c1, r1, &type);
      break;
    }
    case 13: SSINSCOLRANGE(h, c1, c2); break;
    case 14: SSDELCOLRANGE(h, c1, c2); break;
    case 15: SSINSROWRANGE(h, r1, r2); break;
    case 16: SSDELROWRANGE(h, r1, r2); break;
    case 17: SSSETCOLWIDTH(h, c1, in.word() / 100.0); break;
    case 18: SSSETROWHEIGHT(h, r1, in.word() / 100.0); break;
    case 19: SSSETMAXCOLS(h, static_cast<SHORT>(in.byte() % 60 - 2)); break;
    case 20: SSSETMAXROWS(h, static_cast<SHORT>(in.byte() % 60 - 2)); break;
    case 21: {
      SHORT index = static_cast<SHORT>(in.byte() % 34 - 1);
      SSSETBOOL(h, index, in.byte() & 1);
      break;
    }
    case 22: SSSETACTIVECELL(h, c1, r1); break;
    case 23: { POINT a{c1, r1}, b{c2, r2}; SSSETSELECTBLOCK(h, &a, &b); SSGETSELECTBLOCK(h, &a, &b); break; }
    case 24: SSSETFREEZE(h, c1, r1); break;
    case 25: SSSETUSERRESIZECOL(h, c1, static_cast<SHORT>(in.byte() % 3)); break;
    case 26: { double w, hgt; SSGETMAXTEXTCELLSIZE(h, c1, r1, &w, &hgt); SSGETMAXTEXTCOLWIDTH(h, c1, &w); break; }
    case 27: SSSETUNITTYPE(h, static_cast<SHORT>(in.byte() % 4)); SSGETCOLWIDTH(h, c1); SSGETROWHEIGHT(h, r1); break;
    case 28: SSSETOPERATIONMODE(h, static_cast<SHORT>(in.byte() % 7)); break;
    case 29: {
      static const char* const lists[] = {"a\tb", "x\t\ty\t", nullptr, "\t"};
      switch (in.byte() % 3) {
        case 0: {
          LONG style = in.byte() & 2;
          SSSETTYPECOMBOBOX(h, &type, style, lists[in.byte() % 4]);
          break;
        }
        case 1: SSSETTYPEPIC(h, &type, 0, "999-AA"); break;
        default: SSSETTYPEDATE(h, &type, 0, nullptr, nullptr, nullptr); break;
      }
      SSSETCELLTYPERANGE(h, c1, r1, c2, r2, &type);
      SSSETVALUE(h, c1, r1, std::to_string(in.word()).c_str());
      break;
    }
    case 30: {
      static const char* const formulas[] = {"A1+1", "#1*2", "B2:C4", "IF(A1<2,\"x\",3)", "ROUND(A1,2)", "(1", "PMT(A1,B1,C1,D1)",
                                             "A1/0", "ZZ99", "-(#2^3)"};
      const char* formula = formulas[in.byte() % 10];
      SSSETFORMULARANGE(h, c1, r1, c2, r2, formula, in.byte() & 1);
      break;
    }
    case 31: SSRECALC(h); break;
    case 32: SSBUILDDEPENDENCIES(h); break;
    case 33:
    case 34:
    case 35: {
      SHORT toCol = in.coord(), toRow = in.coord();
      auto move = operation == 33 ? SSCOPYRANGE : operation == 34 ? SSMOVERANGE : SSSWAPRANGE;
      move(h, c1, r1, c2, r2, toCol, toRow);
      break;
    }
    case 36: {
      SortSpec spec{static_cast<int16_t>(in.byte() & 1), in.coord(), static_cast<int16_t>(in.byte() % 3), in.coord(),
                    static_cast<int16_t>(in.byte() % 3), -1, 0};
      SSSORT(h, c1, r1, c2, r2, &spec);
      break;
    }
    case 37: if (HGLOBAL text = SSCLIPOUT(h, c1, r1, c2, r2)) GlobalFree(text); break;
    case 38: SSCLIPIN(h, c1, r1, c2, r2, "1\t2\r\nx\t\r\n", 10); break;
    case 39: {
      LONG length = 0;
      if (HGLOBAL saved = SSSAVETOBUFFER(h, &length, in.byte() & 1)) {
        SSLOADFROMBUFFER(h, saved, length);
        GlobalFree(saved);
      }
      break;
    }
    default: { SHORT cols, rows; SSGETDATACNT(h, &cols, &rows); SSGETLOCK(h, c1, r1); break; }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sheet::createSheet(kWindow, 0, nullptr);
  // The limits start at the coordinates' reach: a range of -1 (every row or column) on the default
  // 500 x 500 sheet types or clears 250,000 cells, and a few such calls tie one input up for seconds.
  SSSETMAXCOLS(kWindow, 44);
  SSSETMAXROWS(kWindow, 44);
  Input in{data, size};
  for (int calls = 0; in.at < in.size && calls < 400; ++calls) runOne(in);
  sheet::destroySheet(kWindow);
  return 0;
}

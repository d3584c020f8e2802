// The example's files form (see files_form.h) and its samples, drawn here: a BMP of a mountain
// under an evening sky and a GIF87a of rings, written with literal codes only.
#include "files_form.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "controls_form.h"
#include "win16.h"

namespace {

// Sets up the controls of a file browsing form and makes the sample files it shows. peaks and
// rings build a whole BMP and GIF in memory, byte by byte, and save writes them out; the texts go
// through saveText. setUpFilesForm only touches the form record, so the two public functions share
// no state but must agree on the picture's path.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_BORDER;
constexpr DWORD kPairSizeAndDate = 0x0100 | 0x0200;
constexpr DWORD kPictureFit = 0x0002 | 0x0004 | 0x0001;  // fitted, its shape kept, centred
// The Picture path is the file that writeFileSamples saves as PICTURES/PEAKS.BMP under its folder,
// seen as drive F:; rename both together.
const CustomObject kObjects[] = {
    {"Folders", "kxDirFileList", kChild | kPairSizeAndDate, ""},
    {"Picture", "KXViewPict", kChild | kPictureFit, "F:\\PICTURES\\PEAKS.BMP"},
    {"Text", "KXViewText", kChild | WS_VSCROLL | WS_HSCROLL, ""},
};

// Low byte first, as BMP headers need on a host of either byte order. The vector must already
// reach past at + 1.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

// A BMP row must fill a multiple of 4 bytes; 160 * 3 = 480 does, so no padding is written. Another
// width may need it. The file is 54 + 480 * 100 = 48054 bytes.
std::vector<uint8_t> peaks() {
  const int w = 160, h = 100, stride = w * 3;
  std::vector<uint8_t> b(54 + size_t(stride) * h, 0);
  b[0] = 'B', b[1] = 'M';
  put32(b, 2, uint32_t(b.size()));
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, w);
  put32(b, 22, h);
  put16(b, 26, 1);
  put16(b, 28, 24);
  for (int row = 0; row < h; ++row) {
    int y = h - 1 - row;  // rows run bottom-up
    for (int x = 0; x < w; ++x) {
      // y grows downwards, so "y > ridge" is below the ridge line. At x = 120 the ridge is 30 + 60
      // * 2 / 3 = 70: y 71 to 77 is snow, 78 and on is rock.
      int ridge = 30 + std::abs(x - 60) * 2 / 3;
      bool mountain = y > ridge && y > 40 + std::abs(x - 120);
      bool snow = mountain && y < ridge + 8;
      uint8_t r = mountain ? (snow ? 250 : 90) : uint8_t(250 - y);
      uint8_t g = mountain ? (snow ? 250 : 80) : uint8_t(120 + y);
      uint8_t bl = mountain ? (snow ? 255 : 110) : uint8_t(90 + y * 1.5);
      uint8_t* p = &b[54 + size_t(row) * stride + size_t(x) * 3];
      p[0] = bl, p[1] = g, p[2] = r;
    }
  }
  return b;
}

// LZW codes of 5 bits for 16 colours: a clear code before every 14 pixels keeps the table from
// growing, so every pixel is one literal code.
std::vector<uint8_t> rings() {
  const int w = 120, h = 90;
  std::vector<uint8_t> g = {'G', 'I', 'F', '8', '7', 'a', w, 0, h, 0, 0x83, 0, 0};
  for (int i = 0; i < 16; ++i) g.insert(g.end(), {uint8_t(i * 16), uint8_t(255 - i * 12), uint8_t(128 + i * 8)});
  g.insert(g.end(), {',', 0, 0, 0, 0, w, 0, h, 0, 0, 4});
  std::vector<uint8_t> data;
  uint32_t bits = 0;
  int count = 0;
  auto code = [&](int c) {
    // Codes are packed from the low bit up. The clear code 16 and a first pixel of 14 give 16 +
    // (14 << 5) = 464: byte 208 goes out and 2 bits wait for the next code.
    bits |= uint32_t(c) << count;
    for (count += 5; count >= 8; count -= 8, bits >>= 8) data.push_back(uint8_t(bits));
  };
  int literals = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // After a clear, a decoder adds an entry for each code but the first: 14 pixels fill 18 to
      // 30, short of the point where codes widen to 6 bits.
      if (literals++ % 14 == 0) code(16);
      int dx = x - w / 2, dy = y - h / 2;
      code((dx * dx + dy * dy) / 120 % 16);
    }
  code(17);
  if (count > 0) data.push_back(uint8_t(bits));
  // GIF data comes in blocks of at most 255 bytes, each led by its length; the 0 appended after
  // the loop ends the chain.
  for (size_t at = 0; at < data.size(); at += 255) {
    size_t n = std::min<size_t>(255, data.size() - at);
    g.push_back(uint8_t(n));
    g.insert(g.end(), data.begin() + long(at), data.begin() + long(at + n));
  }
  g.insert(g.end(), {0, ';'});
  return g;
}

bool save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return static_cast<bool>(out);
}

bool saveText(const std::filesystem::path& path, const char* text) {
  // Binary mode keeps a Windows host from turning the texts' \r\n into \r\r\n.
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

bool setUpFilesForm(HGLOBAL record) { return setUpCustomObjects(record, kObjects, std::size(kObjects)); }

bool writeFileSamples(const std::string& folder) {
  std::filesystem::path root = folder;
  // The error codes go unread: without its folder a file cannot be opened, and save or saveText
  // then returns false.
  std::error_code error;
  std::filesystem::create_directories(root / "PICTURES", error);
  std::filesystem::create_directories(root / "TEXTS", error);
  return save(root / "PICTURES" / "PEAKS.BMP", peaks()) && save(root / "PICTURES" / "RINGS.GIF", rings()) &&
         saveText(root / "TEXTS" / "README.TXT",
                  "The files form\r\n"
                  "\r\n"
                  "The tree on the left shows drive F:, the example's sample folder.\r\n"
                  "Choose a folder to see its files, then a file to see it:\r\n"
                  "pictures (BMP, GIF, PCX) go to the picture viewer,\r\n"
                  "everything else to the text viewer below it.\r\n") &&
         saveText(root / "TEXTS" / "NOTES.TXT", "Notes\r\nPeaks: a BMP of 24 bits.\r\nRings: a GIF of 16 colours.\r\n");
}

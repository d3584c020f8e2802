// The OLE client's readers of outside bytes (object streams, server answers) and the start of a
// server whose files the command line cannot name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/registry.h"
#include "ole/ole_internal.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;

// Hand-built bytes go to OleLoadFromStream and ole::parseAnswer to check that extents beyond 32767
// are refused, and a temporary directory with a blank checks that OleCreate gives up with a launch
// error. For a load, staticStream builds the bytes, InputStream wraps them with the
// g_streamMethods table, and the library calls back into getBytes, which takes them from the
// front. The stream member must stay first, because getBytes casts the OLESTREAM pointer back to
// the whole struct. Objects live inside a client document that is registered before and revoked
// after them.
struct InputStream {
  OLESTREAM stream;
  const BYTE* data;
  size_t left;
};

// All or nothing: a request for more than is left returns 0 and consumes nothing, so a stream that
// ends early shows as a failed read, not as a short one.
DWORD CALLBACK getBytes(LPOLESTREAM stream, void* buffer, DWORD count) {
  auto* input = reinterpret_cast<InputStream*>(stream);
  if (count > input->left) return 0;
  std::memcpy(buffer, input->data, count);
  input->data += count;
  input->left -= count;
  return count;
}

int CALLBACK ignore(LPOLECLIENT, OLE_NOTIFICATION, LPOLEOBJECT) { return 1; }

// The second entry, for writing, is null because these streams are only loaded from.
OLESTREAMVTBL g_streamMethods = {getBytes, nullptr};
OLECLIENTVTBL g_clientMethods = {ignore};
OLECLIENT g_client = {&g_clientMethods};

// A static object's stream with the given extents as stored (the height negated).
std::vector<BYTE> staticStream(DWORD width, DWORD storedHeight) {
  std::vector<BYTE> out;
  // The closing 13 is the length of the class name that follows: the 12 letters of METAFILEPICT
  // and its terminating zero.
  for (DWORD value : {0x0501u, 3u, 0x0501u, 5u, 13u}) ole::putDword(out, value);
  for (char c : std::string("METAFILEPICT")) out.push_back(static_cast<BYTE>(c));
  out.push_back(0);
  ole::putDword(out, width);
  ole::putDword(out, storedHeight);
  // Size of the data, matching the two bytes pushed after it.
  ole::putDword(out, 2);
  out.push_back(1);
  out.push_back(2);
  return out;
}

struct ExtentCase {
  const char* name;
  DWORD width;
  DWORD storedHeight;
  bool loads;
};

void PrintTo(const ExtentCase& c, std::ostream* os) { *os << c.name; }

class StreamExtents : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(StreamExtents, LoadsOnlyExtentsTheBoundsHold) {
  const ExtentCase& c = GetParam();
  LHCLIENTDOC doc = 0;
  ASSERT_EQ(OleRegisterClientDoc("TEST", "extents", 0, &doc), OLE_OK);
  std::vector<BYTE> bytes = staticStream(c.width, c.storedHeight);
  // Holds a bare pointer into bytes, so the vector must outlive the load and stay unchanged.
  InputStream input{{&g_streamMethods}, bytes.data(), bytes.size()};
  LPOLEOBJECT object = nullptr;
  OLESTATUS status = OleLoadFromStream(&input.stream, "StdFileEditing", &g_client, doc, "x", &object);
  EXPECT_EQ(status, c.loads ? OLE_OK : OLE_ERROR_STREAM);
  if (object != nullptr) {
    RECT bounds{};
    ASSERT_EQ(OleQueryBounds(object, &bounds), OLE_OK);
    EXPECT_EQ(bounds.right, static_cast<int>(c.width));
    // Unsigned subtraction undoes the stored negation without overflow: 0u - 32767u is stored,
    // 32767 comes back, and the bounds' bottom is -32767.
    EXPECT_EQ(-bounds.bottom, static_cast<int>(0u - c.storedHeight));
    OleDelete(object);
  }
  OleRevokeClientDoc(doc);
}

// Each limit is tried at 32767 or one past it. 0x80000000 negated in 32 bits is itself again, so
// negating does not make it a valid height, and a stored 10 would mean a height of -10.
INSTANTIATE_TEST_SUITE_P(Ole, StreamExtents,
                         ::testing::Values(ExtentCase{"largest", 32767, 0u - 32767u, true},
                                           ExtentCase{"empty", 0, 0, true},
                                           ExtentCase{"width_too_wide", 32768, 0u - 10u, false},
                                           ExtentCase{"height_too_tall", 10, 0u - 32768u, false},
                                           ExtentCase{"height_negated_least_long", 10, 0x80000000u, false},
                                           ExtentCase{"height_stored_positive", 10, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The height goes in as it is, not negated as in staticStream.
std::vector<BYTE> answerBytes(DWORD width, DWORD height) {
  std::vector<BYTE> out;
  ole::putDword(out, 1);
  out.push_back('n');
  ole::putDword(out, width);
  ole::putDword(out, height);
  ole::putDword(out, 0);
  return out;
}

TEST(OleAnswer, RefusesExtentsTheBoundsCannotHold) {
  ole::Rendering rendering;
  EXPECT_TRUE(ole::parseAnswer(answerBytes(32767, 100), &rendering));
  EXPECT_EQ(rendering.width, 32767);
  EXPECT_FALSE(ole::parseAnswer(answerBytes(40000, 100), &rendering));
  // Read as a signed 32-bit number this height is negative, so a check against the upper limit
  // alone would let it through.
  EXPECT_FALSE(ole::parseAnswer(answerBytes(100, 0x80000000u), &rendering));
}

// WinExec splits at blanks: a temporary directory with one cannot be named to a server.
TEST(OleServer, TemporaryDirectoryWithBlankRefusesTheStart) {
  const fs::path root = fs::temp_directory_path() / ("ole_blank_" + std::to_string(getpid()));
  const fs::path temp = root / "with blank";
  fs::create_directories(temp);
  // Copied into strings before setenv, which may invalidate the pointers getenv returned.
  std::string oldWindir = std::getenv("PELTRA_WINDIR") ? std::getenv("PELTRA_WINDIR") : "";
  std::string oldTemp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
  setenv("PELTRA_WINDIR", root.c_str(), 1);
  setenv("TEMP", temp.c_str(), 1);
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "PltNote\\protocol\\StdFileEditing\\server", REG_SZ, "NOTESRV.EXE", 0),
            ERROR_SUCCESS);
  LHCLIENTDOC doc = 0;
  ASSERT_EQ(OleRegisterClientDoc("TEST", "blank", 0, &doc), OLE_OK);
  LPOLEOBJECT object = nullptr;
  EXPECT_EQ(OleCreate("StdFileEditing", &g_client, "PltNote", doc, "x", &object, olerender_draw, 0), OLE_ERROR_LAUNCH);
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(fs::is_empty(temp));  // the request file is gone again
  OleRevokeClientDoc(doc);
  // An empty string stands for "was not set", so a variable that was set but empty ends up unset.
  if (oldWindir.empty()) unsetenv("PELTRA_WINDIR");
  else setenv("PELTRA_WINDIR", oldWindir.c_str(), 1);
  if (oldTemp.empty()) unsetenv("TEMP");
  else setenv("TEMP", oldTemp.c_str(), 1);
  fs::remove_all(root);
}

}  // namespace

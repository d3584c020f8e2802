// The example's tree and list form (see tree_form.h).
#include "tree_form.h"

#include <fstream>

#include "controls_form.h"
#include "win16.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_BORDER;
const CustomObject kObjects[] = {
    {"Catalogue", "PltTree", kChild | 0x3, ""},  // the list style
    {"Items", "PltList", kChild | 0x1, ""},
};

// The list's lines: type, text.
constexpr const char* kItems =
    "1\tApples\n1\tPears\n2\tCarrots\n2\tLeeks\n3\tBread\n";

}  // namespace

bool setUpTreeForm(HGLOBAL record) { return setUpCustomObjects(record, kObjects, sizeof kObjects / sizeof kObjects[0]); }

bool writeTreeItems(const std::string& folder) {
  std::ofstream out(folder + "/ITEMS.LST", std::ios::binary);
  out << kItems;
  return static_cast<bool>(out);
}

// Fuzz target for the tree's file formats: the bytes as a data file (records, then their indented
// text, its nodes and the sibling-group order) and as an indented text file (its nodes).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tree_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plcustom::tree;
  const char* text = reinterpret_cast<const char*>(data);
  const std::vector<BYTE> records = parseRecordLines(text, size);
  const size_t count = records.size() / kRecordSize;
  size_t lines = 0;
  const std::string indented = recordsToIndent(records.data(), count, &lines);
  std::string texts;
  const std::vector<Node> keyed = buildNodes(indented, false, true, &texts);
  for (const Node& node : keyed) {
    if (node.key >= 0 && static_cast<size_t>(node.key) < count) (void)recordId(records.data(), static_cast<size_t>(node.key));
  }
  (void)sortRecords(records.data(), count);
  const std::vector<Node> nodes = buildNodes(normalizeText(std::string(text, size)), size % 2 == 0, false, &texts);
  for (const Node& node : nodes) (void)texts.at(static_cast<size_t>(node.key));
  return 0;
}

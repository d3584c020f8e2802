// Fuzz target for the tree's file formats: the bytes as a data file (records, then their indented
// text, its nodes and the sibling-group order) and as an indented text file (its nodes, laid out
// in the box and list styles, with a node expanded or collapsed and laid out again).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tree_data.h"
#include "tree_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plcustom::tree;
  const char* text = reinterpret_cast<const char*>(data);
  const std::vector<BYTE> records = parseRecordLines(text, size);
  const size_t count = records.size() / kRecordSize;
  size_t lines = 0;
  const std::string indented = recordsToIndent(records.data(), count, &lines);
  std::string texts;
  const std::vector<Node> keyed = TREEBUILDNODES(indented, false, true, &texts);
  for (const Node& node : keyed) {
    if (node.key >= 0 && static_cast<size_t>(node.key) < count) (void)recordId(records.data(), static_cast<size_t>(node.key));
  }
  (void)sortRecords(records.data(), count);
  const std::vector<Node> nodes = TREEBUILDNODES(normalizeText(std::string(text, size)), size % 2 == 0, false, &texts);
  for (const Node& node : nodes) (void)texts.at(static_cast<size_t>(node.key));
  std::vector<Node> shown = nodes;
  Metrics m;
  m.charWidth = m.cellWidth = 7;
  m.charHeight = m.cellHeight = 15;
  m.halfWidth = 3;
  m.leading = 2;
  m.clientWidth = 300;
  m.clientHeight = 200;
  for (int round = 0; round < 2; ++round) {
    std::vector<Extent> extents;
    std::vector<int> widths;
    for (const Node& node : shown) {
      widths.push_back(7 * static_cast<int>(std::string(texts.c_str() + node.key).size()));
      extents.push_back(boxExtent(size % 3 == 0 ? kLeftRight : kTopDown, widths.back(), size % 5 == 0, m));
    }
    const std::vector<Extent> offsets = layoutBoxes(shown, extents);
    BoxView view;
    setAnchors(kTopDown, m, &view);
    std::vector<NodeRect> rects;
    if (!offsets.empty()) (void)placeKeepingView(kTopDown, shown, offsets, extents, false, m, &view, &rects);
    (void)LISTLAYOUT(shown, widths, m);
    if (!shown.empty()) (void)toggleNode(&shown, static_cast<int>(size % shown.size()));
  }
  return 0;
}

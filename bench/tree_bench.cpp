// The tree window with a source of 100,000 lines (a root, 1000 groups of 99 leaves each): its
// node numbers are 16-bit, so it shows the first 32,767 of them. Each action (expand or
// collapse a group with everything else shown, a page of scrolling) is timed with the repaint
// it causes; the goal is one frame (16.7 ms) per action.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "plcustom.h"

namespace {

constexpr int kGroups = 1000;
constexpr int kLeaves = 99;

// The source file, made once and removed when the program ends.
struct SourceFile {
  std::string path;
  ~SourceFile() { std::remove(path.c_str()); }
};

std::string treeFile() {
  static const SourceFile file{[] {
    const std::string p = (std::filesystem::temp_directory_path() / "peltra_tree_bench.txt").string();
    std::string text = "Everything\n";
    for (int g = 0; g < kGroups; ++g) {
      text += "\tGroup " + std::to_string(g) + "\n";
      for (int l = 0; l < kLeaves; ++l) text += "\t\tLeaf " + std::to_string(g) + "." + std::to_string(l) + "\n";
    }
    FILE* f = std::fopen(p.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    return p;
  }()};
  return file.path;
}

// A visible top-level tree window of the given style holding the big tree.
class BenchTree {
 public:
  explicit BenchTree(DWORD style) {
    window_ = CreateWindow("PltTree", "", WS_POPUP | WS_VISIBLE | style, 0, 0, 800, 600, 0, 0, 0, nullptr);
    loaded_ = PLTREESETNORMALFILE(window_, 1, treeFile().c_str()) == 1;
    UpdateWindow(window_);
  }
  ~BenchTree() { DestroyWindow(window_); }
  BenchTree(const BenchTree&) = delete;
  BenchTree& operator=(const BenchTree&) = delete;
  HWND window() const { return window_; }
  bool loaded() const { return loaded_; }

 private:
  HWND window_ = 0;
  bool loaded_ = false;
};

void reportActions(benchmark::State& state, const BenchTree& tree, int actionsPerIteration = 1) {
  state.counters["actions_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * actionsPerIteration), benchmark::Counter::kIsRate);
  if (!tree.loaded()) state.SkipWithError("the tree did not load");
}

// Toggles the group at `item` of a tree of the style twice: one expand and one collapse (two
// actions).
void expandCollapse(benchmark::State& state, DWORD style, SHORT item) {
  BenchTree tree(style);
  for (auto _ : state) {
    PLTREEEXPANDNODE(tree.window(), item);
    PLTREEEXPANDNODE(tree.window(), item);
  }
  reportActions(state, tree, 2);
}

// List style, every node shown: collapse a group, then expand it again.
void BM_ListExpandCollapseWithAllShown(benchmark::State& state) { expandCollapse(state, 3 | 0x40, 2 + 100 * (kLeaves + 1)); }
BENCHMARK(BM_ListExpandCollapseWithAllShown)->Unit(benchmark::kMillisecond);

// List style, every node shown: a page down and its repaint, from the top to the bottom and over.
void BM_ListPageDownWithAllShown(benchmark::State& state) {
  BenchTree tree(3 | 0x40);
  int low = 0, high = 0;
  GetScrollRange(tree.window(), SB_VERT, &low, &high);
  for (auto _ : state) {
    if (GetScrollPos(tree.window(), SB_VERT) >= high) SendMessage(tree.window(), WM_VSCROLL, SB_TOP, 0);
    SendMessage(tree.window(), WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(tree.window());
  }
  reportActions(state, tree);
}
BENCHMARK(BM_ListPageDownWithAllShown)->Unit(benchmark::kMillisecond);

// Top-down boxes: the root's groups shown (collapsed, each with its shadow); expand and collapse
// one of them, with the relayout of the contours and the repaint.
void BM_BoxesExpandCollapse(benchmark::State& state) { expandCollapse(state, 1, 2 + 5 * (kLeaves + 1)); }
BENCHMARK(BM_BoxesExpandCollapse)->Unit(benchmark::kMillisecond);

// Top-down boxes: a line to the right and its repaint, bouncing between the ends.
void BM_BoxesScrollSideways(benchmark::State& state) {
  BenchTree tree(1);
  int low = 0, high = 0;
  GetScrollRange(tree.window(), SB_HORZ, &low, &high);
  WORD code = SB_LINEDOWN;
  for (auto _ : state) {
    const int position = GetScrollPos(tree.window(), SB_HORZ);
    if (position >= high) code = SB_LINEUP;
    if (position <= 0) code = SB_LINEDOWN;
    SendMessage(tree.window(), WM_HSCROLL, code, 0);
    UpdateWindow(tree.window());
  }
  reportActions(state, tree);
}
BENCHMARK(BM_BoxesScrollSideways)->Unit(benchmark::kMillisecond);

}  // namespace

// The kept coverage masks: a hash table of the last few hundred shapes (4 MB of cells at most), let
// go all at once when full.
#include "kept_coverage.h"

#include <cstring>
#include <unordered_map>

namespace gdi {
namespace {

struct KeyHash {
  size_t operator()(const std::vector<int64_t>& key) const {
    uint64_t h = 1469598103934665603ull;
    for (int64_t v : key) h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

}  // namespace

int64_t keyBits(double value) {
  int64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

const std::vector<uint8_t>& keptCoverage(const std::vector<int64_t>& key, const IRect& box, const PathFn& draw) {
  constexpr size_t kMostShapes = 512, kMostCells = 4 << 20;
  static std::unordered_map<std::vector<int64_t>, std::vector<uint8_t>, KeyHash> kept;
  static size_t keptCells = 0;
  static std::vector<uint8_t> unkept;
  auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  std::vector<uint8_t> covered = coverage(box, draw);
  if (covered.size() > kLargestKeptCoverage) return unkept = std::move(covered);
  if (kept.size() >= kMostShapes || keptCells + covered.size() > kMostCells) {
    kept.clear();
    keptCells = 0;
  }
  keptCells += covered.size();
  return kept.emplace(key, std::move(covered)).first->second;
}

}  // namespace gdi

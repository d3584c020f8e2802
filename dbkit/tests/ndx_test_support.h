// NDX test helpers: keys of each type, and an independent walk over an index file's bytes that
// checks the tree's invariants and answers its entries in order.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "dbkit_test_support.h"
#include "ndx_page_store.h"

namespace dbkit_test {

// While it lives, every index handle keeps at most `pages` pages in memory, so that a test fills
// the page store with a small index.
class PageStoreLimit {
 public:
  explicit PageStoreLimit(size_t pages) { dbkit::NdxPageStore::setMostPages(pages); }
  PageStoreLimit(const PageStoreLimit&) = delete;
  PageStoreLimit& operator=(const PageStoreLimit&) = delete;
  ~PageStoreLimit() { dbkit::NdxPageStore::setMostPages(dbkit::NdxPageStore::kMostPages); }
};

// The page store of 8 MB that the tests of a filling store use.
constexpr size_t kEightMegabytesOfPages = 16384;

struct NdxEntry {
  std::string key;  // key length bytes
  uint32_t recno;
};

inline double keyDouble(const std::string& key) {
  double v;
  memcpy(&v, key.data(), 8);
  return v;
}

inline std::string doubleKey(double v) {
  std::string k(8, '\0');
  memcpy(k.data(), &v, 8);
  return k;
}

// Key order of the index: bytes for character keys, doubles for numeric ones; then record.
inline int compareNdx(const NdxEntry& a, const NdxEntry& b, bool numeric) {
  int c;
  if (numeric) {
    double x = keyDouble(a.key), y = keyDouble(b.key);
    c = x < y ? -1 : x > y ? 1 : 0;
  } else {
    c = memcmp(a.key.data(), b.key.data(), a.key.size());
  }
  if (c != 0) return c;
  return a.recno < b.recno ? -1 : a.recno > b.recno ? 1 : 0;
}

// Reads the index from its bytes, checks it and collects the leaf entries in tree order.
class NdxChecker {
 public:
  NdxChecker(const std::vector<uint8_t>& file) : b_(file) {}

  // Empty string when the tree is sound; otherwise what is wrong.
  std::string check(std::vector<NdxEntry>* entries) {
    if (b_.size() < 1024) return "file shorter than two pages";
    root_ = le32(b_, 0);
    nextFree_ = le32(b_, 4);
    keyLength_ = b_[12];
    keysPerPage_ = b_[14];
    numeric_ = b_[16] == 1;
    entryLength_ = b_[18];
    if (uint64_t(nextFree_) * 512 > b_.size()) return "next free page beyond the file";
    entries_.clear();
    std::string problem = visit(root_, 1, nullptr);
    if (!problem.empty()) return problem;
    // Keys never go down; equal keys need not be ordered by record across pages (as in dBase).
    for (size_t i = 1; i < entries_.size(); ++i) {
      NdxEntry a{entries_[i - 1].key, 0}, b{entries_[i].key, 0};
      if (compareNdx(a, b, numeric_) > 0) return "keys out of order at " + std::to_string(i);
    }
    if (entries) *entries = entries_;
    return "";
  }
  uint32_t root() const { return root_; }
  uint32_t nextFree() const { return nextFree_; }

 private:
  const uint8_t* page(uint32_t p) const { return b_.data() + size_t(p) * 512; }
  NdxEntry entry(uint32_t p, uint32_t i) const {
    const uint8_t* e = page(p) + 4 + (i - 1) * entryLength_;
    return {std::string(reinterpret_cast<const char*>(e + 8), keyLength_),
            uint32_t(e[4] | e[5] << 8 | e[6] << 16 | uint32_t(e[7]) << 24)};
  }
  uint32_t child(uint32_t p, uint32_t i) const {
    const uint8_t* e = page(p) + 4 + (i - 1) * entryLength_;
    return uint32_t(e[0] | e[1] << 8 | e[2] << 16 | uint32_t(e[3]) << 24);
  }
  // Visits page p; `greatest` receives the greatest entry of its subtree.
  std::string visit(uint32_t p, int depth, NdxEntry* greatest) {
    if (depth > 32) return "deeper than 32 levels";
    if (p < 1 || p >= nextFree_) return "page " + std::to_string(p) + " outside the index";
    uint32_t count = page(p)[0];
    bool leaf = child(p, 1) == 0;
    uint32_t n = leaf ? count : count + 1;
    if (n > keysPerPage_) return "page " + std::to_string(p) + " holds more than a page can";
    if (leaf) {
      if (n == 0) return p == root_ ? "" : "empty leaf " + std::to_string(p);
      for (uint32_t i = 1; i <= n; ++i) {
        if (i > 1 && compareNdx(entry(p, i - 1), entry(p, i), numeric_) >= 0) {
          return "entries of leaf " + std::to_string(p) + " out of order";
        }
        entries_.push_back(entry(p, i));
      }
      if (greatest) *greatest = entry(p, n);
      return "";
    }
    for (uint32_t i = 1; i <= n; ++i) {
      NdxEntry g;
      std::string problem = visit(child(p, i), depth + 1, &g);
      if (!problem.empty()) return problem;
      if (i < n) {
        NdxEntry sep = entry(p, i);
        if (sep.key != g.key || sep.recno != 0) {
          return "separator " + std::to_string(i) + " of page " + std::to_string(p) + " is not its subtree's greatest";
        }
      }
      if (i == n && greatest) *greatest = g;
    }
    return "";
  }

  const std::vector<uint8_t>& b_;
  uint32_t root_ = 0, nextFree_ = 0, keyLength_ = 0, keysPerPage_ = 0, entryLength_ = 0;
  bool numeric_ = false;
  std::vector<NdxEntry> entries_;
};

}  // namespace dbkit_test

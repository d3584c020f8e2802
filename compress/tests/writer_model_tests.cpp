// The writers against a plain model of their rules, written byte by byte and code by code with a
// map for the dictionary: the engine's output must be the model's exactly. Round trips cannot see
// an encoding that is valid but not the one the rules give (a run cut short, a string not found
// in the dictionary and given a second code), so the bytes are compared.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine_test_support.h"

namespace pressa::testing {
namespace {

constexpr uint8_t kMarker = 0x90;

Bytes modelRunLength(const Bytes& input) {
  Bytes out;
  bool open = false;
  uint8_t run = 0;
  unsigned count = 0;
  auto close = [&] {
    if (count >= 3) {
      out.push_back(kMarker);
      out.push_back(static_cast<uint8_t>(count));
    } else if (count == 2) {
      out.push_back(run);
    }
    open = false;
  };
  for (uint8_t byte : input) {
    if (open && byte == run && count < 255) {
      ++count;
      continue;
    }
    if (open) close();
    out.push_back(byte);
    if (byte == kMarker) {
      out.push_back(0);
    } else {
      open = true;
      run = byte;
      count = 1;
    }
  }
  if (open) close();
  return out;
}

// The 12-bit LZW writer: groups of eight codes padded to `width` bytes, the ratio check every 201
// codes once the dictionary is full.
class ModelLzwWriter {
 public:
  Bytes write(const Bytes& input) {
    out_ = {12};
    int prefix = -1;
    for (size_t i = 0; i < input.size(); ++i) {
      const uint8_t byte = input[i];
      if (prefix < 0) {
        prefix = byte;
        continue;
      }
      auto found = dictionary_.find({prefix, byte});
      if (found != dictionary_.end()) {
        prefix = static_cast<int>(found->second);
        continue;
      }
      put(static_cast<unsigned>(prefix));
      if (nextFree_ < 4096) {
        dictionary_[{prefix, byte}] = nextFree_++;
      } else {
        ratioCheck(i + 1);
      }
      prefix = byte;
    }
    if (prefix >= 0) put(static_cast<unsigned>(prefix));
    if (!group_.empty()) endGroup(false);
    return out_;
  }

 private:
  void put(unsigned code) {
    if (width_ == 0) {
      width_ = 9;
      largest_ = 511;
    }
    group_.push_back(code);
    if (group_.size() == 8 || nextFree_ > largest_ || code == 256) {
      endGroup(true);
      if (code == 256) {
        width_ = 0;
      } else if (nextFree_ > largest_) {
        ++width_;
        largest_ = width_ == 12 ? 4096 : (1u << width_) - 1;
      }
    }
  }

  // Packs the group's codes least significant bit first; padded to `width` bytes, or only as many
  // bytes as its bits take (the last group of the stream).
  void endGroup(bool padded) {
    Bytes bytes(padded ? width_ : (group_.size() * width_ + 7) / 8, 0);
    size_t position = 0;
    for (unsigned code : group_) {
      for (unsigned bit = 0; bit < width_; ++bit, ++position) {
        if (code >> bit & 1) bytes[position / 8] |= static_cast<uint8_t>(1u << (position % 8));
      }
    }
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    group_.clear();
  }

  void ratioCheck(uint64_t consumed) {
    if (ratioCounter_ < 200) {
      ++ratioCounter_;
      return;
    }
    ratioCounter_ = 0;
    uint64_t measured = consumed - consumedAtCheck_;
    consumedAtCheck_ = consumed;
    if (ratioState_ == 0) {
      ratioState_ = 1;
    } else if (ratioState_ == 1) {
      threshold_ = measured + 20;
      ratioState_ = 2;
    } else if (measured < threshold_) {
      put(256);
      dictionary_.clear();
      nextFree_ = 257;
      ratioCounter_ = 201;
      ratioState_ = 0;
    }
  }

  Bytes out_;
  std::map<std::pair<int, uint8_t>, unsigned> dictionary_;
  unsigned nextFree_ = 257, width_ = 0, largest_ = 0;
  std::vector<unsigned> group_;
  unsigned ratioCounter_ = 201;
  int ratioState_ = 0;
  uint64_t consumedAtCheck_ = 0, threshold_ = 0;
};

struct ModelSample {
  const char* name;
  Bytes bytes;
  std::vector<size_t> pieces = {0, 4093, 32000};
};

// Bytes of three values, one of them the marker: pairs, runs of three and more and markers stand
// at every place of a stretch, of a piece and of the writers' blocks of bytes.
Bytes fewValues(size_t size) {
  static const uint8_t kValues[] = {'a', 'b', kMarker};
  std::mt19937 random(11);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = kValues[random() % 3];
  return bytes;
}

// Plain stretches, runs of every length, markers alone and in stretches, and random bytes that
// fill the dictionary and bring clear codes.
std::vector<ModelSample> modelSamples() {
  Bytes runs;
  for (unsigned length = 1; length < 600; length += 7) runs.insert(runs.end(), length, static_cast<uint8_t>(length));
  for (unsigned length = 1; length < 40; ++length) runs.insert(runs.end(), length, kMarker);
  return {
      {"mixed", mixedSample(1 << 20, 5)},
      {"text", textSample(300000)},
      {"random, with clear codes", randomSample(400000, 21)},
      {"runs and markers", runs},
      {"pairs and runs of three everywhere", fewValues(60000), {0, 1, 2, 3, 17, 4093}},
  };
}

TEST(PressaWriters, OutputIsThatOfTheirRules) {
  for (const auto& sample : modelSamples()) {
    SCOPED_TRACE(sample.name);
    const Bytes runLength = modelRunLength(sample.bytes);
    const Bytes body = ModelLzwWriter().write(runLength);
    for (const PlanSizes& sizes : {kMinimumPlan, kPressaPlan}) {
      SCOPED_TRACE(sizes.name);
      PlannedEngine planned(sizes);
      for (size_t piece : sample.pieces) {
        SCOPED_TRACE(piece);
        EXPECT_TRUE(compressRun(planned.engine, sample.bytes, 2, "", piece).output.bytes == runLength);
        EXPECT_TRUE(compressRun(planned.engine, sample.bytes, 3, "", piece).output.bytes == body);
      }
    }
  }
}

}  // namespace
}  // namespace pressa::testing

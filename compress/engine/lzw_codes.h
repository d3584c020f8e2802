// Code numbers and group layout shared by the engine's LZW writer and reader.
#pragma once

#include "pressa_engine.h"

namespace pressa {

inline constexpr unsigned kClearCode = 256;      // resets the dictionary; the next code is 9 bits wide
inline constexpr unsigned kFirstFreeCode = 257;  // codes 0-255 stand for the single bytes
inline constexpr unsigned kFirstWidth = 9;
inline constexpr unsigned kGroupCodes = 8;       // codes per group; a full group is `width` bytes

// The group a run starts with, and the one after a clear code: 9-bit codes, nothing in it yet.
inline constexpr LzwGroup kFirstGroup{kFirstWidth, (1u << kFirstWidth) - 1, 0, 0, 0, 0};

}  // namespace pressa

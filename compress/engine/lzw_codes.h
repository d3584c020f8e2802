// Code numbers and group layout shared by the engine's LZW writer and reader.
#pragma once

namespace pressa {

inline constexpr unsigned kClearCode = 256;      // resets the dictionary; the next code is 9 bits wide
inline constexpr unsigned kFirstFreeCode = 257;  // codes 0-255 stand for the single bytes
inline constexpr unsigned kFirstWidth = 9;
inline constexpr unsigned kGroupCodes = 8;       // codes per group; a full group is `width` bytes

}  // namespace pressa

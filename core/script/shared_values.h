// Shared named values: the task's table of texts, numbers and records that the scripts of all its
// forms exchange by name (SetString, GetString$, SetVal, GetVal, SetRecord, GetRecord).
//
// SharedValueEntry, 284 bytes: name (22, at most 21 characters, compared without regard to case),
// value (256: a text, or a double in its first 8 bytes), u16 type (0 none, 2 text, 9 record,
// 10 number), u16 record block handle, u16 record length. One global block, made for 5 entries on
// first use and grown by 5; names keep their slot until the table is freed. Longer names and
// texts are cut to fit.
#pragma once

#include "script/value_stack.h"
#include "wintypes.h"

namespace plt::script {

namespace shared_entry {
constexpr size_t kSize = 284;
constexpr size_t kName = 0;
constexpr size_t kNameWidth = 22;
constexpr size_t kValue = 22;
constexpr size_t kValueWidth = 256;
constexpr size_t kType = 278;
constexpr size_t kRecordBlock = 280;
constexpr size_t kRecordLength = 282;
constexpr WORD kGrowth = 5;
}  // namespace shared_entry

constexpr WORD kSharedNone = 0;
constexpr WORD kSharedText = 2;
constexpr WORD kSharedRecord = 9;
constexpr WORD kSharedNumber = 10;

struct ScriptState;
// Frees every record block and the table of `state` (the task's state is being freed).
void FREESHAREDVALUES(ScriptState& state);

// Set: 1 when the name existed, 0 when it was entered now or the table could not be made or grown.
int16_t setSharedText(LPCSTR name, LPCSTR text);
int16_t setSharedNumber(LPCSTR name, double value);
// Get: 1 found, 0 missing, -1 not of that type (or no table); `text` (256 bytes) is empty and
// `value` 0.0 unless found.
int16_t getSharedText(LPCSTR name, LPSTR text);
int16_t getSharedNumber(LPCSTR name, double* value);
// Copies `size` bytes at `offset` of the variables block under the name: 1 existed, 0 entered now,
// -1 no copy made (memory short, or the range lies outside the block).
int16_t setSharedRecord(const VariableBlock& variables, WORD offset, WORD size, LPCSTR name);
// Copies min(size, stored size) bytes back: 1 same size, -1 another size or not a record (nothing
// copied then for a non-record), 0 name missing.
int16_t getSharedRecord(const VariableBlock& variables, WORD offset, WORD size, LPCSTR name);
// Frees the task's table; the next use makes a fresh one.
void releaseSharedValues();

}  // namespace plt::script

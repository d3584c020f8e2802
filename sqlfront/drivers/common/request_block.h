// Reading the blocks PLTSQL hands a driver: the connect block's texts and a request block's SQL
// text with its host variable values.
#pragma once

#include <string>
#include <vector>

#include "server_session.h"

namespace sqldrivers {

struct Request {
  std::string sql;
  std::vector<std::string> values;  // host variable k is values[k - 1]
};

// Every length and handle is checked: a missing or short block gives empty texts.
Request readRequestBlock(WORD block);
ConnectFields readConnectBlock(WORD block);

// A long-value block: where the value lives (table, column, where clause without WHERE) and, for a
// write, the caller's data.
struct BlobRequest {
  std::string table, column, where;
  std::string data;
};
BlobRequest readBlobBlock(WORD block, bool withData);
// A program variable's binding: the bind record behind a request block's text handle holds the
// handle of a copy of the variable's bytes, the placeholder name, the type (4 long, 5 integer,
// 8 real, 12 string) and the length. `value` is the variable as text; false for a block that
// holds no complete record or an unknown type.
struct Binding {
  std::string name;
  std::string value;
};
bool readBindBlock(WORD block, Binding& binding);
// Stores the size of the value read into the block.
void writeBlobSize(WORD block, DWORD size);
// Writes zeros over a text that held a secret, then empties it.
void wipeSecret(std::string& secret);

}  // namespace sqldrivers

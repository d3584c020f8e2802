/*
 * Builds a fresh SQLite database of sample orders in one pass: the old file goes first, then a
 * single batch creates and fills both tables. The order lines refer to orders by number.
 */
#include "orders_data.h"

#include <sqlite3.h>

#include <cstdio>

// The orders are inserted without an id, so SQLite numbers them 1, 2 and 3 in the new table;
// order_id in orderlines relies on that sequence.
bool writeOrderData(const std::string& hostFile) {
  std::remove(hostFile.c_str());
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(hostFile.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer VARCHAR(40) NOT NULL, "
                         "item VARCHAR(40) NOT NULL, quantity INTEGER NOT NULL);"
                         "INSERT INTO orders (customer, item, quantity) VALUES "
                         "('Morgan', 'Paper, A4', 10), ('Adams', 'Stapler', 1), ('Fischer', 'Pens', 24);"
                         "CREATE TABLE orderlines (line_no INTEGER PRIMARY KEY, order_id INTEGER NOT NULL, "
                         "product VARCHAR(40), amount INTEGER);"
                         "INSERT INTO orderlines VALUES (1, 1, 'Paper, A4', 10), (2, 1, 'Envelopes', 50), "
                         "(3, 2, 'Stapler', 1), (4, 3, 'Pens', 24);",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The example's stored reports (see reports_data.h).
#include "reports_data.h"

#include <sqlite3.h>

#include <fstream>

namespace {

// Report 1 uses query 1, which has a prompt row; query 2 has none. Doubled quotes store one, so
// the first query holds '?1' in quotes, and char(10) puts a line feed between its lines.
const char* const kRepository =
    "CREATE TABLE PLTREPORT (PLTREPORTNAME VARCHAR(80), PLTREPORTID INTEGER, PLTQUERYID INTEGER);"
    "CREATE TABLE PLTQUERY (PLTQUERYID INTEGER, PLTQUERYCONTEXT VARCHAR(2000));"
    "CREATE TABLE PLTPROMPT (PLTQUERYID INTEGER, PLTTABLENAME VARCHAR(40), PLTCOLUMNNAME VARCHAR(40), "
    "PLTOPERATOR VARCHAR(10), PLTVALUE VARCHAR(80), PLTPOSITIONORDER INTEGER, PLTCOLUMNTYPE VARCHAR(10), "
    "PLTPROMPTTITLE VARCHAR(80), PLTROWNUMBER INTEGER);"
    "CREATE TABLE PLTCOUNTER (PLTCOUNTERNAME VARCHAR(200), PLTCOUNTERVALUE INTEGER);"
    "INSERT INTO PLTREPORT VALUES ('customer lines', 1, 1), ('all lines', 2, 2);"
    "INSERT INTO PLTQUERY VALUES (1, '###[SQL]' || char(10) || "
    "'SELECT o.id, l.product, l.amount FROM orders o JOIN orderlines l ON l.order_id = o.id' || char(10) || "
    "'WHERE o.customer = ''?1'' ORDER BY l.line_no');"
    "INSERT INTO PLTQUERY VALUES (2, '###[SQL]' || char(10) || "
    "'SELECT o.customer, o.id, l.product, l.amount FROM orders o JOIN orderlines l ON l.order_id = o.id' || "
    "char(10) || 'ORDER BY o.customer, l.line_no');"
    "INSERT INTO PLTPROMPT VALUES (1, 'orders', 'customer', '=', 'Morgan', 1, 'CHAR', 'Customer', 1);"
    "INSERT INTO PLTCOUNTER VALUES ('', -1);";

// The columns follow the select list of query 1: o.id, l.product, l.amount. With Morgan for &1,
// the total over the rows of writeOrderData is 10 + 50 = 60.
const char* const kCustomerLines =
    "TITLE=Order lines of &1\r\nCOLUMN=Order;8;R\r\nCOLUMN=Product;24\r\nCOLUMN=Amount;10;R\r\n"
    "TOTAL=Items:;SELECT SUM(l.amount) FROM orders o JOIN orderlines l ON l.order_id = o.id "
    "WHERE o.customer = '&1'\r\n";
// Columns in the order of query 2's select list; the total covers every line: 10 + 50 + 1 + 24 =
// 85.
const char* const kAllLines =
    "TITLE=All order lines\r\nCOLUMN=Customer;16\r\nCOLUMN=Order;8;R\r\nCOLUMN=Product;24\r\n"
    "COLUMN=Amount;10;R\r\nTOTAL=Items:;SELECT SUM(amount) FROM orderlines\r\n";

bool writeText(const std::string& file, const char* text) {
  // Binary mode keeps the \r\n pairs as they stand.
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

// Call this after writeOrderData, which removes the whole database file. A second run on the same
// file fails at the first CREATE TABLE.
bool writeReportRepository(const std::string& databaseFile, const std::string& folder) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(databaseFile.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, kRepository, nullptr, nullptr, nullptr) == SQLITE_OK;
  // SQLite wants the handle closed even when opening failed.
  sqlite3_close(db);
  return ok && writeText(folder + "/R0000001.PRD", kCustomerLines) && writeText(folder + "/R0000002.PRD", kAllLines);
}

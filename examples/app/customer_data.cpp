// The example's customer data (see customer_data.h).
#include "customer_data.h"

#include "dbkit.h"
#include "input_boxes.h"
#include "plt_object_blocks.h"
#include "win16.h"

namespace {

// Writes a small customer table as a DBF file with an index on the name, and sets the limits of
// the input boxes for the same fields. writeCustomerData creates both files, opens them and has
// writeRecords append each customer and add its key. setUpCustomerBoxes takes its lengths from the
// same width constants, so box and field stay equally long.
struct Customer {
  const char* name;
  const char* city;
  const char* since;  // YYYYMMDD
  const char* balance;
};

// In the order they were taken on; the index lists them by name.
const Customer kCustomers[] = {
    {"Morgan", "Bristol", "19940312", "1250.00"}, {"Adams", "Leeds", "19911105", "310.50"},
    {"Nguyen", "Cardiff", "20030701", "0.00"},    {"Fischer", "York", "19990228", "78.25"},
    {"Clarke", "Bath", "20110919", "2045.10"},
};

constexpr BYTE kNameWidth = 20, kCityWidth = 16, kBalanceWidth = 9;
// 20 + 16 + 8 + 9 = 53 bytes, the fields starting at 0, 20, 36 and 44. Order and widths must match
// the field list in writeCustomerData.
constexpr size_t kRecordBytes = kNameWidth + kCityWidth + 8 + kBalanceWidth;

bool writeRecords(WORD dbf, WORD ndx) {
  LONG recno = 0;
  for (const Customer& c : kCustomers) {
    char record[kRecordBytes + 1];
    DBFSTRCPY(record, 'l', kNameWidth, c.name);
    DBFSTRCPY(record + kNameWidth, 'l', kCityWidth, c.city);
    DBFSTRCPY(record + kNameWidth + kCityWidth, 'l', 8, c.since);
    if (DBATOFLD(c.balance, kBalanceWidth, 2, record + kNameWidth + kCityWidth + 8) != DBKIT_OK) return false;
    if (DBPUTR(dbf, DBKIT_APPEND, record) != DBKIT_OK) return false;
    char key[kNameWidth + 1];
    DBFSTRCPY(key, 'l', kNameWidth, c.name);
    // DBF records count from 1 in the order appended, so the number is raised before use: Morgan's
    // key points to record 1, Adams's to 2. This relies on the file having just been created
    // empty.
    if (DBAKEY(ndx, key, ++recno) != DBKIT_OK) return false;
  }
  return true;
}

}  // namespace

bool writeCustomerData(const std::string& dosDir) {
  std::string dbfName = dosDir + "CUSTOMER.DBF", ndxName = dosDir + "CUSTOMER.NDX";
  const DbfFieldDef fields[] = {{"NAME", 'C', kNameWidth, 0}, {"CITY", 'C', kCityWidth, 0}, {"SINCE", 'D', 8, 0},
                                {"BALANCE", 'N', kBalanceWidth, 2}};
  if (DBFINIT() != DBKIT_OK || DBFCREAT(dbfName.c_str(), 4, fields) != DBKIT_OK ||
      DBICREAT(ndxName.c_str(), "NAME", kNameWidth, 'C') != DBKIT_OK) {
    return false;
  }
  WORD dbf = 0, ndx = 0;
  if (DBFOPEN(dbfName.c_str(), 0, &dbf) != DBKIT_OK) return false;
  bool written = DBIOPEN(ndxName.c_str(), 0, &ndx) == DBKIT_OK && writeRecords(dbf, ndx);
  // The close stands left of && so that it runs even after a failed write; an ndx still 0 counts
  // as an index that did not open.
  if (ndx != 0) written = DBICLOSE(ndx) == DBKIT_OK && written;
  return DBFCLOSE(dbf) == DBKIT_OK && written;
}

bool setUpCustomerBoxes(HGLOBAL record) {
  using namespace plt;
  return setInputBoxes(record, {{"Name", 0, kNameWidth, 0, "", 0, "", "The customer's name, at most 20 characters"},
                                {"City", 0, kCityWidth, 0, "", 0, "", "The customer's city, at most 16 characters"},
                                {"Since", kInputDate, 8, 0, "", 0, "", "The date of the first order"},
                                {"Balance", kInputDecimal, kBalanceWidth, 2, "", 0, "", "What the customer owes"},
                                {"Find", 0, kNameWidth, 0, "", 0, "", "A name, or its first letters"}});
}

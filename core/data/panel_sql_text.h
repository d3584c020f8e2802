// The SQL texts of panels: a statement built piece by piece (one line per piece), the literal forms
// of values by column type, the conditions that a value typed into a bound object gives (query by
// example and link values) and the SELECT, key WHERE, UPDATE, INSERT and DELETE statements of a
// panel's base table.
//
// Typed values never change a statement: text values go inside single quotes with every quote
// doubled and every tilde written "~~" (which the SQL client's substitution turns back into one
// tilde inside a literal), numeric values only when they pass the number check, and a value over
// 254 characters as a reference to its result table cell, which the SQL client substitutes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plt::data {

// How a column's values are written, by its catalog type code (the SQL driver front's text and
// date tests; -7 bit, -99 boolean; every other code, and 0 of extra columns, numeric).
enum class PanelColumnType { kText, kDate, kBit, kBoolean, kNumeric };
PanelColumnType panelColumnType(int16_t serverType, int16_t sqlType);

// Longest value written into a statement; longer ones go as cell references.
constexpr size_t kMostInlineValue = 254;

// A statement as a sequence of pieces joined by CR LF.
class StatementText {
 public:
  void append(const std::string& piece);
  void clear() { text_.clear(); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The column list of key and link columns: names separated by ";", "+" or ",", each cut at 49
// characters with its trailing blanks dropped; empty names are left out.
std::vector<std::string> parseColumnList(const std::string& list);

// Form codes of a text literal.
constexpr int kLiteralOperator = 0;  // an operator came first
constexpr int kLiteralPattern = 1;   // a LIKE pattern was made
constexpr int kLiteralPlain = 2;     // a plain literal (the caller puts "=" before it)

// The literal of a text value. By example: an operator prefix, an already quoted value and "*"
// patterns are understood. Without: the whole value is quoted.
int PANELTEXTLITERAL(const std::string& value, bool byExample, std::string* out);
// The text inside single quotes, each quote doubled and each tilde written "~~".
std::string quotedLiteral(const std::string& value);

// Rewrites the date text inside the quotes of a plain date literal into the server's form.
using DateToServer = std::function<void(std::string& date)>;

// The condition a value gives for a column: "" for an empty value (or a numeric value that fails
// the number check); otherwise an operator and a literal ("= 'x'", ">= 'B'", "like '%son'",
// "= 100", "<>0"). `toServer`, when given, rewrites a plain date literal.
std::string panelCondition(PanelColumnType type, const std::string& value, bool byExample,
                           const DateToServer& toServer = nullptr);

// The part of the panel a statement needs: its base table, its table columns (name and type code,
// in column order) and the indexes of its key columns.
struct PanelShape {
  int16_t serverType = 0;
  std::string table;
  std::vector<std::string> names;
  std::vector<int16_t> types;
  std::vector<int> keys;
  std::string resultTable;  // name of the result table object, for cell references
};

// The value of a cell in an UPDATE or INSERT: "NULL" for an empty cell, the number of a numeric
// column, the quoted text of the others, or the reference to cell (row, column + 1) of the result
// table for a long value. False when a numeric value fails the number check.
bool cellLiteral(const PanelShape& shape, int column, int row, const std::string& cell, std::string* out);

// Appends " where <column> <condition>" for the first condition of a statement, " and ..." after.
void appendCondition(StatementText* text, bool* first, const std::string& column, const std::string& condition);

// "select a ," ... " from t": false without table columns.
bool BUILDPANELSELECT(const PanelShape& shape, StatementText* text);
// The key condition of saved key values (one per key column, in key order): false when the values
// are missing or a numeric key fails the number check.
bool BUILDKEYWHERE(const PanelShape& shape, const std::vector<std::string>& keyValues, StatementText* text);
// UPDATE of every table column from the row's cells, with the key condition.
bool BUILDPANELUPDATE(const PanelShape& shape, const std::vector<std::string>& cells, int row,
                      const std::vector<std::string>& keyValues, StatementText* text);
// INSERT of the row's non-empty cells; false when every cell is empty.
bool BUILDPANELINSERT(const PanelShape& shape, const std::vector<std::string>& cells, int row, StatementText* text);
bool BUILDPANELDELETE(const PanelShape& shape, const std::vector<std::string>& keyValues, StatementText* text);

}  // namespace plt::data

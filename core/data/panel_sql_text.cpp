/*
 * Turns the values of a panel into SQL: conditions for a query by example, and select, insert,
 * update and delete statements built piece by piece in a StatementText. The column type decides
 * whether a value is quoted, mapped to a truth value or required to be a number, because numbers
 * go into the statement bare. By-example values may carry operators, quotes and stars, while cells
 * and key values are pure data. Tildes inside quoted values are doubled, since a single one would
 * start a reference for the later substitution. The builders answer false when no usable statement
 * results.
 */
#include "data/panel_sql_text.h"

#include <cstring>

#include "data/sql_requests.h"
#include "pltsql.h"
#include "sql_type_codes.h"

namespace plt::data {

namespace {

// parseColumnList cuts longer names to this many characters.
constexpr size_t kMostListName = 49;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Quotes `inner` by example's rule: a single quote doubled, a pair of them kept as a pair.
std::string quotedKeepingPairs(const std::string& inner) {
  // Both it's and it''s come out as 'it''s', so a user who already doubled the quote gets the same
  // literal.
  std::string out = "'";
  for (size_t i = 0; i < inner.size(); ++i) {
    char c = inner[i];
    if (c == '\'') {
      out += "''";
      if (i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
    } else if (c == '~') {
      out += "~~";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

// The leading run of operator characters, or "= " when the value starts with none.
std::string operatorPrefix(const std::string& value, size_t* rest) {
  // For ">= 5" the prefix is ">=" and rest is 3; for "5" the prefix is "= " and rest is 0.
  size_t i = 0;
  while (i < value.size() && strchr("=<>!", value[i]) != nullptr) ++i;
  std::string prefix = i == 0 ? "= " : value.substr(0, i);
  while (i < value.size() && isBlank(value[i])) ++i;
  *rest = i;
  return prefix;
}

// The text a plain literal quotes: the value itself, or for a by-example value its trimmed body
// without the quotes the user put around it.
std::string plainLiteralValue(const std::string& value, bool byExample) {
  if (!byExample) return value;
  size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t end = value.find_last_not_of(" \t");
  char open = value[first], close = value[end];
  // The end > first test keeps a single quote character from being taken for both the opening and
  // the closing one.
  if (end > first && open == close && (open == '\'' || open == '"')) return value.substr(first + 1, end - first - 1);
  return value.substr(first, end + 1 - first);
}

}  // namespace

// The text and date tests depend on the server type and go first. Whatever no test claims counts
// as numeric, so its values must pass isSqlNumber before they enter a statement.
PanelColumnType panelColumnType(int16_t serverType, int16_t sqlType) {
  if (ISSQLTEXT(serverType, sqlType) != 0) return PanelColumnType::kText;
  if (ISSQLDATE(serverType, sqlType) != 0) return PanelColumnType::kDate;
  if (sqlType == sql_type::kBit) return PanelColumnType::kBit;
  if (sqlType == sql_type::kBoolean) return PanelColumnType::kBoolean;
  return PanelColumnType::kNumeric;
}

void StatementText::append(const std::string& piece) {
  // The line break also separates the words of neighbouring pieces, so a piece must not end in the
  // middle of a name or literal.
  if (!text_.empty()) text_ += "\r\n";
  text_ += piece;
}

// "id; name ,,x" gives id, name and x: parts that are empty or blank are dropped.
std::vector<std::string> parseColumnList(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  // The comparison includes the size so that an empty rest after a final separator is still
  // handled; start then becomes size + 1 and ends the loop.
  while (start <= list.size()) {
    size_t end = list.find_first_of(";+,", start);
    if (end == std::string::npos) end = list.size();
    // The cut comes before the trimming, so leading blanks use up part of the length.
    std::string name = list.substr(start, std::min(end - start, kMostListName));
    while (!name.empty() && isBlank(name.back())) name.pop_back();
    size_t first = 0;
    while (first < name.size() && isBlank(name[first])) ++first;
    if (first < name.size()) names.push_back(name.substr(first));
    start = end + 1;
  }
  return names;
}

// Every quote is doubled on its own, so a pair in the data becomes four and reads back as a pair,
// unlike in quotedKeepingPairs.
std::string quotedLiteral(const std::string& value) {
  std::string out = "'";
  for (char c : value) {
    out.push_back(c);
    if (c == '\'' || c == '~') out.push_back(c);
  }
  return out + "'";
}

// The code tells the caller what out holds. With kLiteralPlain it is a bare literal, or nothing
// for an empty value, and the caller supplies the comparison; with the other codes the operator or
// "like" is already in front.
int PANELTEXTLITERAL(const std::string& value, bool byExample, std::string* out) {
  out->clear();
  if (value.empty()) return kLiteralPlain;
  // A value that is data (a link or key value) is quoted whole: nothing in it is read as syntax.
  if (!byExample) {
    *out = quotedLiteral(value);
    return kLiteralPlain;
  }
  size_t first = 0;
  while (first < value.size() && isBlank(value[first])) ++first;
  if (first == value.size()) {
    *out = "''";
    return kLiteralPlain;
  }
  // This cannot run below zero, because the check above has made sure of a character that is not
  // blank.
  size_t end = value.size() - 1;
  while (isBlank(value[end])) --end;
  std::string prefix;
  if (strchr("=><!", value[first]) != nullptr) {
    prefix.push_back(value[first++]);
    // At most two characters form the operator, and the second must be = or >. So "<>5" gives "<>
    // '5'", while "=<5" gives "= '<5'".
    if (first <= end && (value[first] == '=' || value[first] == '>')) prefix.push_back(value[first++]);
    prefix.push_back(' ');
    while (first <= end && isBlank(value[first])) ++first;
  }
  int code = prefix.empty() ? kLiteralPlain : kLiteralOperator;
  // An operator with nothing behind it compares with the empty text: ">" gives "> ''".
  if (first > end) {
    *out = prefix + "''";
    return code;
  }
  char open = value[first], close = value[end];
  // Returning here skips the star test, so a user can search for a real star by quoting the value.
  if (end > first && open == close && (open == '\'' || open == '"')) {
    *out = prefix + quotedKeepingPairs(value.substr(first + 1, end - first - 1));
    return code;
  }
  std::string body = value.substr(first, end + 1 - first);
  // Stars count at the two ends only: "*an*" becomes like '%an%', but "a*b" stays a plain literal.
  // For a lone "*" the first replacement also changes the last character, and the result is like
  // '%'.
  if (body.front() == '*' || body.back() == '*') {
    if (body.front() == '*') body.front() = '%';
    if (body.back() == '*') body.back() = '%';
    prefix += "like ";
    code = kLiteralPattern;
  }
  *out = prefix + quotedKeepingPairs(body);
  return code;
}

std::string panelCondition(PanelColumnType type, const std::string& value, bool byExample,
                           const DateToServer& toServer) {
  // An empty text means no condition on this column, so the caller has to leave the column out.
  if (value.empty()) return "";
  switch (type) {
    case PanelColumnType::kText:
    case PanelColumnType::kDate: {
      std::string literal;
      int code = PANELTEXTLITERAL(value, byExample, &literal);
      if (code != kLiteralPlain) return literal;
      // The date is rewritten as typed (not as the escaped literal) and then quoted once.
      std::string date = plainLiteralValue(value, byExample);
      // A typed pair of quotes leaves an empty date; it is not rewritten, and the '' made above
      // stands.
      if (type == PanelColumnType::kDate && toServer && !date.empty()) {
        toServer(date);
        literal = quotedLiteral(date);
      }
      return "=" + literal;
    }
    case PanelColumnType::kBit:
    case PanelColumnType::kBoolean: {
      size_t rest;
      std::string prefix = operatorPrefix(value, &rest);
      // The first character after the operator decides: "Yes" gives "= 1" for a bit column and "=
      // TRUE" for a boolean one. A missing value counts as off.
      bool on = rest < value.size() && strchr(" 1YTyt", value[rest]) != nullptr;
      if (type == PanelColumnType::kBit) return prefix + (on ? "1" : "0");
      return prefix + (on ? "TRUE" : "FALSE");
    }
    case PanelColumnType::kNumeric: {
      size_t rest;
      std::string prefix = operatorPrefix(value, &rest);
      std::string number = value.substr(rest);
      if (number.empty()) return prefix + "0";
      // The number stands unquoted in the statement, so anything else is dropped, with the same
      // empty answer as for an empty value.
      return isSqlNumber(number) ? prefix + number : "";
    }
  }
  return "";
}

// The column counts from 0 and must have an entry in shape.types. False means a numeric column
// whose cell is not a number, and out is then left as it was.
bool cellLiteral(const PanelShape& shape, int column, int row, const std::string& cell, std::string* out) {
  if (cell.empty()) {
    *out = "NULL";
    return true;
  }
  // A long value is not written out but referred to: row 3 and column 1 give '~_HIDTBL_1(3,2)~'
  // when that is the result table's name. The tildes stay single so that the substitution sees the
  // reference.
  if (cell.size() > kMostInlineValue) {
    *out = "'~" + shape.resultTable + "(" + std::to_string(row) + "," + std::to_string(column + 1) + ")~'";
    return true;
  }
  if (panelColumnType(shape.serverType, shape.types[column]) == PanelColumnType::kNumeric) {
    if (!isSqlNumber(cell)) return false;
    *out = cell;
    return true;
  }
  *out = quotedLiteral(cell);
  return true;
}

// The caller keeps the flag across calls, so the first condition opens with "where" and later ones
// with "and".
void appendCondition(StatementText* text, bool* first, const std::string& column, const std::string& condition) {
  text->append((*first ? " where " : " and ") + column + " " + condition);
  *first = false;
}

// No where clause is added, so conditions can follow through appendCondition. Without columns it
// answers false before touching the text.
bool BUILDPANELSELECT(const PanelShape& shape, StatementText* text) {
  if (shape.names.empty()) return false;
  text->append("select ");
  for (size_t j = 0; j < shape.names.size(); ++j) {
    text->append(shape.names[j] + (j + 1 < shape.names.size() ? " ," : ""));
  }
  text->append(" from " + shape.table);
  return true;
}

bool BUILDKEYWHERE(const PanelShape& shape, const std::vector<std::string>& keyValues, StatementText* text) {
  // Without keys the answer is false, which keeps an update or delete from reaching every row. The
  // pieces appended earlier stay in the text, so it must not be run after a false answer.
  if (keyValues.size() < shape.keys.size() || shape.keys.empty()) return false;
  bool first = true;
  for (size_t k = 0; k < shape.keys.size(); ++k) {
    int column = shape.keys[k];
    const std::string& value = keyValues[k];
    // An empty key value stands for NULL, and in SQL "= NULL" matches no row, so IS NULL is
    // needed.
    if (value.empty()) {
      text->append((first ? " where " : " and ") + shape.names[column] + " IS NULL");
      first = false;
      continue;
    }
    std::string literal;
    if (panelColumnType(shape.serverType, shape.types[column]) == PanelColumnType::kNumeric) {
      if (!isSqlNumber(value)) return false;
      literal = value;
    } else {
      // Passing false has the value quoted whole: a star or operator in a key is data and must
      // match exactly.
      PANELTEXTLITERAL(value, false, &literal);
    }
    appendCondition(text, &first, shape.names[column], "= " + literal);
  }
  return true;
}

bool BUILDPANELUPDATE(const PanelShape& shape, const std::vector<std::string>& cells, int row,
                      const std::vector<std::string>& keyValues, StatementText* text) {
  text->append("update " + shape.table + " set ");
  for (size_t j = 0; j < shape.names.size(); ++j) {
    std::string literal;
    // Columns beyond the given cells count as empty and are set to NULL, so a short list clears
    // the remaining columns.
    if (!cellLiteral(shape, static_cast<int>(j), row, j < cells.size() ? cells[j] : "", &literal)) return false;
    text->append((j == 0 ? " " : ",") + shape.names[j] + " = " + literal);
  }
  return BUILDKEYWHERE(shape, keyValues, text);
}

// The names go into the statement and the literals into a second text in the same pass with the
// same separators, which keeps both lists in the same order.
bool BUILDPANELINSERT(const PanelShape& shape, const std::vector<std::string>& cells, int row, StatementText* text) {
  text->append("insert into " + shape.table + " (");
  StatementText values;
  bool any = false;
  for (size_t j = 0; j < shape.names.size(); ++j) {
    // Empty cells are left out instead of being written as NULL, so the database can fill in the
    // column's default.
    if (j >= cells.size() || cells[j].empty()) continue;
    std::string literal;
    if (!cellLiteral(shape, static_cast<int>(j), row, cells[j], &literal)) return false;
    const char* separator = any ? "," : " ";
    text->append(separator + shape.names[j]);
    values.append(separator + literal);
    any = true;
  }
  if (!any) {
    // This empties the whole text, including anything the caller had put there before the call.
    text->clear();
    return false;
  }
  text->append(")");
  text->append(" values (");
  text->append(values.text());
  text->append(")");
  return true;
}

bool BUILDPANELDELETE(const PanelShape& shape, const std::vector<std::string>& keyValues, StatementText* text) {
  text->append("delete from " + shape.table + " ");
  // The result depends on the key clause alone: without keys, or with a key value that does not
  // fit, the delete is refused.
  return BUILDKEYWHERE(shape, keyValues, text);
}

}  // namespace plt::data

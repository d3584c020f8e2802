// Reading a job's files and asking its data from the caller.
#include "report_job.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "win16.h"

namespace pltutil {
namespace {

bool readFile(const char* path, std::string* text) {
  if (path == nullptr || path[0] == '\0') return false;
  OFSTRUCT ofs{};
  HFILE file = OpenFile(path, &ofs, OF_READ);
  if (file == HFILE_ERROR) return false;
  char chunk[4096];
  for (UINT got; (got = _lread(file, chunk, sizeof chunk)) > 0 && got != static_cast<UINT>(HFILE_ERROR);) {
    text->append(chunk, got);
  }
  _lclose(file);
  return true;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The lines of a text file, without their line ends and the empty lines at its end. The text ends
// at its first NUL: a saved text is written with its terminator.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  for (std::string line : split(text.substr(0, text.find('\0')), '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

Description parseDescription(const std::string& text) {
  Description d;
  for (const std::string& line : lines(text)) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    std::vector<std::string> parts = split(value, ';');
    if (key == "TITLE") {
      d.title = value;
    } else if (key == "COLUMN") {
      Column column{parts[0]};
      if (parts.size() > 1) column.width = std::clamp(std::atoi(parts[1].c_str()), 1, 100);
      column.right = parts.size() > 2 && (parts[2] == "R" || parts[2] == "r");
      d.columns.push_back(column);
    } else if (key == "ROWS") {
      d.rowsPerPage = std::clamp(std::atoi(value.c_str()), 1, 200);
    } else if (key == "TOTAL" && parts.size() >= 2) {
      d.totalLabel = parts[0];
      d.totalStatement = value.substr(parts[0].size() + 1);
    }
  }
  return d;
}

void defaultColumns(Job* job) {
  size_t count = 0;
  for (const auto& row : job->rows) count = std::max(count, row.size());
  for (size_t c = 0; c < count; ++c) {
    size_t widest = 4;
    for (const auto& row : job->rows) {
      if (c < row.size()) widest = std::max(widest, row[c].size());
    }
    job->description.columns.push_back({"", static_cast<int>(std::min<size_t>(widest + 2, 40)), false});
  }
}

// Sends a data request with the two texts and hands the answer's handle (0 for none) to
// takeAnswer.
template <typename Fill>
void request(HWND menu, LPARAM prompt, const char* text, char* values, Fill&& takeAnswer) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, pltutil::kRequestBlockSize);
  if (block == 0) return;
  if (platform::LockedBlock<BYTE> bytes(block); bytes) {
    std::memcpy(bytes.get() + kRequestText, &text, sizeof text);
    std::memcpy(bytes.get() + kRequestValues, &values, sizeof values);
  }
  SendMessage(menu, kDataRequest, block, prompt);
  if (platform::LockedBlock<BYTE> bytes(block); bytes)
    takeAnswer(static_cast<HGLOBAL>(plt::getU16(bytes.get(), kRequestAnswer)));
  GlobalFree(block);
}

std::string promptValue(HWND menu, int number) {
  char buffer[kPromptBufferSize] = {};
  request(menu, number, nullptr, buffer, [](HGLOBAL) {});
  buffer[kPromptBufferSize - 1] = '\0';
  return buffer;
}

// A value's text inside a quoted literal of a statement: its quotes doubled, and its tildes
// doubled too, since the statement's object references between tildes are filled in after.
std::string literalText(const std::string& value) {
  std::string out;
  for (char c : value) out += c == '\'' || c == '~' ? std::string(2, c) : std::string(1, c);
  return out;
}

// A sign, digits and at most one point, with one digit at least.
bool isNumber(const std::string& value) {
  size_t i = !value.empty() && (value[0] == '+' || value[0] == '-') ? 1 : 0;
  bool digits = false, point = false;
  for (; i < value.size(); ++i) {
    if (value[i] == '.' && !point) point = true;
    else if (value[i] >= '0' && value[i] <= '9') digits = true;
    else return false;
  }
  return digits;
}

// "&1" to "&9" replaced by the prompt values. In a statement a value stays one literal: inside
// single quotes with its quotes doubled, outside them a number as it is and any other value
// quoted, set apart by blanks.
std::string withPrompts(HWND menu, const std::string& text, bool forStatement) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      std::string value = promptValue(menu, text[++i] - '0');
      if (!forStatement) out += value;
      else if (quoted) out += literalText(value);
      else out += " " + (isNumber(value) ? value : "'" + literalText(value) + "'") + " ";
    } else {
      if (text[i] == '\'') quoted = !quoted;
      out += text[i];
    }
  }
  return out;
}

std::string statementAnswer(HWND menu, const Description& d) {
  std::string statement = withPrompts(menu, d.totalStatement, true);
  std::string answer;
  request(menu, 0, statement.c_str(), nullptr, [&](HGLOBAL result) {
    if (result == 0) return;
    if (platform::LockedBlock<const char> text(result); text) answer.assign(text.get(), strnlen(text.get(), GlobalSize(result)));
    GlobalFree(result);
  });
  std::vector<std::string> rows = lines(answer);
  return rows.empty() ? std::string() : split(rows.front(), '\t').front();
}

}  // namespace

bool readJob(const char* descriptionFile, const char* resultFile, Job* job) {
  std::string result, description;
  if (!readFile(resultFile, &result)) return false;
  readFile(descriptionFile, &description);
  takeTexts(description, result, job);
  return true;
}

void takeTexts(const std::string& description, const std::string& result, Job* job) {
  job->description = parseDescription(description);
  job->rows.clear();
  for (const std::string& line : lines(result)) job->rows.push_back(split(line, '\t'));
  if (job->description.columns.empty()) defaultColumns(job);
}

void askForData(Job* job) {
  job->title = withPrompts(job->menu, job->description.title, false);
  job->total.clear();
  if (!job->description.totalStatement.empty()) {
    job->total = job->description.totalLabel + " " + statementAnswer(job->menu, job->description);
  }
  size_t lineCount = job->rows.size() + (job->total.empty() ? 0 : 1);
  size_t perPage = static_cast<size_t>(job->description.rowsPerPage);
  job->pages = static_cast<int>(std::max<size_t>(1, (lineCount + perPage - 1) / perPage));
}

}  // namespace pltutil

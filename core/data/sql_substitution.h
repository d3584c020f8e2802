// The text of the substitution of object references written between tildes, apart from the
// objects and blocks it works on (sql_requests.h builds the request block around it).
//
// The statement is read as SQL, the way the server will read the text written (so a comment or a
// literal also begins where a dropped reference has brought two characters together). Comments
// (-- to the end of the line, /* */ nested) are copied as they stand, tildes and all. A literal between single or double quotes is read whole: "~~" in
// it is one tilde, each reference in it gives its value with the literal's quote doubled (and,
// in an E'...' literal, its backslashes doubled), and when one of its values is long or follows a
// line break and the driver takes host variables, the whole literal, its text and its values,
// becomes one host variable. A reference outside any literal gives a number as it is, any other
// value between single quotes with its quotes doubled, or a host variable, set apart by a blank
// from a neighbour it would join (a name, a number, a minus sign). Dollar-quoted text ($$...$$,
// $tag$...$tag$) takes its values as they are; one that holds the closing tag refuses the
// statement. No value can end a literal or a comment, or start one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plt::data {

// What the substitution asks of its caller.
struct ReferenceSource {
  // The value of the reference whose name (the text between the tildes) is given; nothing drops
  // the reference from the text.
  std::function<std::optional<std::string>(const std::string& name)> value;
  // Whether a line break has been met in the values taken so far.
  std::function<bool()> lineBreak;
  // Whether the connection's driver takes host variables (asked at most once).
  std::function<bool()> takesHostVariables;
};

struct SubstitutedText {
  std::string text;
  std::vector<std::string> hostValues;  // ":HV1" is the first
  bool refused = false;  // a value would have ended its dollar-quoted text: nothing may be sent
};

// A value goes inline when it has at most this many characters and no line break was met.
constexpr size_t kMostInlineChars = 255;

SubstitutedText substituteReferences(const std::string& source, const ReferenceSource& references);

}  // namespace plt::data

// A small JSON reader for the tests, to read hivepad-reg's --json output
// back as a script would.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // UTF-8
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  const JsonValue& operator[](const std::string& name) const;
  const JsonValue& operator[](std::size_t index) const { return items.at(index); }
};

// nullopt unless the whole text is one JSON document (blanks around it).
std::optional<JsonValue> ParseJson(const std::string& text);

// query KEY [--value NAME] [--recursive]: a key's values and subkeys.
#include <CLI/CLI.hpp>
#include <memory>
#include <sstream>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/key_argument.h"
#include "cli/key_contents.h"
#include "cli/value_text.h"
#include "common/engine/scoped_registry_key.h"
#include "platform/registry.h"
#include "platform/text/utf_text.h"

namespace {

// Shows either one value or a key's contents. RunQuery opens the key and then takes one of two
// paths: ReadOneValue for --value, or DescribeKey, which calls itself for the subkeys when
// --recursive is given. Both paths format values through ValueLine and ValueJson, so a value looks
// the same in either. SetupQueryCommand binds the options and defers RunQuery through *chosen.
struct QueryOptions {
  std::string key;
  std::string value;
  bool valueGiven = false;
  bool recursive = false;
};

// An indented line with tabs between name, type and data. The default value has an empty name and
// is shown as "(Default)".
std::string ValueLine(const ValueEntry& value) {
  const std::string name = value.name.empty() ? "(Default)" : Utf16ToUtf8(value.name);
  return "    " + name + "\t" + TypeName(value.type) + "\t" + DataText(value.type, value.data) +
         "\n";
}

// Returns the members without braces, so that RunQuery can put "key" in front of them in the same
// object while DescribeKey wraps them in an object of their own.
std::string ValueJson(const ValueEntry& value) {
  return "\"name\": " + JsonString(value.name) + ", \"type\": " +
         JsonString(TypeName(value.type)) + ", \"type_code\": " + std::to_string(value.type) +
         ", \"data\": " + DataJson(value.type, value.data);
}

// Writes one key (and, when recursive, everything below it) to the text and
// the JSON list; false when a key could not be read.
bool DescribeKey(HKEY key, const std::u16string& fullPath, bool recursive, std::string* text,
                 std::string* json) {
  std::vector<ValueEntry> values;
  std::vector<std::u16string> subkeys;
  // Both lists are read before anything is appended, so a key that cannot be read leaves no
  // half-written entry in the JSON.
  if (ReadValues(key, &values) != 0 || ReadSubkeyNames(key, &subkeys) != 0) return false;
  text->append(Utf16ToUtf8(fullPath) + "\n");
  // The list is flat: keys below are further entries, not nested ones. An empty string means this
  // is the first key, so no comma is needed.
  if (!json->empty()) json->append(",\n");
  json->append("  {\"key\": " + JsonString(fullPath) + ", \"values\": [");
  for (std::size_t i = 0; i < values.size(); ++i) {
    text->append(ValueLine(values[i]));
    json->append((i > 0 ? ", {" : "{") + ValueJson(values[i]) + "}");
  }
  json->append("], \"subkeys\": [");
  for (std::size_t i = 0; i < subkeys.size(); ++i) {
    // Without recursion the subkeys are listed by full path, such as HKLM\Comm\Tcpip below
    // HKLM\Comm. With it they are left out here, because each one gets its own heading when it is
    // described.
    if (!recursive) text->append(Utf16ToUtf8(fullPath + u"\\" + subkeys[i]) + "\n");
    json->append((i > 0 ? ", " : "") + JsonString(subkeys[i]));
  }
  json->append("]}");
  if (!recursive) return true;
  for (const std::u16string& name : subkeys) {
    ScopedRegistryKey subkey;
    // Opened relative to the parent's handle. The handles of the keys above stay open during the
    // descent, one for each level, and close as the calls return.
    if (RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, subkey.Out()) != 0) return false;
    // One unreadable key anywhere below ends the whole walk, and the false passes up to RunQuery.
    if (!DescribeKey(subkey.Get(), fullPath + u"\\" + name, true, text, json)) return false;
  }
  return true;
}

int RunQuery(const QueryOptions& options, CliContext& context) {
  KeyArgument key;
  if (!ParseKeyArgument(context, options.key, &key)) return kExitUsage;
  ScopedRegistryKey open;
  if (RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_READ, open.Out()) != 0) {
    return Fail(context, kExitNotFound, "the key " + Utf16ToUtf8(key.fullPath) + " does not exist");
  }
  if (options.valueGiven) {
    std::u16string name;
    if (!Utf8ToUtf16(options.value, &name)) {
      return Fail(context, kExitUsage, "the value's name is not valid UTF-8");
    }
    ValueEntry value;
    const LONG status = ReadOneValue(open.Get(), name, &value);
    if (status == ERROR_FILE_NOT_FOUND) {
      return Fail(context, kExitNotFound, "the key " + Utf16ToUtf8(key.fullPath) +
                                              " has no value \"" + options.value + "\"");
    }
    if (status != 0) return Fail(context, kExitStoreFailed, "the value cannot be read");
    if (context.json) {
      context.out << "{\"key\": " << JsonString(key.fullPath) << ", " << ValueJson(value) << "}\n";
    } else {
      context.out << Utf16ToUtf8(key.fullPath) << "\n" << ValueLine(value);
    }
    return kExitSuccess;
  }
  // Both forms are collected in memory and one is written at the end, so a walk that fails prints
  // no partial data on out.
  std::string text;
  std::string json;
  if (!DescribeKey(open.Get(), key.fullPath, options.recursive, &text, &json)) {
    return Fail(context, kExitStoreFailed, "the key " + Utf16ToUtf8(key.fullPath) +
                                               " cannot be read");
  }
  if (context.json) {
    context.out << "{\"keys\": [\n" << json << "\n]}\n";
  } else {
    context.out << text;
  }
  return kExitSuccess;
}

}  // namespace

void SetupQueryCommand(CLI::App& app, CommandAction* chosen) {
  auto options = std::make_shared<QueryOptions>();
  CLI::App* command = app.add_subcommand(
      "query", "Show a key's values (name, type, data) and subkeys");
  command->add_option("KEY", options->key, "the key, e.g. HKLM\\Comm\\Tcpip")->required();
  CLI::Option* value =
      command->add_option("--value", options->value, "show only the value of this name")
          ->type_name("NAME");
  // The parser refuses --recursive together with --value, so RunQuery's value path need not
  // consider recursion.
  command->add_flag("--recursive", options->recursive, "show every key below too")
      ->excludes(value);
  command->callback([options, value, chosen] {
    // Counting the option tells --value with an empty name, which asks for the default value, from
    // no --value at all.
    options->valueGiven = value->count() > 0;
    *chosen = [options](CliContext& context) { return RunQuery(*options, context); };
  });
}

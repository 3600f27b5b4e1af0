// find TEXT [--keys] [--values] [--data] [--under KEY]: every hit, in the
// order in which the editor's Find Next reports them from that key (by
// default from each root in turn), with the same boxes ticked.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/key_argument.h"
#include "common/engine/root_keys.h"
#include "platform/text/utf_text.h"
#include "search/engine/search_engine.h"

namespace {

struct FindOptions {
  std::string text;
  bool keys = false;
  bool values = false;
  bool data = false;
  std::string under;
  bool underGiven = false;
};

struct Hit {
  const char* kind;
  std::u16string key;
};

// Runs Find and then Find Next until nothing more is found, each search as
// the Find dialog runs them: key names, then value names, then data, a kind
// only while the kinds before it find nothing.
void FindAllBelow(HKEY root, const std::u16string& path, const std::u16string& fullPath,
                  const std::u16string& text, const FindOptions& options,
                  std::vector<Hit>* hits) {
  // Each run goes on where the one before stopped, as Find Next does.
  EmptyFoundLists();
  while (true) {
    SearchState.KeyFound = 0;
    SearchState.ValueFound = 0;
    SearchState.DataFound = 0;
    if (options.keys) {
      SearchKeyNames(root, path.c_str(), u"", text.c_str());
      if (SearchState.KeyFound == 1) {
        hits->push_back({"key", fullPath + SearchState.FoundKeyPath});
        continue;
      }
    }
    if (options.values) {
      SearchValueNames(root, path.c_str(), u"", text.c_str());
      if (SearchState.ValueFound == 1) {
        hits->push_back({"value", fullPath + SearchState.FoundValuePath});
        continue;
      }
    }
    if (options.data) {
      SearchValueData(root, path.c_str(), u"", text.c_str());
      if (SearchState.DataFound == 1) {
        hits->push_back({"data", fullPath + SearchState.FoundDataPath});
        continue;
      }
    }
    return;
  }
}

int RunFind(FindOptions options, CliContext& context) {
  std::u16string text;
  if (!Utf8ToUtf16(options.text, &text) || text.empty()) {
    return Fail(context, kExitUsage, "the text to find must be non-empty UTF-8");
  }
  if (!options.keys && !options.values && !options.data) {
    options.keys = options.values = options.data = true;
  }
  std::vector<KeyArgument> starts;
  if (options.underGiven) {
    KeyArgument key;
    if (!ParseKeyArgument(context, options.under, &key)) return kExitUsage;
    starts.push_back(key);
  } else {
    for (const RootKey& root : RootKeys) starts.push_back({root.handle, u"", root.name});
  }
  std::vector<Hit> hits;
  for (const KeyArgument& start : starts) {
    FindAllBelow(start.root, start.path, start.fullPath, text, options, &hits);
  }
  if (hits.empty()) {
    return Fail(context, kExitNotFound, "nothing matches \"" + options.text + "\"");
  }
  if (context.json) {
    context.out << "{\"hits\": [";
    for (std::size_t i = 0; i < hits.size(); ++i) {
      context.out << (i > 0 ? ",\n  " : "\n  ") << "{\"kind\": \"" << hits[i].kind
                  << "\", \"key\": " << JsonString(hits[i].key) << "}";
    }
    context.out << "\n]}\n";
  } else {
    for (const Hit& hit : hits) context.out << hit.kind << "\t" << Utf16ToUtf8(hit.key) << "\n";
  }
  return kExitSuccess;
}

}  // namespace

void SetupFindCommand(CLI::App& app, CommandAction* chosen) {
  auto options = std::make_shared<FindOptions>();
  CLI::App* command = app.add_subcommand(
      "find", "List every key, value name and data hit in the order of the editor's Find Next");
  command->add_option("TEXT", options->text,
                      "key and value names equal to it, data beginning with it (letter case "
                      "ignored)")
      ->required();
  command->add_flag("--keys", options->keys, "look at key names");
  command->add_flag("--values", options->values, "look at value names");
  command->add_flag("--data", options->data, "look at value data");
  CLI::Option* under =
      command->add_option("--under", options->under, "search below this key (default: each root)")
          ->type_name("KEY");
  command->callback([options, under, chosen] {
    options->underGiven = under->count() > 0;
    *chosen = [options](CliContext& context) { return RunFind(*options, context); };
  });
}

/*
 * Turns a KEY argument from UTF-8 into a root and a path below it, reporting a failure through
 * Fail. The full path is built only after parsing succeeds, so output shows the key in one
 * spelling.
 */
#include "cli/key_argument.h"

#include "common/engine/full_key_path.h"
#include "platform/text/utf_text.h"

bool ParseKeyArgument(CliContext& context, const std::string& argument, KeyArgument* key) {
  std::u16string text;
  if (!Utf8ToUtf16(argument, &text)) {
    Fail(context, kExitUsage, "the key \"" + argument + "\" is not valid UTF-8");
    return false;
  }
  std::string problem;
  if (!ParseFullKeyPath(text, &key->root, &key->path, &problem)) {
    Fail(context, kExitUsage, "bad key \"" + argument + "\": " + problem);
    return false;
  }
  key->fullPath = FullKeyPath(key->root, key->path);
  return true;
}

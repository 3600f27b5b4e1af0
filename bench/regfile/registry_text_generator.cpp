/*
 * Makes a repeatable pseudo-random key tree, one key at a time, and can print it as .reg text.
 * GenerateRegistry keeps a stack of open ancestors, fills one reused GeneratedKey from Generator,
 * adds the size BlockBytes works out and hands the key to visit before going below it.
 * WriteRegistryTextFile is such a visitor, so the layout it appends and the counts in BlockBytes
 * have to change together. Adding, dropping or moving a random draw changes what is generated
 * after it.
 */
#include "bench/regfile/registry_text_generator.h"

#include <cstdio>
#include <random>

#include "platform/registry.h"
#include "regfile/engine/reg_text_format.h"
#include "regfile/engine/reg_text_writer.h"

namespace {

constexpr int kMaxDepth = 12;

const char* const kKeyWords[] = {"Software", "Zenvek", "Hivepad", "Settings", "Drivers", "Comm",
                                 "Network", "Display", "Services", "Profiles", "Shell", "Input",
                                 "Storage", "Audio", "Power", "Security", "Fonts", "Locale"};
const char* const kValueWords[] = {"DisplayName", "InstallPath", "Version", "Flags", "Order",
                                   "Timeout", "Data", "Enabled", "Description", "Dll",
                                   "Priority", "Index", "Mask", "Default", "Caption"};

std::u16string Units(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class Generator {
 public:
  // A suffix of 0 or more is appended in decimal (Comm and 3 give Comm3); a negative one leaves
  // the word bare. Callers pass the position among siblings, which keeps sibling names distinct
  // even when the same word is drawn twice.
  std::u16string Word(const char* const* words, std::size_t count, int suffix) {
    std::string text = words[rng_() % count];
    if (suffix >= 0) text += std::to_string(suffix);
    return Units(text);
  }

  // Both bounds are inclusive and leave out the terminator. Each unit takes two bytes, low byte
  // first, so Text(4, 80) gives 10 to 162 bytes.
  std::vector<BYTE> Text(int minUnits, int maxUnits) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\\.:_-";
    const int units = minUnits + static_cast<int>(rng_() % (maxUnits - minUnits + 1));
    std::vector<BYTE> data;
    for (int i = 0; i < units; ++i) {
      data.push_back(static_cast<BYTE>(alphabet[rng_() % (sizeof alphabet - 1)]));
      data.push_back(0);
    }
    data.push_back(0);
    data.push_back(0);
    return data;
  }

  void Values(GeneratedKey* key) {
    key->values.clear();
    const int count = 2 + static_cast<int>(rng_() % 7);
    for (int i = 0; i < count; ++i) {
      GeneratedValue value;
      value.name = Word(kValueWords, std::size(kValueWords), i);
      const unsigned pick = rng_() % 10;
      if (pick < 4) {
        value.type = REG_SZ;
        value.data = Text(4, 80);
      } else if (pick < 7) {
        value.type = REG_DWORD;
        const DWORD number = static_cast<DWORD>(rng_());
        value.data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                      static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
      } else if (pick < 9) {
        value.type = REG_BINARY;
        const int bytes = 4 + static_cast<int>(rng_() % 60);
        for (int b = 0; b < bytes; ++b) value.data.push_back(static_cast<BYTE>(rng_()));
      } else {
        value.type = REG_MULTI_SZ;
        value.data = Text(4, 40);
        // Text has already closed the one string; this second zero unit closes the list.
        value.data.push_back(0);
        value.data.push_back(0);
      }
      key->values.push_back(std::move(value));
    }
  }

  // Subkeys of a key at this depth: many near the top, none at the bottom.
  int Children(int depth) {
    if (depth >= kMaxDepth) return 0;
    if (depth == 0) return 1 << 30;  // the top takes keys until the size is reached
    // 0 to 5 subkeys at depths 1 to 3, 0 to 2 at depths 4 to 11.
    return static_cast<int>(rng_() % (depth < 4 ? 6 : 3));
  }

  // The seed is fixed and each GenerateRegistry call makes its own Generator, so every call starts
  // the same sequence again.
  std::mt19937 rng_{20261216};
};

// The text of one key's block, as the writer writes it.
std::int64_t BlockBytes(const GeneratedKey& key) {
  // Line feed, bracket, the 19 characters of the root name with its backslash, the path, then
  // bracket and line feed: Bench\Software0 has 15 units and counts 38. The 5 per value below are
  // its two quotes and the spaced equals sign.
  std::int64_t bytes = 1 + 1 + 19 + static_cast<std::int64_t>(key.path.size()) + 2;
  for (const GeneratedValue& value : key.values) {
    std::string text;
    FormatValueText(value.type, value.data.data(), static_cast<DWORD>(value.data.size()),
                    value.name.size(), &text);
    bytes += 5 + static_cast<std::int64_t>(value.name.size() + text.size());
  }
  return bytes;
}

}  // namespace

void GenerateRegistry(std::int64_t textBytes,
                      const std::function<void(const GeneratedKey&)>& visit) {
  Generator generator;
  std::int64_t written = 0;
  struct Level {
    std::u16string path;
    int depth;
    int childrenLeft;
    int nextChild;
  };
  std::vector<Level> stack{{u"Bench", 0, generator.Children(0), 0}};
  GeneratedKey key;
  // The size is tested before a key is made, so the key that crosses textBytes is still visited
  // whole; zero or less gives no keys.
  while (!stack.empty() && written < textBytes) {
    Level& top = stack.back();
    if (top.childrenLeft == 0) {
      stack.pop_back();
      continue;
    }
    --top.childrenLeft;
    key.depth = top.depth + 1;
    key.name = generator.Word(kKeyWords, std::size(kKeyWords), top.nextChild++);
    key.path = top.path + u"\\" + key.name;
    generator.Values(&key);
    written += BlockBytes(key);
    visit(key);
    // This can move the stack's storage, so top must not be used after it.
    stack.push_back({key.path, key.depth, generator.Children(key.depth), 0});
  }
}

std::int64_t WriteRegistryTextFile(const std::string& path, std::int64_t textBytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return -1;
  std::string text(kRegFileHeader);
  text += "[HKEY_LOCAL_MACHINE\\Bench]\n";
  std::int64_t total = 0;
  GenerateRegistry(textBytes, [&](const GeneratedKey& key) {
    text += "\n[HKEY_LOCAL_MACHINE\\";
    AppendNarrowed(&text, key.path);
    text += "]\n";
    for (const GeneratedValue& value : key.values) {
      text += '"';
      AppendNarrowed(&text, value.name);
      text += "\" = ";
      FormatValueText(value.type, value.data.data(), static_cast<DWORD>(value.data.size()),
                      value.name.size(), &text);
    }
    // Flushing past 1 MiB bounds the memory used; the remainder is written after the walk.
    if (text.size() > (1u << 20)) {
      total += static_cast<std::int64_t>(std::fwrite(text.data(), 1, text.size(), file));
      text.clear();
    }
  });
  total += static_cast<std::int64_t>(std::fwrite(text.data(), 1, text.size(), file));
  return std::fclose(file) == 0 ? total : -1;
}

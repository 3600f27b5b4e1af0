// Which reader a registry file needs: the device's own text format or the
// desktop's. Both may begin with "Windows Registry Editor Version 5.00";
// their value lines tell them apart. The device writes
//   "name" = REG_SZ: text          @ = REG_DWORD: 0000002a
// and the desktop
//   "name"="text"   "n"=dword:2a   "b"=hex:01,02   "t"=hex(2):41,00   "gone"=-
//
// A file is the desktop's when it starts with the UTF-16 byte-order mark
// FF FE, when its first line holds a zero byte (UTF-16 without the mark,
// which the desktop reader then refuses), when its first line begins with
// REGEDIT, or when its first value line, or a [-key] line, before any
// device value line, is in the desktop's form. Everything else, a file
// without value lines included, is the device's.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

enum class RegFileKind { Device, Desktop };

// Tells the kind from the text's bytes, fed in pieces from the start.
class RegFileKindSniffer {
 public:
  void Add(std::string_view bytes);
  bool Decided() const { return decided_; }
  // The kind; after Finish, also for a text that never decided.
  RegFileKind Kind() const { return kind_; }
  void Finish();

 private:
  void EndLine();
  void Decide(RegFileKind kind) {
    kind_ = kind;
    decided_ = true;
  }

  std::string line_;  // the line so far, its start only
  long lines_ = 0;
  unsigned char first_[2] = {};  // the first two bytes, for the byte-order mark
  int seen_ = 0;
  bool decided_ = false;
  RegFileKind kind_ = RegFileKind::Device;
};

RegFileKind RegFileKindOfText(std::string_view bytes);
// Reads the file from its start as far as needed and goes back to its
// start. False when reading or going back fails.
bool SniffRegFileKind(std::FILE* file, RegFileKind* kind);

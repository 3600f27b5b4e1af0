// Which reader a registry file needs: the device's own text format or the
// desktop's. Both may begin with "Windows Registry Editor Version 5.00";
// their lines tell them apart. The device writes
//   "name" = REG_SZ: text          @ = REG_DWORD: 0000002a
// with names as they are (no escapes), and the desktop
//   "name"="text"   "n"=dword:2a   "b"=hex:01,02   "t"=hex(2):41,00   "gone"=-
// with \ and \" escaped in names and texts.
//
// A file is the desktop's when it starts with the UTF-16 byte-order mark
// FF FE, when its first line holds a zero byte (UTF-16 without the mark)
// or begins with REGEDIT, and when its first line is neither the version 5
// header nor a [key] line (no registry file: the desktop reader refuses
// it). Otherwise the first line that only one format reads decides: a
// value line in the device's form that is no desktop value line, or a
// desktop value line, [-key] line or [key] line (a root in lower case or
// short, a trailing backslash) that the device reader cannot read. A value
// line both can read decides nothing; a file with a header and no deciding
// line is the desktop's when its lines end in CR LF, which the device never
// writes. Everything else, a file without value lines included, is the
// device's.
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
  bool sawHeader_ = false;  // the first line is the version 5 header
  bool sawCr_ = false;
  unsigned char first_[2] = {};  // the first two bytes, for the byte-order mark
  int seen_ = 0;
  bool decided_ = false;
  RegFileKind kind_ = RegFileKind::Device;
};

RegFileKind RegFileKindOfText(std::string_view bytes);
// Reads the file from its start as far as needed and goes back to its
// start. False when reading or going back fails.
bool SniffRegFileKind(std::FILE* file, RegFileKind* kind);

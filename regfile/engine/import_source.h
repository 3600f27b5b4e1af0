// The file an import reads, opened once and readable from its start as
// often as its reader needs: a regular file as it is, and anything else
// (a pipe, a FIFO, standard input) first copied whole to a temporary file,
// every read and write checked.
//
// The registry's own files are refused before they are opened: a
// descriptor of the database opened and closed here would drop the
// store's locks.
#pragma once

#include <cstdio>
#include <string>

enum class ImportSourceStatus {
  Ok,
  CannotOpen,       // missing, or no permission
  NotRegular,       // a folder, or (when only regular files are taken) a FIFO or device
  OwnedByRegistry,  // the open registry's database or journal
  CannotRead,       // reading or copying it failed
};

class ImportSource {
 public:
  ImportSource() = default;
  ImportSource(const ImportSource&) = delete;
  ImportSource& operator=(const ImportSource&) = delete;
  ~ImportSource();

  // regularOnly: refuse anything but a regular file, without waiting for a
  // FIFO's writer (the editor must not hang on one).
  ImportSourceStatus Open(const std::string& fileName, bool regularOnly);
  ImportSourceStatus OpenStandardInput();
  // At the file's start after Open; null unless Open gave Ok.
  std::FILE* File() const { return file_; }

 private:
  ImportSourceStatus CopyToTemporary(int descriptor);

  std::FILE* file_ = nullptr;
};

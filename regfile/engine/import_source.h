// The file an import reads, opened once and readable from its start as
// often as its reader needs: a regular file as it is, and anything else
// (a pipe, a FIFO, standard input) first copied whole to a temporary file,
// every read and write checked.
//
// The registry's own files are refused before they are opened: a
// descriptor of the database opened and closed here would drop the
// store's locks.
//
// Waiting for input (a FIFO without a writer, a pipe that stays open) ends
// as soon as the stop flag is set: a signal handler sets it, and the wait
// looks at it at once.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>

enum class ImportSourceStatus {
  Ok,
  CannotOpen,       // missing, or no permission
  NotRegular,       // a folder, or (when only regular files are taken) a FIFO or device
  OwnedByRegistry,  // the open registry's database or journal
  CannotRead,       // reading or copying it failed
  Stopped,          // the stop flag was set while waiting for input
};

class ImportSource {
 public:
  ImportSource() = default;
  ImportSource(const ImportSource&) = delete;
  ImportSource& operator=(const ImportSource&) = delete;
  ~ImportSource();

  // A flag that ends any wait for input once it is nonzero (Stopped).
  void StopWhen(const volatile std::sig_atomic_t* flag) { stop_ = flag; }

  // regularOnly: refuse anything but a regular file, without waiting for a
  // FIFO's writer (the editor must not hang on one).
  ImportSourceStatus Open(const std::string& fileName, bool regularOnly);
  ImportSourceStatus OpenStandardInput();
  // At the file's start after Open; null unless Open gave Ok. A failed read
  // shows as ferror on it, with its cause in ErrorNumber.
  std::FILE* File() const { return file_; }
  // The errno of the first failed open, read or copy; 0 if none failed.
  int ErrorNumber() const { return errorNumber_; }

 private:
  ImportSourceStatus CopyToTemporary(int descriptor);
  ImportSourceStatus Failed(ImportSourceStatus status, int errorNumber);
  // Makes File() read the descriptor, which it then owns.
  ImportSourceStatus Wrap(int descriptor);
  bool StopAsked() const { return stop_ != nullptr && *stop_ != 0; }

  const volatile std::sig_atomic_t* stop_ = nullptr;
  std::FILE* file_ = nullptr;
  int errorNumber_ = 0;
};

// For tests: in the next source opened, every read from the given one on
// (counted from 1, over all readings of the file) fails with errorNumber,
// as a read of a failing disk does.
void ImportSourceFailReadsFrom(long read, int errorNumber);

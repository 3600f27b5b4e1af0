// A file that replaces its target only once it is complete: written under a
// short unique temporary name in the target's folder, synced, and renamed
// into place on Commit, so a failed or interrupted export never leaves half
// a file under the chosen name and never destroys the file it would
// replace. A link is written through to the file it names, and a replaced
// file keeps its permissions. A target that is no regular file (a terminal,
// a pipe, /dev/null) cannot be replaced and is written directly.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/win_types.h"
#include "regfile/engine/reg_text_writer.h"

class ReplacingFile : public TextSink {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~ReplacingFile() override;

  // Makes the temporary file for fileName (UTF-16, any characters, or the
  // file system's bytes). False when it cannot be made, or when fileName
  // names a folder; Error() then tells why.
  bool Create(const WCHAR* fileName);
  bool Create(const std::string& fileName);
  bool Put(std::string_view bytes) override;
  // Writes everything out, makes it durable and renames it into place.
  bool Commit();
  // The errno of the first failure, 0 when the system named none.
  int Error() const { return error_; }

 private:
  void Discard();
  bool Failed(int error);

  std::FILE* file_ = nullptr;
  std::string target_;
  std::string temporary_;  // empty when the target is written directly
  bool failed_ = false;
  int error_ = 0;
  unsigned mode_ = 0;
};

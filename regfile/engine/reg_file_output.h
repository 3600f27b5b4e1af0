// A file that replaces its target only once it is complete: written under a
// temporary name in the target's folder and renamed into place on Commit, so
// a failed or interrupted export never leaves half a file under the chosen
// name and never destroys the file it would replace.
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

  // Makes the temporary file beside fileName (UTF-16, any characters).
  // False when it cannot be made, or when fileName names a folder.
  bool Create(const WCHAR* fileName);
  bool Put(std::string_view bytes) override;
  // Writes everything out, makes it durable and renames it into place.
  bool Commit();

 private:
  void Discard();

  std::FILE* file_ = nullptr;
  std::string target_;
  std::string temporary_;
  bool failed_ = false;
  unsigned mode_ = 0;
};

/*
 * Turns an errno value into a short lower-case cause, with fixed wording for common file failures
 * and strerror's text for the rest.
 */
#include "platform/text/system_error_text.h"

#include <cctype>
#include <cerrno>
#include <cstring>

std::string SystemErrorText(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EROFS:
      return "the file system is read-only";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EIO:
      return "input/output error";
    case EFBIG:
      return "the file is too large";
    case ENOENT:
      return "no such file or folder";
    case ENOTDIR:
      return "a part of the path is not a folder";
    case EISDIR:
      return "it is a folder";
    case ENAMETOOLONG:
      return "the name is too long";
    case EPIPE:
      return "the reader has gone (broken pipe)";
    default:
      break;
  }
  std::string text = std::strerror(errorNumber);
  // Only the first letter is lowered, so later capitals stay. The cast matters because tolower is
  // undefined for negative char values.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

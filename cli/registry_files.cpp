/*
 * Runs exports and imports of both file formats and reduces their different results to one
 * RegistryFileOutcome with an exit code and a message. An import opens its source, tells the
 * format from the content and then passes the same open file to the reader of that format. Exports
 * are chosen by the caller through separate functions; the device export walks the registry again
 * after writing to get its counts.
 */
#include "cli/registry_files.h"

#include <cstdio>

#include "cli/cli_context.h"
#include "cli/interruption.h"
#include "common/engine/root_keys.h"
#include "common/engine/scoped_registry_key.h"
#include "platform/text/system_error_text.h"
#include "platform/text/utf_text.h"
#include "regfile/engine/import_source.h"
#include "regfile/engine/reg_file_kind.h"
#include "regfile/engine/reg_import.h"
#include "regfile/engine/reg_text_writer.h"

namespace {

// A failure of the registry store outranks failureCode, which stands for the other failures: the
// export passes kExitStoreFailed, the import kExitUsage, since there the file's content is to
// blame. Skipped lines are not copied here; the import adds them itself.
RegistryFileOutcome FromDesktop(const DesktopFileResult& result, int failureCode) {
  RegistryFileOutcome outcome;
  outcome.ok = result.ok;
  outcome.format = "desktop";
  outcome.keys = result.keys;
  outcome.values = result.values;
  if (!result.ok) {
    outcome.exitCode = result.storeFailed ? kExitStoreFailed : failureCode;
    outcome.message = result.message;
  }
  return outcome;
}

// The device's writer does not count; the counts of a JSON report come
// from the same walk of the registry.
void CountKeys(HKEY key, RegistryFileOutcome* outcome) {
  // The key counts itself before anything is read, so a key that opens but cannot be queried still
  // adds one. A key with two subkeys that have none of their own gives 3.
  ++outcome->keys;
  DWORD subkeys = 0;
  DWORD values = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                       nullptr, nullptr, nullptr, nullptr) != 0) {
    return;
  }
  outcome->values += values;
  WCHAR name[kMaxKeyNameUnits + 1];
  for (DWORD index = 0; index < subkeys; ++index) {
    // The call overwrites this with the name's length, so the full capacity is given again for
    // each subkey.
    DWORD nameUnits = kMaxKeyNameUnits + 1;
    if (RegEnumKeyExW(key, index, name, &nameUnits, nullptr, nullptr, nullptr, nullptr) != 0) {
      return;
    }
    ScopedRegistryKey subkey;
    // A subkey that cannot be opened is left out with all below it, and the walk goes on with the
    // next one.
    if (RegOpenKeyExW(key, name, 0, KEY_READ, subkey.Out()) == 0) CountKeys(subkey.Get(), outcome);
  }
}

// Adds up the trees of all starts; a start that cannot be opened adds nothing and raises no error.
void CountKeysAndValues(const std::vector<DesktopExportStart>& starts,
                        RegistryFileOutcome* outcome) {
  for (const DesktopExportStart& start : starts) {
    ScopedRegistryKey key;
    if (RegOpenKeyExW(start.root, start.path.c_str(), 0, KEY_READ, key.Out()) == 0) {
      CountKeys(key.Get(), outcome);
    }
  }
}

// The device format's functions take UTF-16 file names.
bool DeviceFileName(const std::string& fileName, std::u16string* name16,
                    RegistryFileOutcome* outcome) {
  // Set before the conversion, so that a refused file name is reported with its format too.
  outcome->format = "device";
  if (Utf8ToUtf16(fileName, name16)) return true;
  outcome->exitCode = kExitUsage;
  outcome->message = "the file name is not valid UTF-8";
  return false;
}

}  // namespace

RegistryFileOutcome ExportDesktopFile(const std::string& fileName,
                                      const std::vector<DesktopExportStart>& starts) {
  return FromDesktop(ExportDesktopRegistryFile(fileName, starts), kExitStoreFailed);
}

RegistryFileOutcome ExportDeviceFile(const std::string& fileName,
                                     const std::vector<DesktopExportStart>& starts) {
  RegistryFileOutcome outcome;
  std::u16string name16;
  if (!DeviceFileName(fileName, &name16, &outcome)) return outcome;
  // Exactly one start writes that subtree. Any other number writes all roots, and the starts then
  // serve only for the counts.
  const ExportOutcome written =
      starts.size() == 1 ? ExportSubtree(RootKeyName(starts[0].root), starts[0].path.c_str(),
                                         name16.c_str())
                         : ExportAllRoots(name16.c_str());
  switch (written.status) {
    case ExportStatus::Ok:
      outcome.ok = true;
      // Counting waits for a successful write; a failed export reports zero keys and values.
      CountKeysAndValues(starts, &outcome);
      return outcome;
    case ExportStatus::CannotRead:
      outcome.message = "the key " + Utf16ToUtf8(written.where) + " cannot be read";
      break;
    case ExportStatus::CannotCreate:
    // Both cases share one message, and the system's cause is added only when an error number was
    // recorded.
    case ExportStatus::CannotWrite:
      outcome.message = "the file " + fileName + " cannot be written";
      if (written.error != 0) outcome.message += ": " + SystemErrorText(written.error);
      break;
    // Returns by itself because the code after the switch would replace the usage code with
    // kExitStoreFailed.
    case ExportStatus::RegistryFile:
      outcome.message = fileName + " belongs to the registry being edited; choose another file";
      outcome.exitCode = kExitUsage;
      return outcome;
  }
  outcome.exitCode = kExitStoreFailed;
  return outcome;
}

namespace {

// The cause of a failed open or read, as the system gave it.
std::string WithCause(const std::string& message, const ImportSource& source) {
  // Zero means that the system gave no cause, so the message stays as it is.
  if (source.ErrorNumber() == 0) return message;
  return message + ": " + SystemErrorText(source.ErrorNumber());
}

// Shared by each step of an import at which reading can fail: opening, telling the format and
// either reader. All of them thus give the same message and exit code.
RegistryFileOutcome CannotRead(const std::string& shown, const ImportSource& source) {
  RegistryFileOutcome outcome;
  outcome.exitCode = kExitStoreFailed;
  outcome.message = WithCause("the file " + shown + " cannot be read", source);
  return outcome;
}

}  // namespace

RegistryFileOutcome ImportAnyRegistryFile(const std::string& fileName,
                                          const DesktopReadOptions& options) {
  // "-" is standard input, read once into a temporary copy as a pipe is.
  const bool standardInput = fileName == "-";
  // The name used in messages, so that a user never sees a bare "-".
  const std::string shown = standardInput ? "standard input" : fileName;
  RegistryFileOutcome outcome;
  ImportSource source;
  // A wait for input (a FIFO without a writer, a slow pipe) ends at the
  // first signal; the command then reports the interruption.
  source.StopWhen(&InterruptingSignal());
  // The two ways of opening give the same status type, so the cases below serve files and standard
  // input alike.
  const ImportSourceStatus opened =
      standardInput ? source.OpenStandardInput() : source.Open(fileName, false);
  switch (opened) {
    case ImportSourceStatus::Ok:
      break;
    case ImportSourceStatus::OwnedByRegistry:
      outcome.exitCode = kExitUsage;
      outcome.message = shown + " belongs to the registry being edited; choose another file";
      return outcome;
    case ImportSourceStatus::CannotOpen:
    case ImportSourceStatus::NotRegular:
      outcome.exitCode = kExitNotFound;
      outcome.message = WithCause("the file " + shown + " cannot be opened", source);
      return outcome;
    case ImportSourceStatus::CannotRead:
      return CannotRead(shown, source);
    // An interrupted wait is no fault of the file, so the message names no system cause.
    case ImportSourceStatus::Stopped:
      outcome.exitCode = kExitStoreFailed;
      outcome.message = "the reading of " + shown + " was stopped";
      return outcome;
  }
  RegFileKind kind = RegFileKind::Device;
  // False here means a failed read, not an unknown format; the kind is looked at only after
  // success.
  if (!SniffRegFileKind(source.File(), &kind)) return CannotRead(shown, source);
  if (kind == RegFileKind::Desktop) {
    const DesktopFileResult result = ImportDesktopRegistryStream(source.File(), options);
    // A failed read is the file's system's fault, whatever format it holds.
    if (!result.ok && source.ErrorNumber() != 0) return CannotRead(shown, source);
    // Faults in the file's text become usage errors, while a failing store keeps its own exit
    // code.
    outcome = FromDesktop(result, kExitUsage);
    outcome.skipped = result.skipped;
    // Puts the source in front of the reader's message, giving "standard input, " and then the
    // message for "-".
    if (!outcome.ok) outcome.message = shown + ", " + outcome.message;
    return outcome;
  }
  outcome.format = "device";
  // The device's format is read as the editor reads it: a merge that keeps
  // existing texts and numbers and skips what it cannot take. Its writes
  // are committed with the command's, after the last look for a signal.
  const ImportOutcome read = ImportRegistryStream(source.File(), {}, ImportCommit::ByCaller);
  switch (read.status) {
    case ImportStatus::Ok:
      outcome.ok = true;
      // Only values that were set count as values; those kept or skipped have counts of their own.
      outcome.keys = static_cast<std::size_t>(read.keys);
      outcome.values = static_cast<std::size_t>(read.set);
      outcome.kept = static_cast<std::size_t>(read.kept);
      outcome.skipped = static_cast<std::size_t>(read.skipped);
      outcome.invalidDigits = static_cast<std::size_t>(read.invalidDigits);
      outcome.firstSkippedLine = read.firstSkippedLine;
      return outcome;
    // The source is already open here, but these statuses still get an answer, with the exit code
    // used for a failed opening above.
    case ImportStatus::CannotOpen:
    case ImportStatus::NotRegular:
    case ImportStatus::OwnedByRegistry:
      outcome.exitCode = kExitNotFound;
      outcome.message = "the file " + shown + " cannot be opened";
      return outcome;
    case ImportStatus::CannotRead:
      return CannotRead(shown, source);
    case ImportStatus::Failed:
      // Leaves the switch for the message below, which is the only path to it.
      break;
  }
  outcome.exitCode = kExitStoreFailed;
  // The reader's own reason is preferred; without one the error number stands in, e.g. "the
  // registry refused a change (error 5); nothing was imported".
  outcome.message = read.reason.empty()
                        ? "the registry refused a change (error " + std::to_string(read.error) + ")"
                        : "the registry refused the import: " + read.reason;
  outcome.message += "; nothing was imported";
  return outcome;
}

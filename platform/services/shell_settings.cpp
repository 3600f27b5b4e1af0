#include "platform/services/shell_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cstdlib>
#include <utility>
#include <vector>

namespace shell {
namespace {

// A settings file holds a few short lines; a file past this size is not
// ours: it is neither read nor rewritten.
constexpr qint64 kMaxSettingsBytes = 4 << 20;

using Entries = std::vector<std::pair<QString, QString>>;

enum class ReadResult { Read, Missing, Refused };

QString Escape(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    if (c == QChar('\\')) {
      out += QStringLiteral("\\\\");
    } else if (c == QChar('\n')) {
      out += QStringLiteral("\\n");
    } else if (c == QChar('\r')) {
      out += QStringLiteral("\\r");
    } else {
      out += c;
    }
  }
  return out;
}

QString Unescape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QChar('\\') || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const QChar next = text[++i];
    out += next == QChar('n') ? QChar('\n') : next == QChar('r') ? QChar('\r') : next;
  }
  return out;
}

// Reads the whole file or nothing: a file that cannot be read whole (too
// large, not a regular file, unreadable) is Refused, so that a rewrite can
// never drop what it did not read.
ReadResult ReadEntries(const QString& path, Entries* entries) {
  if (path.isEmpty()) return ReadResult::Refused;
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return ReadResult::Missing;
  if (!info.isFile() || info.size() > kMaxSettingsBytes) return ReadResult::Refused;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return ReadResult::Refused;
  // One byte more than the size tells a file that grew since.
  const QByteArray bytes = file.read(info.size() + 1);
  if (bytes.size() > kMaxSettingsBytes || !file.atEnd() || file.error() != QFileDevice::NoError) {
    return ReadResult::Refused;
  }
  const QString text = QString::fromUtf8(bytes);
  for (const QString& line : text.split(QChar('\n'))) {
    const qsizetype equals = line.indexOf(QChar('='));
    if (equals <= 0) continue;
    entries->emplace_back(line.left(equals), Unescape(line.mid(equals + 1)));
  }
  return ReadResult::Read;
}

}  // namespace

QString SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  QString folder;
  if (config != nullptr && config[0] == '/') {
    folder = QFile::decodeName(config);
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return QString();
    folder = QFile::decodeName(home) + QStringLiteral("/.config");
  }
  return folder + QStringLiteral("/hivepad/settings");
}

QString ReadSetting(const QString& key) {
  Entries entries;
  if (ReadEntries(SettingsFilePath(), &entries) != ReadResult::Read) return QString();
  for (const auto& [name, value] : entries) {
    if (name == key) return value;
  }
  return QString();
}

QStringList ReadSettingList(const QString& key) {
  Entries entries;
  QStringList values;
  if (ReadEntries(SettingsFilePath(), &entries) != ReadResult::Read) return values;
  for (const auto& [name, value] : entries) {
    if (name == key) values.append(value);
  }
  return values;
}

bool WriteSetting(const QString& key, const QString& value) {
  return WriteSettingList(key, QStringList{value});
}

bool WriteSettingList(const QString& key, const QStringList& values) {
  // A key is one word; a line break or an equals sign would corrupt the file.
  if (key.isEmpty() || key.contains(QChar('=')) || key.contains(QChar('\n')) ||
      key.contains(QChar('\r'))) {
    return false;
  }
  const QString path = SettingsFilePath();
  if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  Entries entries;
  if (ReadEntries(path, &entries) == ReadResult::Refused) return false;
  // The new values take the place of the key's first line, or go last.
  Entries kept;
  bool placed = false;
  auto place = [&] {
    for (const QString& value : values) kept.emplace_back(key, value);
    placed = true;
  };
  for (auto& entry : entries) {
    if (entry.first != key) {
      kept.push_back(std::move(entry));
    } else if (!placed) {
      place();
    }
  }
  if (!placed) place();

  QByteArray bytes;
  for (const auto& [name, text] : kept) {
    bytes += name.toUtf8() + '=' + Escape(text).toUtf8() + '\n';
  }
  // Written beside the old file and renamed over it.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace shell

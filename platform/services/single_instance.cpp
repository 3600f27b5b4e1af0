#include "platform/services/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/runtime_folder.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/window_table.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

constexpr int kAnswerWaitMs = 2000;
const QByteArray kRaiseRequest = "raise\n";
const QByteArray kRaisedAnswer = "raised\n";
// "data TAG BASE64\n": bytes for the window (WM_COPYDATA).
const QByteArray kDataRequest = "data ";
const QByteArray kTakenAnswer = "taken\n";
// The longest request line: the base64 text of the most bytes that may
// travel, with room for the word and the tag. Anything longer is not ours.
constexpr qint64 kMaxRequestLine = (qint64{kMaxCopyDataBytes} + 2) / 3 * 4 + 64;

// Bytes another instance handed over, waiting for the window to be free
// of modal windows. Only the latest request waits.
struct HandedOver {
  HWND window = nullptr;
  UINT_PTR tag = 0;
  QByteArray bytes;
};
std::optional<HandedOver> waiting;

struct InstanceServer {
  HWND window = nullptr;
  std::u16string className;
  std::unique_ptr<QLockFile> lock;
  std::unique_ptr<QLocalServer> server;
};

std::vector<InstanceServer> servers;

struct StandIn {
  HWND handle;
  QString socketPath;
};
std::vector<StandIn> standIns;
// Stand-in handles live apart from window handles; the low bits stay
// clear for callers that set the lowest one.
std::uintptr_t nextStandIn = 0x7F000000;

// $XDG_RUNTIME_DIR is the user's own; without it a private folder in the
// temporary directory serves. Empty when there is none.
QString RuntimeDirectory() {
  const QString fromEnvironment = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!fromEnvironment.isEmpty() && QDir(fromEnvironment).exists()) return fromEnvironment;
  const std::string base = QFile::encodeName(QDir::tempPath()).toStdString();
  return QFile::decodeName(QByteArray::fromStdString(PrivateRuntimeFolder(base, getuid())));
}

// A file name for the class: its letters and digits, and a hash of the
// exact name so that classes differing in other characters stay apart.
QString InstanceBaseName(const std::u16string& className) {
  const QString name = ToQString(className);
  QString readable;
  for (QChar c : name) {
    if (readable.size() >= 32) break;
    readable += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('-');
  }
  const QByteArray hash =
      QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  return QStringLiteral("hivepad-") + readable + QChar('-') + QString::fromLatin1(hash);
}

// Empty without a runtime folder: then no instance serves or is found.
QString SocketPath(const std::u16string& className) {
  const QString folder = RuntimeDirectory();
  if (folder.isEmpty()) return {};
  return folder + QChar('/') + InstanceBaseName(className) + QStringLiteral(".socket");
}

QString LockPath(const std::u16string& className) {
  const QString folder = RuntimeDirectory();
  if (folder.isEmpty()) return {};
  return folder + QChar('/') + InstanceBaseName(className) + QStringLiteral(".lock");
}

void DeliverNow(const HandedOver& data) {
  if (FindRecord(data.window) == nullptr) return;
  COPYDATASTRUCT record = {data.tag, static_cast<DWORD>(data.bytes.size()), data.bytes.constData()};
  SendMessageW(data.window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

// The window gets the bytes from the loop, never inside the socket's own
// signal: a message box the window shows must not run under it.
void QueueDelivery(HWND window, UINT_PTR tag, QByteArray bytes) {
  waiting = HandedOver{window, tag, std::move(bytes)};
  QTimer::singleShot(0, QCoreApplication::instance(), [] { DeliverHandedOverData(); });
}

// "data TAG BASE64" with a tag that is a number and base64 text that
// decodes to at most kMaxCopyDataBytes; false for anything else.
bool ParseDataRequest(const QByteArray& line, UINT_PTR* tag, QByteArray* bytes) {
  if (!line.startsWith(kDataRequest)) return false;
  const QByteArray rest = line.mid(kDataRequest.size());
  const qsizetype blank = rest.indexOf(' ');
  if (blank <= 0) return false;
  bool numeric = false;
  const qulonglong number = rest.left(blank).toULongLong(&numeric);
  if (!numeric) return false;
  const auto decoded = QByteArray::fromBase64Encoding(
      rest.mid(blank + 1), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() > qsizetype{kMaxCopyDataBytes}) return false;
  *tag = static_cast<UINT_PTR>(number);
  *bytes = decoded.decoded;
  return true;
}

void AnswerRequests(QLocalServer* server, HWND window) {
  while (QLocalSocket* socket = server->nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, window] {
      while (socket->canReadLine()) {
        QByteArray line = socket->readLine(kMaxRequestLine + 1);
        if (!line.endsWith('\n')) return socket->abort();  // too long: not one of ours
        if (line == kRaiseRequest) {
          BringScreenToFront();
          socket->write(kRaisedAnswer);
          socket->flush();
          continue;
        }
        line.chop(1);
        UINT_PTR tag = 0;
        QByteArray bytes;
        if (!ParseDataRequest(line, &tag, &bytes)) return socket->abort();
        QueueDelivery(window, tag, std::move(bytes));
        socket->write(kTakenAnswer);
        socket->flush();
      }
      if (socket->bytesAvailable() > kMaxRequestLine) socket->abort();  // not one of ours
    });
  }
}

}  // namespace

void StartInstanceServer(const std::u16string& className, HWND window) {
  for (const InstanceServer& running : servers) {
    if (lstrcmpiW(running.className.c_str(), className.c_str()) == 0) return;
  }
  const QString lockPath = LockPath(className);
  if (lockPath.isEmpty()) return;
  InstanceServer entry;
  entry.window = window;
  entry.className = className;
  entry.lock = std::make_unique<QLockFile>(lockPath);
  // Only a dead owner makes the lock stale, never its age.
  entry.lock->setStaleLockTime(0);
  if (!entry.lock->tryLock(0)) return;  // another live instance serves
  const QString path = SocketPath(className);
  QLocalServer::removeServer(path);  // left behind by a crash
  entry.server = std::make_unique<QLocalServer>();
  entry.server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!entry.server->listen(path)) return;
  QLocalServer* server = entry.server.get();
  QObject::connect(server, &QLocalServer::newConnection, server,
                   [server, window] { AnswerRequests(server, window); });
  servers.push_back(std::move(entry));
}

void StopInstanceServer(HWND window) {
  for (auto it = servers.begin(); it != servers.end(); ++it) {
    if (it->window == window) {
      it->server->close();
      servers.erase(it);
      return;
    }
  }
}

void StopAllInstanceServers() {
  for (InstanceServer& entry : servers) entry.server->close();
  servers.clear();
}

HWND FindOtherInstance(const std::u16string& className) {
  const QString path = SocketPath(className);
  if (path.isEmpty()) return nullptr;
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(kAnswerWaitMs)) return nullptr;
  socket.disconnectFromServer();
  for (const StandIn& known : standIns) {
    if (known.socketPath == path) return known.handle;
  }
  const HWND handle = reinterpret_cast<HWND>(nextStandIn);
  nextStandIn += 0x10;
  standIns.push_back({handle, path});
  return handle;
}

bool IsInstanceStandIn(HWND window) {
  for (const StandIn& known : standIns) {
    if (known.handle == window) return true;
  }
  return false;
}

bool AskInstanceToComeForward(HWND standIn) {
  for (const StandIn& known : standIns) {
    if (known.handle != standIn) continue;
    QLocalSocket socket;
    socket.connectToServer(known.socketPath);
    if (!socket.waitForConnected(kAnswerWaitMs)) return false;
    socket.write(kRaiseRequest);
    if (!socket.waitForBytesWritten(kAnswerWaitMs)) return false;
    // The answer tells that the other instance acted; a busy one may not
    // answer in time, which is no failure of the request.
    socket.waitForReadyRead(kAnswerWaitMs);
    socket.disconnectFromServer();
    return true;
  }
  return false;
}

bool HandDataToInstance(HWND standIn, UINT_PTR tag, const void* data, DWORD size) {
  if (size > kMaxCopyDataBytes || (data == nullptr && size != 0)) return false;
  for (const StandIn& known : standIns) {
    if (known.handle != standIn) continue;
    QLocalSocket socket;
    socket.connectToServer(known.socketPath);
    if (!socket.waitForConnected(kAnswerWaitMs)) return false;
    const QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    socket.write(kDataRequest + QByteArray::number(qulonglong{tag}) + ' ' + bytes.toBase64() +
                 '\n');
    while (socket.bytesToWrite() > 0) {
      if (!socket.waitForBytesWritten(kAnswerWaitMs)) return false;
    }
    // Only an answer tells that the other instance took the bytes.
    while (!socket.canReadLine()) {
      if (!socket.waitForReadyRead(kAnswerWaitMs)) return false;
    }
    const bool taken = socket.readLine(64) == kTakenAnswer;
    socket.disconnectFromServer();
    return taken;
  }
  return false;
}

void DeliverHandedOverData() {
  if (!waiting || AnyModalOpen()) return;
  const HandedOver data = std::move(*waiting);
  waiting.reset();
  DeliverNow(data);
}

}  // namespace shell

HWND FindWindowW(const WCHAR* className, const WCHAR* windowName) {
  using namespace shell;
  if (className == nullptr && windowName == nullptr) return nullptr;
  for (WindowRecord* record : AllRecords()) {
    if (IsChildRecord(*record) || record->destroying) continue;
    if (className != nullptr && lstrcmpiW(record->className.c_str(), className) != 0) continue;
    if (windowName != nullptr && record->text != windowName) continue;
    return record->handle;
  }
  if (className == nullptr || className[0] == 0) return nullptr;
  return FindOtherInstance(className);
}

BOOL SetForegroundWindow(HWND window) {
  using namespace shell;
  // Callers may set the lowest bit; no handle has it.
  const HWND handle =
      reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(window) & ~std::uintptr_t{1});
  if (FindRecord(handle) != nullptr) {
    BringScreenToFront();
    return TRUE;
  }
  if (IsInstanceStandIn(handle)) return AskInstanceToComeForward(handle) ? TRUE : FALSE;
  return FALSE;
}

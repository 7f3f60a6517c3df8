#include "gui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "history/DrawHistoryFile.h"

namespace varo {
namespace {

constexpr const char* kActivate = "zeigen\n";

// One name per data folder, short enough for a socket path.
QString serverNameFor(const QString& dataFolder) {
    const QByteArray hash = QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha256);
    return "varo-" + QString::fromLatin1(hash.toHex().left(16));
}

}  // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent),
      serverName_(serverNameFor(dataFolder)),
      lock_(dataFolder + kHistoryLockFile) {
    // A running program holds the lock however long it runs; only a dead one's is stale.
    lock_.setStaleLockTime(0);
    if (lock_.tryLock(0)) {
        first_ = true;
    } else {
        // Only a lock held by another living program says that one runs.
        first_ = lock_.error() != QLockFile::LockFailedError;
        return;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a killed program: the lock says it is no longer listened to.
    QLocalServer::removeServer(serverName_);
    server_->listen(serverName_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Whatever a caller sends, at most a line is read; it only asks for the window.
                if (socket->canReadLine() || socket->bytesAvailable() > 64) {
                    socket->readAll();
                    socket->disconnectFromServer();
                    if (activate_) activate_();
                }
            });
        }
    });
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::onActivation(std::function<void()> activate) {
    activate_ = std::move(activate);
}

bool SingleInstance::activateFirst() const {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(1000)) return false;
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

}  // namespace varo

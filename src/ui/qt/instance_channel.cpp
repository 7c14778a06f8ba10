#include "ui/qt/instance_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <memory>
#include <string>
#include <string_view>

#include "platform/user_session.h"

namespace {

// The window's answer once it has every path, and the later start's word
// that it heard it: only then are the paths queued, so a start that gave up
// waiting (and told its user so) never has its files queued later.
constexpr char kTaken = '\x06';
constexpr char kHeard = '\x07';
// Each wait of the later start; the window answers at once unless it hangs.
constexpr int kWaitMs = static_cast<int>(kHandOverPatience.count());

QString LockPathFor(const QString& socketPath) { return socketPath + QStringLiteral(".lock"); }

// Nobody listens there: a socket file a dead instance left, or none at all.
bool NobodyListens(QLocalSocket::LocalSocketError error) {
    return error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError;
}

}  // namespace

InstanceChannel::InstanceChannel(QString socketPath) : socketPath_(std::move(socketPath)) {
    if (socketPath_.isEmpty()) socketPath_ = DefaultSocketPath();
    // Only this user may connect; the folder already keeps others out.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceChannel::OnNewConnection);
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::DefaultSocketPath() {
    const auto folder = z8x::platform::PrivateRuntimeFolder();
    if (!folder) return {};
    return QDir(QString::fromStdString(folder->string())).filePath(QStringLiteral("z8x33.socket"));
}

HandOverResult InstanceChannel::HandOver(const std::vector<Text>& paths, bool start) {
    if (socketPath_.isEmpty()) return HandOverResult::NobodyThere;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kWaitMs)) {
        return NobodyListens(socket.error()) ? HandOverResult::NobodyThere : HandOverResult::NoAnswer;
    }
    // A window that closes the connection before it answered is ending (its
    // dialog has closed): it queues nothing of these, so this start may be the first.
    const auto gaveUp = [&socket] {
        return socket.error() == QLocalSocket::PeerClosedError ? HandOverResult::NobodyThere : HandOverResult::NoAnswer;
    };
    for (const std::string& frame : HandOverFrames(paths, 0, start)) {
        socket.write(frame.data(), static_cast<qint64>(frame.size()));
        // A frame at a time: a window that reads nothing fills the socket and is given up on.
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(kWaitMs)) return gaveUp();
        }
    }
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(kWaitMs)) return gaveUp();
    }
    if (socket.read(1) != QByteArray(1, kTaken)) return HandOverResult::NoAnswer;
    socket.write(QByteArray(1, kHeard));
    if (!socket.waitForBytesWritten(kWaitMs)) return HandOverResult::NoAnswer;
    return HandOverResult::Taken;
}

void InstanceChannel::StopListening() { server_.close(); }

bool InstanceChannel::Listen() {
    if (socketPath_.isEmpty()) return false;
    if (server_.listen(socketPath_)) return true;
    // A socket file of an instance that died: no one answers there.
    if (server_.serverError() != QAbstractSocket::AddressInUseError) return false;
    QLocalServer::removeServer(socketPath_);
    return server_.listen(socketPath_);
}

HandOverResult InstanceChannel::HandOverOrListen(const std::vector<Text>& paths, bool start) {
    if (socketPath_.isEmpty()) return HandOverResult::NobodyThere;
    // Two starts at once must not both decide they are the first.
    const z8x::platform::FileLock turn(LockPathFor(socketPath_).toStdString());
    const HandOverResult result = HandOver(paths, start);
    if (result != HandOverResult::NobodyThere) return result;
    if (turn.Held()) {
        Listen();
        return result;
    }
    // Without the turn, a socket there may be another start's that is
    // becoming the first this moment, not a dead one's: it is left alone
    // (listen would put this one's in its place), and this start runs alone.
    if (!QFileInfo::exists(socketPath_)) {
        server_.listen(socketPath_);
        return result;
    }
    return HandOver(paths, start);
}

void InstanceChannel::OnNewConnection() {
    while (QLocalSocket* raw = server_.nextPendingConnection()) {
        connect(raw, &QLocalSocket::disconnected, raw, &QObject::deleteLater);
        if (!z8x::platform::PeerIsThisUser(static_cast<int>(raw->socketDescriptor()))) {
            raw->abort();
            continue;
        }
        auto receiver = std::make_shared<HandOverReceiver>(
            [this](const std::vector<Text>& paths, bool start) { Q_EMIT HandedOver(paths, start); });
        connect(raw, &QLocalSocket::readyRead, this, [raw, receiver] {
            const QByteArray bytes = raw->readAll();
            if (receiver->Answered()) {
                if (!bytes.contains(kHeard)) return;
                raw->disconnectFromServer();
                receiver->Heard();
                return;
            }
            switch (receiver->TakeBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
                case HandOverReceiver::Reply::More: break;
                case HandOverReceiver::Reply::Answer:
                    raw->write(QByteArray(1, kTaken));
                    raw->flush();
                    break;
                case HandOverReceiver::Reply::Refuse: raw->abort(); break;
            }
        });
    }
}

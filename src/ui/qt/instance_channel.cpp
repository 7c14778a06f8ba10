#include "ui/qt/instance_channel.h"

#include <QDir>
#include <QLocalSocket>
#include <QtEndian>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/user_session.h"

namespace {

constexpr char kTag[4] = {'Z', '8', 'X', '1'};
constexpr char kTaken = '\x06';
// Bounds a stranger's message could otherwise push past.
constexpr quint32 kMaxPaths = 100'000;
constexpr quint32 kMaxPathBytes = 64 * 1024;
constexpr qsizetype kMaxMessage = 64 * 1024 * 1024;
// Waits of the second start; the first answers at once unless it hangs.
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 5000;

void AppendCount(QByteArray& out, quint32 value) {
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

std::optional<quint32> CountAt(const QByteArray& data, qsizetype at) {
    if (data.size() - at < static_cast<qsizetype>(sizeof(quint32))) return std::nullopt;
    quint32 big = 0;
    std::memcpy(&big, data.constData() + at, sizeof big);
    return qFromBigEndian(big);
}

QString LockPathFor(const QString& socketPath) { return socketPath + QStringLiteral(".lock"); }

}  // namespace

QByteArray EncodeHandOver(const std::vector<Text>& paths) {
    QByteArray out(kTag, sizeof kTag);
    AppendCount(out, static_cast<quint32>(paths.size()));
    for (const Text& path : paths) {
        AppendCount(out, static_cast<quint32>(path.size()));
        out.append(path.data(), static_cast<qsizetype>(path.size()));
    }
    return out;
}

std::optional<DecodedHandOver> DecodeHandOver(const QByteArray& data) {
    DecodedHandOver decoded;
    if (data.size() < static_cast<qsizetype>(sizeof kTag)) return std::nullopt;
    if (std::memcmp(data.constData(), kTag, sizeof kTag) != 0) {
        decoded.malformed = true;
        return decoded;
    }
    qsizetype at = sizeof kTag;
    const auto count = CountAt(data, at);
    if (!count) return std::nullopt;
    if (*count > kMaxPaths) {
        decoded.malformed = true;
        return decoded;
    }
    at += sizeof(quint32);
    for (quint32 i = 0; i < *count; ++i) {
        const auto length = CountAt(data, at);
        if (!length) return std::nullopt;
        if (*length > kMaxPathBytes) {
            decoded.malformed = true;
            return decoded;
        }
        at += sizeof(quint32);
        if (data.size() - at < static_cast<qsizetype>(*length)) return std::nullopt;
        decoded.paths.emplace_back(data.constData() + at, *length);
        at += *length;
    }
    decoded.used = at;
    return decoded;
}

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

bool InstanceChannel::HandOver(const std::vector<Text>& paths) {
    if (socketPath_.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(EncodeHandOver(paths));
    if (!socket.waitForBytesWritten(kAnswerMs)) return false;
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(kAnswerMs)) return false;
    }
    return socket.read(1) == QByteArray(1, kTaken);
}

bool InstanceChannel::Listen() {
    if (socketPath_.isEmpty()) return false;
    if (server_.listen(socketPath_)) return true;
    // A socket file of an instance that died: no one answers there.
    if (server_.serverError() != QAbstractSocket::AddressInUseError) return false;
    QLocalServer::removeServer(socketPath_);
    return server_.listen(socketPath_);
}

bool InstanceChannel::HandOverOrListen(const std::vector<Text>& paths) {
    if (socketPath_.isEmpty()) return false;
    // Two starts at once must not both decide they are the first.
    const z8x::platform::FileLock turn(LockPathFor(socketPath_).toStdString());
    if (HandOver(paths)) return true;
    Listen();
    return false;
}

void InstanceChannel::OnNewConnection() {
    while (QLocalSocket* raw = server_.nextPendingConnection()) {
        connect(raw, &QLocalSocket::disconnected, raw, &QObject::deleteLater);
        if (!z8x::platform::PeerIsThisUser(static_cast<int>(raw->socketDescriptor()))) {
            raw->abort();
            continue;
        }
        auto received = std::make_shared<QByteArray>();
        connect(raw, &QLocalSocket::readyRead, this, [this, raw, received] {
            received->append(raw->readAll());
            const auto decoded = DecodeHandOver(*received);
            if (!decoded && received->size() <= kMaxMessage) return;  // more to come
            if (!decoded || decoded->malformed) {
                raw->abort();
                return;
            }
            raw->write(QByteArray(1, kTaken));
            raw->flush();
            raw->disconnectFromServer();
            Q_EMIT HandedOver(decoded->paths);
        });
    }
}

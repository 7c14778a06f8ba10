#include "ui/qt/file_location.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>
#include <filesystem>

#include "app/file_uri.h"

namespace {

// As URIs of the path's own bytes: a name that is not UTF-8 would come back
// from a QString with replacement marks, naming a file that is not there.
QString UriOf(const Text& path) { return QString::fromLatin1(FileUriOf(path)); }

void OpenFolderOf(const Text& path) {
    QDesktopServices::openUrl(QUrl(UriOf(std::filesystem::path(path).parent_path().native()), QUrl::StrictMode));
}

}  // namespace

void OpenFileLocation(const Text& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        OpenFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{UriOf(path)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), nullptr);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [path](QDBusPendingCallWatcher* done) {
        if (done->isError()) OpenFolderOf(path);
        done->deleteLater();
    });
}

#pragma once
// What the window sends on the session bus, caught on a connection of the
// test's own, and a stand-in file manager that records what it is asked to show.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace qt_testing {

class LauncherWatch final : public QObject {
    Q_OBJECT
public:
    struct Update {
        QString appUri;
        QVariantMap properties;
    };
    std::vector<Update> updates;

public slots:
    void OnUpdate(const QString& appUri, const QVariantMap& properties) { updates.push_back({appUri, properties}); }
};

class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    std::vector<QStringList> shown;

public slots:
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString& startupId) {
        (void)startupId;
        shown.push_back(uris);
    }
};

}  // namespace qt_testing

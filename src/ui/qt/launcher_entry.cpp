#include "ui/qt/launcher_entry.h"

#include <QDBusConnection>
#include <QDBusMessage>

QVariantMap LauncherProperties(const CRunProgress::State& run) {
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), run.active ? RunFraction(run) : 0.0);
    properties.insert(QStringLiteral("progress-visible"), run.active);
    properties.insert(QStringLiteral("count"), static_cast<qint64>(run.active ? run.left : 0));
    properties.insert(QStringLiteral("count-visible"), run.active);
    return properties;
}

LauncherEntryView::LauncherEntryView(CRunProgress& control) : ControlView(control), run_(control) {}

void LauncherEntryView::Refresh() {
    const QVariantMap properties = LauncherProperties(run_.Get());
    if (sent_ == properties) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage update = QDBusMessage::createSignal(QString::fromUtf8(kLauncherObjectPath),
                                                     QString::fromUtf8(kLauncherInterface), QStringLiteral("Update"));
    update << QString::fromUtf8(kLauncherAppUri) << properties;
    if (bus.send(update)) sent_ = properties;
}

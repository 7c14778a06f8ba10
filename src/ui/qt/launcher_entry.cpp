#include "ui/qt/launcher_entry.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "app/taskbar_look.h"

QVariantMap LauncherProperties(const CRunProgress::State& run) {
    const TaskbarLook look = TaskbarLookOf(run);
    const bool shown = look.mode != TaskbarLook::Mode::Hidden;
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), look.fraction);
    properties.insert(QStringLiteral("progress-visible"), shown);
    properties.insert(QStringLiteral("count"), static_cast<qint64>(look.left));
    properties.insert(QStringLiteral("count-visible"), shown);
    // The entry has no paused state: a run that waits on the user asks for attention.
    properties.insert(QStringLiteral("urgent"), look.mode == TaskbarLook::Mode::Paused);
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

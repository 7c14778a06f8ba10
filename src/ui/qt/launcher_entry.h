#pragma once
// The run's progress on the desktop's taskbar or dock: the launcher-entry
// signal that KDE Plasma's task manager and Ubuntu's dock read
// (com.canonical.Unity.LauncherEntry, Update) for application://z8x33.desktop.
// With no session bus nothing is sent and nothing fails.

#include <QVariantMap>
#include <optional>

#include "ui/qt/control_views.h"

inline constexpr const char* kLauncherAppUri = "application://z8x33.desktop";
inline constexpr const char* kLauncherObjectPath = "/com/canonical/unity/launcherentry/z8x33";
inline constexpr const char* kLauncherInterface = "com.canonical.Unity.LauncherEntry";

// progress, progress-visible, count (entries left), count-visible and urgent
// (only failing entries are left) of a run.
QVariantMap LauncherProperties(const CRunProgress::State& run);

class LauncherEntryView final : public ControlView {
    Q_OBJECT
public:
    explicit LauncherEntryView(CRunProgress& control);

protected:
    // On the UI thread: sends Update when what the dock shows would change.
    void Refresh() override;

private:
    CRunProgress& run_;
    std::optional<QVariantMap> sent_;
};

#pragma once
// A desktop notification through the freedesktop Notifications service on
// the session bus. Without a bus or a service nothing shows, silently.
//
// Threads: the UI thread.

#include <QString>

// Sends the notification and returns at once; the answer is not waited for.
void ShowDesktopNotification(const QString& summary);

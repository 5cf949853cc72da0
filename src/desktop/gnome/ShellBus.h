#pragma once

// Where the package's GNOME Shell extension answers on the session bus
// (extension/shellInterface.js).

#include <QString>

namespace sorviken::desktop::gnome {

inline const QString kShellService = QStringLiteral("org.sorviken.Sorviken.Shell");
inline const QString kShellPath = QStringLiteral("/org/sorviken/Sorviken/Shell");
inline const QString kShellInterface = QStringLiteral("org.sorviken.Sorviken.Shell");

} // namespace sorviken::desktop::gnome

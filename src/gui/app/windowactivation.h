#pragma once

#include <QString>

class QWidget;

namespace kelp::WindowActivation {

// The token with which the launcher of this process asks the desktop to let its window come forward:
// XDG_ACTIVATION_TOKEN on Wayland, else the X11 startup id DESKTOP_STARTUP_ID; empty when there is
// none. Read it before the application object exists: Qt spends and clears both variables.
QString launcherToken();

// The X server time carried in a startup id ("…_TIME<time>"); 0 when it carries none.
unsigned long startupTime(const QString& startupId);

// Shows `window`, brings it forward and gives it the focus on behalf of the launch that `token`
// came from. Without the token, a desktop that guards against focus stealing only marks the window
// as wanting attention.
void bringForward(QWidget* window, const QString& token);

} // namespace kelp::WindowActivation

#pragma once

#include <QString>

// What a reminder asks of the desktop. None of these waits for an answer.
namespace desktop {

// An address as users type it ("www.seznam.cz", "seznam.cz", "https://…", a
// local file's path) opens in the desktop's program for it.
void openAddress(const QString& address);

// An executable file starts as a program of its own, in its own folder; any
// other existing file opens in the desktop's program for it. Throws
// UserError when the file does not exist or the program cannot be started.
void startProgram(const QString& path);

// Asks the login manager to switch the computer off; the desktop's policy
// may ask the user first. A refusal is written to the standard error output.
void requestPowerOff();

} // namespace desktop

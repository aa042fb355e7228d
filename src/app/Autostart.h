#pragma once

#include <QString>

// Starting the program with the desktop session: an XDG autostart entry
// "Velotamix.desktop" in the user's autostart folder. Both calls act at once
// and throw UserError when the entry cannot be written.
class Autostart {
public:
    // `program` is the executable the entry starts.
    explicit Autostart(QString programPath) : program(std::move(programPath)) {}

    static QString folder();
    static QString entryPath() { return folder() + QStringLiteral("/Velotamix.desktop"); }

    void AddToWindowsStart() const;
    void RemoveFromWindowsStart() const;
    static bool isEnabled();

    // The Exec line's value, quoted as desktop entries require.
    static QString execValue(const QString& program);

private:
    QString program;
};

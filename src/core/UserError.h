#pragma once

#include <QString>
#include <stdexcept>

// An error whose text is meant for the user: the window's general error
// handling shows exactly this text in a message box and the program goes on.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

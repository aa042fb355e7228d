/*
 * Shows error boxes and reads an exception's text for them.
 */
#include "core/ErrorHandling.h"

#include "core/MessagePresenter.h"
#include "core/UserError.h"

namespace errors {

void show(const QString& text) {
    messages::present({.text = text});
}

QString textOf(const std::exception& e) {
    // A UserError's text is decoded as UTF-8; any other exception's what() as local 8-bit.
    if (const auto* user = dynamic_cast<const UserError*>(&e))
        return user->text();
    return QString::fromLocal8Bit(e.what());
}

} // namespace errors

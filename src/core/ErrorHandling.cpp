#include "core/ErrorHandling.h"

#include "core/UserError.h"

#include <QApplication>
#include <QMessageBox>

namespace errors {
namespace {

void showInMessageBox(const QString& text) {
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Velotamix"), text, QMessageBox::Ok,
                    owner);
    box.exec();
}

Presenter& currentPresenter() {
    static Presenter presenter = showInMessageBox;
    return presenter;
}

} // namespace

Presenter setPresenter(Presenter presenter) {
    return std::exchange(currentPresenter(), std::move(presenter));
}

void show(const QString& text) {
    if (currentPresenter())
        currentPresenter()(text);
}

QString textOf(const std::exception& e) {
    if (const auto* user = dynamic_cast<const UserError*>(&e))
        return user->text();
    return QString::fromLocal8Bit(e.what());
}

} // namespace errors

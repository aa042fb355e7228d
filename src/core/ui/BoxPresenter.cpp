#include "core/ui/BoxPresenter.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(messages::Icon icon) {
    switch (icon) {
    case messages::Icon::Information:
        return QMessageBox::Information;
    case messages::Icon::Warning:
        return QMessageBox::Warning;
    case messages::Icon::Error:
        break;
    }
    return QMessageBox::Critical;
}

} // namespace

void BoxPresenter::present(const messages::Message& message) {
    QWidget* owner = message.owner == messages::Owner::MainWindow ? mainWindow.data() : nullptr;
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, QMessageBox::Ok, owner);
    // A box blocks the window it belongs to, not the program: the tray icon
    // and its menu stay usable while it waits.
    if (owner)
        box.setWindowModality(Qt::WindowModal);
    box.exec();
}

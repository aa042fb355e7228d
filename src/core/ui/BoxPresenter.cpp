#include "core/ui/BoxPresenter.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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
    // The window manager draws the caption within the box's own width, and a
    // short text makes a narrow box ("In…n" for "Information"): the box is
    // made wide enough for its caption beside the manager's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int captionRoom = box.fontMetrics().horizontalAdvance(message.caption) + 160;
        grid->addItem(new QSpacerItem(captionRoom, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
}

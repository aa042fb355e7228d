#pragma once

#include "core/MessagePresenter.h"

#include <QPointer>
#include <QWidget>

// Shows messages as modal message boxes with an OK button. A box owned by the
// main window lies over it and shares its stacking; one owned by nobody is a
// window of its own.
class BoxPresenter final : public messages::Presenter {
public:
    explicit BoxPresenter(QWidget* window) : mainWindow(window) {}
    void present(const messages::Message& message) override;

private:
    QPointer<QWidget> mainWindow;
};

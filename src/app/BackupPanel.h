#pragma once

#include "app/BackupPanelHost.h"

#include <QObject>
#include <QString>

class Clock;
class QPushButton;

// The settings panel's "Zálohovat" and "Obnovit": the user's four data files
// into a ZIP archive and back. The archive work is the backup library's; the
// dialogs and the reloads are the window's, through BackupPanelHost. Every
// message goes through the presenter.
class BackupPanel : public QObject {
    Q_OBJECT
public:
    // Wires the two buttons, which stay the settings panel's. `dataFolder`,
    // the folder of the user's files, ends with "/". The clock dates the proposed archive name. The
    // clock and the host must outlive the panel.
    BackupPanel(QPushButton* sBitBtnZalohovat, QPushButton* sBitBtnObnovit, QString dataFolder,
                const Clock& clock, BackupPanelHost& host, QObject* parent);

    // Handlers, named as the window's design names them.
    void sBitBtnZalohovatClick();
    void sBitBtnObnovitClick();

private:
    QString dataFolder;
    const Clock& clock;
    BackupPanelHost& host;
};

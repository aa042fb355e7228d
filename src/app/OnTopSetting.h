#pragma once

#include "store/DnArray.h"

#include <QString>

#include <optional>

// The stay-on-top option as settings.ini keeps it: a 2 x 2 table whose cell
// in column 1, line 1 holds yes or no.
class OnTopSetting {
public:
    OnTopSetting();

    void setFileName(const QString& path) { DnArrayINI.setFileName(path); }

    // Reads the file. A missing file or an empty cell gives nothing: the plain
    // window. A cell that holds no yes/no value throws UserError.
    std::optional<bool> load();

    // Writes the option into the file.
    void store(bool onTop);

private:
    DnArray DnArrayINI;
};

#pragma once

#include <QString>

class QApplication;

// The program's look: a named style sheet from the data folder's "Skins"
// folder, applied to the whole application. The sheet marks its extended
// window border between "/* @extended-border */" and "/* @end */", so the
// border can be switched off and on. "@pictures@" in the sheet stands for the
// skin image folder, where the sheet's own pictures lie.
class SkinManager {
public:
    void setSkinsFolder(const QString& folder) { skinsFolder = folder; }
    void setSkinName(const QString& name) { skinName = name; }
    // Ends with "/".
    void setPictureFolder(const QString& folder) { pictureFolder = folder; }

    // Reads the skin and applies it. A missing skin leaves Qt's plain look.
    void activate();
    bool isActive() const { return active; }

    void setExtendedBorders(bool on);
    bool extendedBorders() const { return borders; }

    // The sheet as applied: the border section is dropped when borders are off.
    static QString composeSheet(const QString& sheet, bool withBorders);

private:
    void apply();

    QString skinsFolder;
    QString skinName;
    QString pictureFolder;
    QString sheet;
    bool active = false;
    bool borders = true;
};

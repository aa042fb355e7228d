#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// An own holiday is one text: the day key "dd.mm", a space and the name, which
// may be empty. It has no year and recurs every year.

// The name of the first entry for the day, earlier entries winning.
std::optional<QString> HolidayOn(const QStringList& entries, const QString& dayKey);

// The name as the name box shows it: without the separating space and without
// blanks at either end.
QString EntryName(const QString& entry);

// The user's own holidays in file order, kept in svatky.txt (Windows-1250, CR LF).
// Changes stay in memory until save(), so a caller can order the write among
// its other steps; save() replaces the file only once the new one is complete.
class HolidayList {
public:
    explicit HolidayList(QString filePath);

    const QStringList& entries() const { return items; }

    // Throws UserError "Cannot open file ..." when the file cannot be read; the
    // list is then left as it was. A file past the bounds of TextBounds is read
    // up to them; see isCut().
    void load();

    // Whether the last load read only the beginning of an oversized file. The
    // list then refuses every change and every save with a UserError, so that
    // the rest of the file is never lost.
    bool isCut() const { return cut; }

    // Throws UserError "Cannot create file ..." when the file cannot be written
    // in full; the old file then stays as it was.
    void save() const;

    // Appends key + " " + name (kept as typed, except that line breaks and
    // other control characters become spaces) unless the day already has an
    // entry; returns whether it did. Throws UserError, changing nothing, when
    // the name holds characters that Windows-1250 cannot store.
    bool add(const QString& dayKey, const QString& name);

    // An index outside the list (-1: nothing selected) changes nothing.
    void remove(int index);

    // Keeps the entry's day and gives it the name without blanks at either end,
    // control characters made spaces as in add(). An index outside the list
    // changes nothing. Refuses names Windows-1250 cannot store, like add().
    void rename(int index, const QString& name);

private:
    void requireWhole() const;

    QString path;
    QStringList items;
    bool cut = false;
};

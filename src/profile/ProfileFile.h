#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// One INI file read and written the way the Windows private-profile functions
// do it, so files move between installations unchanged: "[section]" headers,
// "key=value" lines, sections and keys matched without regard to letter case,
// Windows-1250 bytes with CR LF line ends.
//
// The file's lines are kept in memory: reads and writes work there, and
// commit() replaces the file on disk in one step.
class ProfileFile {
public:
    // The longest value a read returns; longer values are cut.
    static constexpr qsizetype maxValueLength = 2047;

    // Reads the file at once; a missing or unreadable file reads as empty.
    explicit ProfileFile(QString path);

    const QString& path() const { return filePath; }

    // Drops everything not committed and reads the file again.
    void reload();

    // The value of the first matching key of the first matching section, or
    // `fallback` when there is none. The value is trimmed of blanks, one pair
    // of matching quotes (" or ') around it is removed, and it is cut to
    // maxValueLength characters.
    QString read(QStringView section, QStringView key, const QString& fallback = {}) const;

    // Sets the key in memory. An existing key keeps its line (and its
    // spelling); a new key goes at the end of its section, and a new section
    // at the end of the file. A line break in the value is kept as it stands:
    // the text after it becomes a line of its own.
    void write(QStringView section, QStringView key, const QString& value);

    // Replaces the file on disk with the lines in memory, creating its folder
    // when needed. A refused write throws UserError("Unable to write to " +
    // path) and leaves the old file as it was.
    void commit();

private:
    struct SectionSpan {
        qsizetype header = -1; // index of the "[name]" line; -1 when missing
        qsizetype end = 0;     // one past the section's last line
    };

    SectionSpan findSection(QStringView section) const;
    qsizetype findKey(const SectionSpan& span, QStringView key) const;

    QString filePath;
    QStringList lines;
};

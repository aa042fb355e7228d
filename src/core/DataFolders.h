#pragma once

#include <QString>

#include <functional>
#include <optional>

// Where the program keeps the user's files and where it reads the files it
// ships with. Both folders end with "/".
//
// Run from a folder that holds the shipped files and can be written (the
// build folder, an unpacked copy), everything stays beside the executable, as
// it always has. Otherwise (installed under a prefix, or a copy on a read-only
// medium) the shipped files are read where they lie and the user's files
// ("events.arr", "settings.ini", "svatky.txt", "radiostations.txt") live in
// $XDG_DATA_HOME/velotamix, by default ~/.local/share/velotamix.
struct DataFolders {
    // The user's files, and what backup and restore work on.
    QString user;
    // The pictures, the skin, "jmeniny.txt", "sound.wav" and the help page.
    QString shipped;
    // The executable, which the autostart entry starts.
    QString program;

    // Everything in one folder, with the executable "velotamix" in it.
    static DataFolders beside(const QString& folder);
    bool separate() const { return user != shipped; }
    bool operator==(const DataFolders&) const = default;
};

// The file whose presence beside the executable says that the shipped files
// are there too.
inline constexpr QLatin1StringView shippedFileSign{"jmeniny.txt"};

// Whether the current user may create files in `folder`.
bool folderWritable(const QString& folder);

// The user's data folder for the program: $XDG_DATA_HOME/velotamix, or
// ~/.local/share/velotamix when that is unset or relative. Ends with "/".
QString userDataFolder();

// Applies the rule above to the executable at `executable`. An executable
// without the shipped files beside it finds them at `shareFromExecutable`,
// a path relative to its folder ("../share/velotamix" when installed).
DataFolders chooseDataFolders(const QString& executable, const QString& shareFromExecutable,
                              const std::function<bool(const QString&)>& writable = folderWritable);

// Makes a separate user folder ready: creates it and puts in the files a
// first start needs, the shipped station list and an empty holiday list.
// Files already there are left alone. Returns what failed, in the system's
// words, or nothing. Does nothing when the folders are one.
[[nodiscard]] std::optional<QString> prepareUserFolder(const DataFolders& folders);

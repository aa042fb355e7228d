#pragma once

#include <QLatin1StringView>
#include <QtGlobal>

#include <array>

namespace backup {

// The user's files a backup holds, in the order they are written to it. The
// name-day table, the pictures and the window placement file are not backed
// up: they come with the program or belong to the desktop.
inline constexpr std::array<QLatin1StringView, 4> backedUpFiles{
    QLatin1StringView("radiostations.txt"), QLatin1StringView("svatky.txt"),
    QLatin1StringView("events.arr"), QLatin1StringView("settings.ini")};

// The largest file a backup takes or gives back. The program reads at most
// 1 MiB of its text files and its tables stay far smaller; four times that
// is generous, and low enough that a hostile archive cannot fill the memory.
inline constexpr qint64 entryLimit = 4 * 1024 * 1024;

// The largest archive a restore opens: the four files at their limit with
// room to spare for other entries someone added to the archive.
inline constexpr qint64 archiveLimit = 64 * 1024 * 1024;

} // namespace backup

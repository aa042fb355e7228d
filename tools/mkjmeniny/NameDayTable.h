#pragma once

#include <QByteArray>
#include <QString>

// Turns the UTF-8 source table ("dd.mm<TAB>names", one line per day of a leap
// year) into the program's jmeniny.txt: Windows-1250, CR LF, each line the day
// key, two blanks and the names. Throws std::runtime_error, naming the line,
// when the source is not a complete table the program could read.
QByteArray BuildNameDayTable(const QByteArray& sourceUtf8);

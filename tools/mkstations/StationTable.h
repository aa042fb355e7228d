#pragma once

#include <QByteArray>

// Turns the UTF-8 source table (a header line "url<TAB>name<TAB>info<TAB>sources",
// then one station per line) into the program's radiostations.txt: Windows-1250,
// CR LF, three lines per station (address, name, info) in the table's order.
// Throws std::runtime_error, naming the line, when a row could not be written
// so that the program reads it back unchanged.
QByteArray BuildStationFile(const QByteArray& sourceUtf8);

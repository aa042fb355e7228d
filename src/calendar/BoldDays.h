#pragma once

#include <QStringList>
#include <QtGlobal>

// The days of the given month (1 to 12) on which an own holiday falls, as a set
// with bit d-1 standing for day d. Every entry counts, however long the list.
// An entry for 29.02 marks day 29 of February; the calendar shows that mark in
// leap years only, as other years' Februaries have no such day.
//
// Throws UserError "'%s' is not a valid date" (with the entry's first five
// characters) for the first entry whose day key cannot be read; then no day of
// the month is marked.
quint32 BoldDaysOfMonth(const QStringList& entries, int month);

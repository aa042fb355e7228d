#pragma once

// Which of the today line's turns stands on the shared spot under the date:
// the day's name days, the own holiday, and, while the radio plays a known
// title, that title.
enum class TodayTurn { NameDays, OwnHoliday, Title };

// The turn after `shown`: name days, own holiday, the title when one is known,
// then the name days again. Without a title the line alternates between the
// first two alone.
TodayTurn NextTodayTurn(TodayTurn shown, bool titleKnown);

// What is to stand there now that the title is or is not known: the title's
// turn gives way to the name days as soon as there is no title; any other turn
// stays until its time is up.
TodayTurn TurnStillShown(TodayTurn shown, bool titleKnown);

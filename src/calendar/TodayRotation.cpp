/*
 * Pure rules for which turn of the today line shows next or stays shown.
 */
#include "calendar/TodayRotation.h"

TodayTurn NextTodayTurn(TodayTurn shown, bool titleKnown) {
    switch (shown) {
    case TodayTurn::NameDays:
        return TodayTurn::OwnHoliday;
    case TodayTurn::OwnHoliday:
        return titleKnown ? TodayTurn::Title : TodayTurn::NameDays;
    case TodayTurn::Title:
        break;
    }
    // Title, and any value outside the three, restarts the cycle at NameDays.
    return TodayTurn::NameDays;
}

TodayTurn TurnStillShown(TodayTurn shown, bool titleKnown) {
    return shown == TodayTurn::Title && !titleKnown ? TodayTurn::NameDays : shown;
}

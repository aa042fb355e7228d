#pragma once

// What the holidays panel asks of the window after a change to the own
// holidays: today's line renewed at once. A plain call, so that what it throws
// ends the panel's handler at that step.
class TodayLineRenewal {
public:
    virtual void UpdateTodayLine() = 0;

protected:
    ~TodayLineRenewal() = default;
};

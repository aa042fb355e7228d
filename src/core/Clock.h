#pragma once

#include <QDateTime>

// Every read of the current date and time goes through a Clock, so tests can
// drive time directly (and the real binary can run under faketime).
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still until told otherwise.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = {}) : current(std::move(start)) {}
    QDateTime now() const override { return current; }
    void set(const QDateTime& t) { current = t; }
    void advance(qint64 ms) { current = current.addMSecs(ms); }

private:
    QDateTime current;
};

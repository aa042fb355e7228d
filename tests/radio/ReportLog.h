/*
 * Records every streamInfo signal of a StreamReporter in arrival order, so a test can look at the
 * reports afterwards, either filtered by code or as a sequence of codes.
 */
#pragma once

#include "radioengine/StreamReporter.h"

#include <QList>
#include <QObject>
#include <QString>

// Everything a StreamReporter delivered to the window thread, in order.
struct Report {
    // -1 marks a Report built without a code.
    int code = -1;
    qint64 number = 0;
    QString text;
};

class ReportLog : public QObject {
public:
    explicit ReportLog(radio::StreamReporter& reporter) {
        // With this as the context object, the lambda runs in ReportLog's thread and the
        // connection ends when the log is destroyed.
        connect(&reporter, &radio::StreamReporter::streamInfo, this,
                [this](int code, qint64 number, const QString& text) {
                    reports.append({code, number, text});
                });
    }

    QList<Report> reports;

    QList<Report> withCode(int code) const {
        QList<Report> found;
        for (const Report& report : reports) {
            if (report.code == code)
                found.append(report);
        }
        return found;
    }
    // The codes in order, server status texts (8) left out.
    QList<int> codesWithoutStatus() const {
        QList<int> codes;
        for (const Report& report : reports) {
            // Runs of one code shrink to a single entry once status lines are dropped: codes 1, 8,
            // 1, 2 give 1, 2.
            if (report.code != radio::StreamServerStatus &&
                (codes.isEmpty() || codes.last() != report.code))
                codes.append(report.code);
        }
        return codes;
    }
};

#include "radio/StationList.h"

#include "core/FileErrors.h"
#include "core/MessagePresenter.h"
#include "text/BoundedLines.h"

#include <QFile>
#include <utility>

namespace {

constexpr int linesPerStation = 3;

// The file's lines without their line ends. A CR is part of the line end only
// right before the LF (or at the very end of the file): the stream addresses
// are taken exactly as they stand.
// An oversized file is read up to the bounds.
BoundedLines readLines(const QString& filePath) {
    QFile file(filePath);
    openForReading(file);
    return readBoundedLines(file, LoneCr::IsText);
}

int stationsIn(const QStringList& lines) {
    return static_cast<int>((lines.size() + 1) / linesPerStation);
}

} // namespace

int CountStations(const QString& filePath) {
    return stationsIn(readLines(filePath).lines);
}

void StationList::LoadStations(const QString& filePath, int capacity) {
    const BoundedLines read = readLines(filePath);
    const QStringList& lines = read.lines;
    QStringList newUrls{QString()};
    QStringList newNames{QString()};
    QStringList newInfos{QString()};
    for (qsizetype first = 0; first < lines.size() && newUrls.size() <= capacity;
         first += linesPerStation) {
        // A line missing from the last station reads as empty text.
        newUrls.append(lines.value(first));
        newNames.append(lines.value(first + 1));
        newInfos.append(lines.value(first + 2));
    }
    urls = std::move(newUrls);
    names = std::move(newNames);
    infos = std::move(newInfos);
    cut = read.cut;
}

void StationList::Load(const QString& filePath) {
    LoadStations(filePath, CountStations(filePath));
}

PlayCaptions PlayCaptionsFor(bool radioOn) {
    if (radioOn)
        return {QStringLiteral("II"), QStringLiteral("II (zastavit rádio)")};
    return {QStringLiteral(">"), QStringLiteral("> (spustit rádio)")};
}

StationSelection::StationSelection(QObject* parent) : QObject(parent) {}

void StationSelection::LoadStationList(const QString& filePath) {
    list.Load(filePath);
    current = 1;
    Q_EMIT listLoaded(list.SelectorItems());
    if (list.WasCut())
        messages::present({cutFileNotice(QStringLiteral("radiostations.txt")), programName,
                           messages::Icon::Warning});
}

bool StationSelection::SelectStation(int n) {
    if (!list.Contains(n))
        return false;
    current = n;
    Q_EMIT currentItemChanged(n - 1);
    if (radioOn)
        Q_EMIT streamRequested(list.StationUrls()[n]);
    return true;
}

bool StationSelection::StartStation(int n) {
    if (!list.Contains(n))
        return false;
    radioOn = true;
    Q_EMIT playCaptionsChanged(PlayCaptionsFor(true));
    Q_EMIT radioSwitched(true);
    return SelectStation(n);
}

void StationSelection::PickInSelector(int item) {
    const int station = item + 1;
    if (!list.Contains(station))
        return;
    current = station;
    if (radioOn)
        Q_EMIT streamRequested(list.StationUrls()[station]);
    Q_EMIT pickedInSelector();
}

void StationSelection::StepBack() {
    // Loading and selecting keep the current station within the list, except
    // for an empty list, where it stays 1 and there is nothing to step to.
    if (current > 1)
        moveTo(current - 1);
}

void StationSelection::StepForward() {
    if (current < list.StationCount())
        moveTo(current + 1);
}

void StationSelection::moveTo(int station) {
    current = station;
    Q_EMIT currentItemChanged(station - 1);
    if (radioOn)
        Q_EMIT streamRequested(list.StationUrls()[station]);
}

void StationSelection::TogglePlay() {
    if (radioOn) {
        Q_EMIT radioStopped();
        radioOn = false;
    } else {
        if (!list.Contains(current))
            return;
        Q_EMIT streamRequested(list.StationUrls()[current]);
        radioOn = true;
    }
    Q_EMIT playCaptionsChanged(PlayCaptionsFor(radioOn));
    Q_EMIT radioSwitched(radioOn);
}

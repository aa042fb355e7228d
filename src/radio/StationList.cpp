#include "radio/StationList.h"

#include "core/FileErrors.h"
#include "text/Cp1250.h"
#include "text/Lines.h"

#include <QFile>
#include <utility>

namespace {

constexpr int linesPerStation = 3;

// The file's lines without their line ends. A CR is part of the line end only
// right before the LF (or at the very end of the file): the stream addresses
// are taken exactly as they stand.
QStringList readLines(const QString& filePath) {
    QFile file(filePath);
    openForReading(file);
    return splitLines(cp1250::decode(file.readAll()), LoneCr::IsText);
}

int stationsIn(const QStringList& lines) {
    return static_cast<int>((lines.size() + 1) / linesPerStation);
}

} // namespace

int CountStations(const QString& filePath) {
    return stationsIn(readLines(filePath));
}

void StationList::LoadStations(const QString& filePath, int capacity) {
    const QStringList lines = readLines(filePath);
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
}

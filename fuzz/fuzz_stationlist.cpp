// The station list (radiostations.txt) as the radio loads it: the input is
// the whole file, which users edit by hand and bring from other machines.
#include "FuzzSupport.h"
#include "radio/StationList.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::InputFolder folder;
    const QString path = folder.write(QStringLiteral("radiostations.txt"), data, size);

    StationSelection selection;
    selection.LoadStationList(path);
    const StationList& list = selection.stations();
    require(list.StationCount() == CountStations(path));
    require(list.StationUrls().size() == list.StationNames().size());
    require(list.StationInfos().size() == list.StationNames().size());
    require(list.SelectorItems().size() == list.StationCount());
    // Three lines a station, and no more lines than the reading bounds allow.
    require(list.StationCount() <= (10'000 + 1) / 3);
    for (const QString& url : list.StationUrls())
        require(!url.contains(u'\n'));

    // Whatever the list, stepping and picking stay on its stations.
    selection.StepForward();
    selection.PickInSelector(static_cast<int>(size % 7) - 1);
    selection.TogglePlay();
    selection.StepBack();
    require(selection.CurrentStation() == 1 || list.Contains(selection.CurrentStation()));
    return 0;
}

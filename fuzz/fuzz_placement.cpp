// The placement file as the program reads it at start: the input is the whole
// file, read through the private-profile parse, and the window's placement and
// control properties are restored from it. The file is the user's, and may
// have been edited by hand or cut short.
#include "FuzzSupport.h"
#include "placement/Placement.h"

using fuzzing::require;

namespace {

PresentWindow presentWindow() {
    PresentWindow present;
    present.placement.normal = {100, 50, 444, 280};
    present.geometry = QRect(100, 50, 344, 230);
    present.visible = true;
    present.screen = QSize(1920, 1080);
    for (const QString& key : placementPropertyKeys())
        present.properties.emplace_back(key, QStringLiteral("False"));
    return present;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::InputFolder folder;
    static const PresentWindow present = presentWindow();
    const QString path = folder.write(QStringLiteral("Velotamix.INI"), data, size);

    ProfileFile profile(path);
    Placement placement(profile);
    const RestoredPlacement restored = placement.RestorePlacement(present);

    // Only the corner is stored: a restored window keeps its size.
    if (restored.window) {
        const PlacementRect& r = restored.window->normal;
        require(qint64{r.right} - r.left == present.geometry.width());
        require(qint64{r.bottom} - r.top == present.geometry.height());
    }
    // Either every property comes back or none does.
    require(restored.properties.empty() || restored.properties.size() == present.properties.size());
    for (const auto& [key, value] : restored.properties) {
        require(value.size() <= ProfileFile::maxValueLength);
        tagFromText(value);
        checkedFromText(value);
    }
    return 0;
}

/*
 * Reads and writes the stay-on-top cell of a small table file through DnArray.
 */
#include "app/OnTopSetting.h"

#include "core/UserError.h"
#include "store/YesNo.h"

OnTopSetting::OnTopSetting() {
    DnArrayINI.setColumns(2);
    DnArrayINI.setLines(2);
}

std::optional<bool> OnTopSetting::load() {
    DnArrayINI.Load();
    // A whitespace-only cell counts as empty, so it means no setting; anything else must parse as
    // yes or no.
    const QString onTop = QString::fromLatin1(DnArrayINI.GetCell(1, 1));
    if (onTop.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<bool> value = readYesNo(onTop);
    if (!value)
        throw UserError(QStringLiteral("'%1' is not a valid boolean value").arg(onTop));
    return value;
}

void OnTopSetting::store(bool onTop) {
    DnArrayINI.SetCell(1, 1, yesNoText(onTop));
    DnArrayINI.Save();
}

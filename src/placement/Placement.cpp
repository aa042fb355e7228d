#include "placement/Placement.h"

#include "core/ConfigFolder.h"

#include <QRegularExpression>
#include <array>
#include <limits>

namespace {

const QString section = QStringLiteral("TForm1");
const QString trueText = QStringLiteral("True");
const QString falseText = QStringLiteral("False");

constexpr int hiddenShowState = 0;
constexpr int minimizedShowState = 2;

QString forScreen(const QString& key, QSize screen) {
    return QStringLiteral("%1(%2x%3)").arg(key).arg(screen.width()).arg(screen.height());
}

// Blanks and control characters, as the stored values have always been trimmed.
bool isTrimmed(QChar c) {
    return c.unicode() <= 0x20;
}

QString trimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isTrimmed(text[first]))
        ++first;
    while (last > first && isTrimmed(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// Reading strips one pair of matching quotes, so a value that has its own
// pair gets another one to come back unchanged.
QString valueForWriting(const QString& value) {
    QString text = trimmed(value);
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.front() == text.back())
        text = u'"' + text + u'"';
    return text;
}

int numberOr(const QString& text, int fallback) {
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : fallback;
}

bool fitsInt(qint64 number) {
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

QString fourNumbers(int a, int b, int c, int d) {
    return QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
}

// Four numbers separated by commas or spaces; a missing or non-numeric one
// takes its fallback.
std::array<int, 4> parseFourNumbers(const QString& text, const std::array<int, 4>& fallbacks) {
    static const QRegularExpression separators(QStringLiteral("[, ]+"));
    const QStringList words = text.split(separators, Qt::SkipEmptyParts);
    std::array<int, 4> numbers = fallbacks;
    for (qsizetype i = 0; i < std::ssize(numbers) && i < words.size(); ++i)
        numbers[static_cast<size_t>(i)] = numberOr(words[i], fallbacks[static_cast<size_t>(i)]);
    return numbers;
}

} // namespace

QString property_keys::presetTag(int k) {
    return QStringLiteral("sButton%1_Tag").arg(k);
}

QString property_keys::presetHint(int k) {
    return QStringLiteral("sButton%1_Hint").arg(k);
}

const QStringList& placementPropertyKeys() {
    static const QStringList keys = [] {
        QStringList list;
        for (int k = 1; k <= 8; ++k)
            list << property_keys::presetTag(k);
        for (int k = 1; k <= 8; ++k)
            list << property_keys::presetHint(k);
        list << QStringLiteral("sEditSettingsBeep_Text")
             << QStringLiteral("sCheckBoxSettingsBorder_Checked")
             << QStringLiteral("sCheckBoxTray_Checked")
             << QStringLiteral("sCheckBoxWinStart_Checked")
             << QStringLiteral("sCheckBoxOnTop_Checked");
        return list;
    }();
    return keys;
}

void Placement::SavePlacement(const PlacementSnapshot& snapshot) {
    if (!restoredOnce)
        return;
    // As the profile functions do, the write starts from the file as it is
    // now: what others wrote since the last restore stays.
    profile.reload();

    const auto write = [this](const QString& key, const QString& value) {
        profile.write(section, key, value);
    };
    const WindowPlacementData& window = snapshot.window;
    const QString minMax = fourNumbers(window.minPosition.x(), window.minPosition.y(),
                                       window.maxPosition.x(), window.maxPosition.y());
    const QString normal = fourNumbers(window.normal.left, window.normal.top, window.normal.right,
                                       window.normal.bottom);

    write(QStringLiteral("FormVersion"), QStringLiteral("0"));
    write(QStringLiteral("Flags"), QString::number(window.flags));
    write(QStringLiteral("ShowCmd"),
          QString::number(snapshot.applicationMinimized ? minimizedShowState : window.showCmd));
    write(QStringLiteral("PixelsPerInch"), QString::number(snapshot.pixelsPerInch));
    write(forScreen(QStringLiteral("MinMaxPos"), snapshot.screen), minMax);
    write(QStringLiteral("MinMaxPos"), minMax);
    write(forScreen(QStringLiteral("NormPos"), snapshot.screen), normal);
    write(QStringLiteral("NormPos"), normal);
    write(QStringLiteral("Visible"),
          snapshot.beingDestroyed ? QStringLiteral("1") : QStringLiteral("0"));
    for (const auto& [key, value] : snapshot.properties)
        write(key, valueForWriting(value));

    profile.commit();
    writtenSinceRestore = true;
}

RestoredPlacement Placement::RestorePlacement(const PresentWindow& present) {
    writtenSinceRestore = false;
    restoredOnce = true;
    profile.reload();

    const auto read = [this](const QString& key, const QString& fallback = {}) {
        return profile.read(section, key, fallback);
    };
    // The key for this screen size wins; other screens share the plain key.
    const auto readForScreen = [&](const QString& key) {
        const QString value = read(forScreen(key, present.screen));
        return value.isEmpty() ? read(key) : value;
    };

    RestoredPlacement restored;
    if (numberOr(read(QStringLiteral("FormVersion")), 0) < 0)
        return restored;

    const int flags = numberOr(read(QStringLiteral("Flags")), present.placement.flags);
    const QString minMaxText = readForScreen(QStringLiteral("MinMaxPos"));
    const QString normalText = readForScreen(QStringLiteral("NormPos"));
    const int pixelsPerInch =
        numberOr(read(QStringLiteral("PixelsPerInch")), present.pixelsPerInch);

    // A position stored at another pixel density would put the window in the wrong place.
    if ((!minMaxText.isEmpty() || !normalText.isEmpty()) &&
        pixelsPerInch == present.pixelsPerInch) {
        const QRect& now = present.geometry;
        const auto minMax = parseFourNumbers(minMaxText, {0, 0, 0, 0});
        const auto normal = parseFourNumbers(
            normalText, {now.x(), now.y(), now.x() + now.width(), now.y() + now.height()});
        // The window cannot be resized: only its stored corner counts. A corner
        // so far out that the far edges lie past the integer limit is no place
        // for the window, so the sums are made wide enough to tell.
        const qint64 right = qint64{normal[0]} + now.width();
        const qint64 bottom = qint64{normal[1]} + now.height();
        if (normal[0] < right && fitsInt(right) && fitsInt(bottom)) {
            const PlacementRect rect{normal[0], normal[1], static_cast<int>(right),
                                     static_cast<int>(bottom)};
            restored.window = WindowPlacementData{
                flags,
                present.visible ? present.placement.showCmd : hiddenShowState,
                QPoint(minMax[0], minMax[1]),
                QPoint(minMax[2], minMax[3]),
                rect,
            };
        }
    }

    for (const auto& [key, presentValue] : present.properties)
        restored.properties.emplace_back(key, trimmed(read(key, presentValue)));
    return restored;
}

int tagFromText(const QString& text) {
    return numberOr(text, 0);
}

std::optional<bool> checkedFromText(const QString& text) {
    if (text.compare(trueText, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(falseText, Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString textFromChecked(bool checked) {
    return checked ? trueText : falseText;
}

QString placementFilePath() {
    return configFolder() + QStringLiteral("/Velotamix.INI");
}

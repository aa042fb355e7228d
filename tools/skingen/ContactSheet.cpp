/*
 * Builds one review image of the skin art: single digits, clock and stopwatch faces assembled at
 * the main panel's offsets, the panel bitmaps, a drawn top bar and app icons. Pictures are queued
 * into a Sheet row by row, each with a gap after it. The render step sizes the canvas and paints
 * the rows, and contactSheet enlarges the result by an integer zoom.
 */
#include "ContactSheet.h"

#include "art/Digits.h"
#include "art/Palette.h"
#include "art/PanelPictures.h"
#include "art/WindowGlyphs.h"

#include <QPainter>
#include <QString>
#include <array>

namespace {

constexpr int margin = 8;
constexpr int spacing = 8;

// The clock face as the main panel lays it out: black panel 188 x 73, digit
// boxes at these lefts and top 9, separator at 91, 28.
constexpr std::array clockDigitLefts = {8, 50, 98, 140};
// The stopwatch row: four large and two small digits, two separators.
constexpr std::array stopwatchDigitLefts = {8, 50, 98, 140, 188, 230};
constexpr std::array stopwatchSeparatorLefts = {92, 181};
constexpr int digitTop = 9;
constexpr int separatorTop = 28;

QImage blackPanel(int width, int height) {
    QImage panel(width, height, QImage::Format_RGB32);
    panel.fill(art::palette::clockPanel);
    return panel;
}

// Needs at least four characters in time; character i picks the large digit drawn at
// clockDigitLefts[i], so "2359" puts 2, 3, 5, 9 at x 8, 50, 98, 140.
QImage clockFace(const QString& time, bool separatorLit) {
    QImage panel = blackPanel(188, 73);
    QPainter p(&panel);
    for (std::size_t i = 0; i < clockDigitLefts.size(); ++i) {
        const int d = time.at(static_cast<qsizetype>(i)).digitValue();
        p.drawImage(clockDigitLefts[i], digitTop, art::largeDigit(d));
    }
    p.drawImage(91, separatorTop, art::separator(separatorLit));
    return panel;
}

// Reads six characters: the first four become large digits and the last two small ones; both
// separators are drawn lit whatever the reading.
QImage stopwatchFace(const QString& reading) {
    QImage panel = blackPanel(278, 73);
    QPainter p(&panel);
    for (std::size_t i = 0; i < stopwatchDigitLefts.size(); ++i) {
        const int d = reading.at(static_cast<qsizetype>(i)).digitValue();
        p.drawImage(stopwatchDigitLefts[i], digitTop,
                    i < 4 ? art::largeDigit(d) : art::smallDigit(d));
    }
    for (const int left : stopwatchSeparatorLefts) {
        p.drawImage(left, separatorTop, art::separator(true));
    }
    return panel;
}

// The top bar: six 33 x 33 buttons, each overlapping its left neighbour by
// one pixel, with the glyph centred.
QImage topBar() {
    QImage bar(194, 33, QImage::Format_RGB32);
    bar.fill(art::palette::panel);
    QPainter p(&bar);
    for (int button = 1; button <= art::topBarButtonCount; ++button) {
        // Faces start 32 pixels apart but are 33 wide, so neighbours share one column; button 2
        // covers x 32 to 64.
        const QRect face((button - 1) * 32, 0, 33, 33);
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(36, 36, 36));
        // A pen-outlined rect covers one extra pixel right and below, so shrinking it by one keeps
        // the outline inside the 33-pixel face.
        p.drawRect(face.adjusted(0, 0, -1, -1));
        const QImage glyph = art::topBarGlyph(button);
        p.drawImage(face.left() + (face.width() - glyph.width()) / 2,
                    (face.height() - glyph.height()) / 2, glyph);
    }
    return bar;
}

// Lays pictures out in rows on the panel colour.
class Sheet {
public:
    // The gap goes after the picture, separating it from the next item in the same row.
    void add(const QImage& picture, int gap = spacing) { row.push_back({picture, gap}); }
    // Only committed rows are rendered, so pictures added after the last endRow never appear.
    void endRow() {
        rows.push_back(row);
        row.clear();
    }

    // The first pass sizes the canvas and the second paints; both must advance x and y
    // identically. Each row is as tall as its tallest picture. One row of two 10 x 10 pictures
    // with default gaps gives width 8+18+18+8 = 52 and height 8+10+8 = 26.
    QImage render() const {
        int width = 0;
        int height = margin;
        for (const auto& r : rows) {
            int rowWidth = margin;
            int rowHeight = 0;
            for (const auto& item : r) {
                rowWidth += item.picture.width() + item.gap;
                rowHeight = std::max(rowHeight, item.picture.height());
            }
            width = std::max(width, rowWidth + margin);
            height += rowHeight + spacing;
        }
        // Swaps the spacing added after the last row for the bottom margin.
        height += margin - spacing;

        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(art::palette::panel);
        QPainter p(&sheet);
        int y = margin;
        for (const auto& r : rows) {
            int x = margin;
            int rowHeight = 0;
            for (const auto& item : r) {
                p.drawImage(x, y, item.picture);
                x += item.picture.width() + item.gap;
                rowHeight = std::max(rowHeight, item.picture.height());
            }
            y += rowHeight + spacing;
        }
        return sheet;
    }

private:
    struct Item {
        QImage picture;
        int gap;
    };
    std::vector<Item> row;
    std::vector<std::vector<Item>> rows;
};

} // namespace

QImage contactSheet(int zoom) {
    Sheet sheet;
    for (int d = 0; d <= 9; ++d) {
        sheet.add(art::largeDigit(d), 2);
    }
    sheet.endRow();
    for (int d = 0; d <= 9; ++d) {
        sheet.add(art::smallDigit(d), 2);
    }
    sheet.endRow();
    sheet.add(clockFace(QStringLiteral("2359"), true));
    sheet.add(clockFace(QStringLiteral("1047"), false));
    sheet.add(art::separator(true), 4);
    sheet.add(art::separator(false));
    sheet.endRow();
    sheet.add(stopwatchFace(QStringLiteral("123456")));
    sheet.add(stopwatchFace(QStringLiteral("080917")));
    sheet.endRow();
    for (int k = 0; k < art::eventIconCount; ++k) {
        sheet.add(art::eventIcon(k));
    }
    sheet.add(art::muteButton(false));
    sheet.add(art::muteButton(true));
    sheet.add(art::helpButton(false));
    sheet.add(art::helpButton(true));
    sheet.endRow();
    sheet.add(topBar(), 16);
    for (const int size : {16, 22, 32, 48, 64}) {
        sheet.add(art::appIcon(size));
    }
    sheet.endRow();

    const QImage actual = sheet.render();
    // Fast transformation repeats nearest pixels, so each source pixel becomes a zoom x zoom
    // block; zoom 4 turns a 52-pixel-wide sheet into 208.
    return actual.scaled(actual.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

#include "calendar/ui/HolidayListBox.h"

#include <QHelpEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// A list view makes its rows as wide as the widest entry, so a long entry
// would run past the edge, clipped mid-letter. Asking for no width keeps every
// row as wide as the list, where the view cuts the text with "…".
class ListWidthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {0, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};

} // namespace

HolidayListBox::HolidayListBox(QWidget* parent) : QListWidget(parent) {
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new ListWidthDelegate(this));
}

bool HolidayListBox::isCut(int row) const {
    const QListWidgetItem* entry = item(row);
    if (entry == nullptr)
        return false;
    // The item delegate keeps this margin on either side of the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = std::min(visualItemRect(entry).width(), viewport()->width());
    return fontMetrics().horizontalAdvance(entry->text()) + 2 * margin > room;
}

bool HolidayListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QListWidget::viewportEvent(event);

    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (!index.isValid() || !isCut(index.row())) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const QRect place = visualRect(index);
    QToolTip::showText(viewport()->mapToGlobal(place.topLeft()), item(index.row())->text(),
                       viewport(), place);
    return true;
}

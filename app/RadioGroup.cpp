/*
 * Builds the choice box. Each radio button joins an exclusive QButtonGroup under an id equal to
 * its item number, and PlaceItems lays the items out by hand again on every resize.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace vellamy {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int itemIndex, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    for (const QString& text : items) {
        auto* item = new QRadioButton(text, this);
        // Count() is read before the append, so the first item gets id 0 and the second id 1, and
        // checkedId() equals the item number.
        group_->addButton(item, Count());
        items_.append(item);
    }
    SetItemIndex(itemIndex);
    PlaceItems();
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) items_.at(index)->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    PlaceItems();
}

void RadioGroup::PlaceItems() {
    if (items_.isEmpty()) return;
    const int top = title().isEmpty() ? 4 : fontMetrics().height() + 2;
    const int rowHeight = qMax(1, (height() - top - 4) / Count());
    for (int i = 0; i < Count(); ++i) items_.at(i)->setGeometry(8, top + i * rowHeight, width() - 12, rowHeight);
}

}  // namespace vellamy

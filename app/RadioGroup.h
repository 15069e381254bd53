#pragma once
// A captioned box of exclusive choices addressed by item number, 0 the first choice. The
// items share the box's height evenly, so a field placed beside the box can line up with one.
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace vellamy {

class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& caption, const QStringList& items, int itemIndex, QWidget* parent);

    int ItemIndex() const;  // -1 when nothing is chosen
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    QRadioButton* Item(int index) const { return items_.at(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceItems();

    QButtonGroup* group_;
    QList<QRadioButton*> items_;
};

}  // namespace vellamy

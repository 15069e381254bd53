#pragma once
// A small window of its own, beside the main one, with the last fit's mean estimates and,
// when the terms match, the parameters the networks were simulated from.
#include <QWidget>

#include "TaskDrivers.h"

class QLabel;
class QTableWidget;

namespace vellamy {

class FitWindow : public QWidget {
    Q_OBJECT

public:
    explicit FitWindow(QWidget* parent = nullptr);
    void Show(const FitReport& report);

private:
    QLabel* note_;
    QTableWidget* table_;
};

}  // namespace vellamy

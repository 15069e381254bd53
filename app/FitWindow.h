#pragma once
// A small window of its own, beside the main one, with the last fit's mean estimates and,
// when the terms match, the parameters the networks were simulated from.
#include <QWidget>

#include "tasks/TaskResult.h"

class QLabel;
class QTableWidget;

namespace vellamy {

class FitWindow : public QWidget {
    Q_OBJECT

public:
    explicit FitWindow(QWidget* parent = nullptr);
    // The fit table of a fit's result.
    void Show(const TaskResult& result);

private:
    QLabel* note_;
    QTableWidget* table_;
};

}  // namespace vellamy

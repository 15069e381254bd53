#pragma once
// The results window: the plots of the last task that wrote any, with the chain diagnostics
// beside a simulation's traces. One window, reused for every task; it never blocks the main
// window, and closing it only hides it until the next results.
#include <QString>
#include <QWidget>

#include <vector>

#include "ResultsData.h"

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QGridLayout;
class QLabel;
class QSplitter;
class QTableWidget;
QT_END_NAMESPACE

namespace vellamy {

class ResultsWindow : public QWidget {
    Q_OBJECT

public:
    explicit ResultsWindow(QWidget* parent = nullptr);

    // Replaces what it shows, and shows it: the folder is where "Save…" starts.
    void ShowResults(const ResultsData& data, const QString& folder);
    // A result that is text alone (a count's statistics, named): selectable, wrapped to the window.
    void ShowText(const QString& text);

    int ChartCount() const { return static_cast<int>(views_.size()); }
    QChart* Chart(int index) const;
    QTableWidget* DiagnosticsTable() const { return table_; }
    QString Heading() const;
    // What "Save…" does once a file is chosen: PNG or SVG by the suffix.
    bool SaveChart(int index, const QString& path) const;

private:
    void Clear();
    void AddChart(QChart* chart);
    void FillDiagnostics(const std::vector<ChainDiagnostics>& chains);
    void ChooseFileAndSave(int index);

    QLabel* heading_;
    QSplitter* body_;  // the charts and the diagnostics table
    QWidget* charts_;
    QGridLayout* grid_;
    QTableWidget* table_;
    std::vector<QChartView*> views_;
    QString folder_;
    int columns_ = 2;
};

}  // namespace vellamy

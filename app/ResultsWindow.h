#pragma once
// The results window: the plots of the last task that computed any, from the figures its result
// carries, with the chain diagnostics beside a simulation's traces, and the warnings of the last
// task. One window, reused for every task; it never blocks the main window, and closing it only
// hides it until the next results.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

#include "Plots.h"
#include "gof/GofFile.h"
#include "tasks/TaskResult.h"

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

    // Replaces what it shows with the plots of the result's figures, and shows them; a result
    // without figures changes nothing and gives false. The folder is where "Save…" starts.
    bool ShowResults(const TaskResult& result, const QString& folder);
    // The charts of a goodness of fit (`file` names it in the heading, beside its notes).
    void ShowGoodnessOfFit(const GofTable& table, const QString& file, const QString& folder);
    // A result that is text alone (a count's statistics, named): selectable, wrapped to the window.
    void ShowText(const QString& text);
    // The warnings of the task just ended below what the window shows, and the window shown;
    // none: their list goes.
    void ShowWarnings(const std::vector<std::string>& warnings);
    QStringList Warnings() const { return warningLines_; }
    // How often it has shown new results or text: the window tells whether a task showed any.
    int ShownCount() const { return shown_; }

    int ChartCount() const { return static_cast<int>(views_.size()); }
    QChart* Chart(int index) const;
    QTableWidget* DiagnosticsTable() const { return table_; }
    QString Heading() const;
    // What "Save…" does once a file is chosen: PNG or SVG by the suffix.
    bool SaveChart(int index, const QString& path) const;

private:
    void Clear();
    // After Clear (and the diagnostics, when `diagnostics`): the heading and the charts, shown.
    void ShowCharts(const QString& heading, plots::Charts charts, bool diagnostics, const QString& folder);
    void AddChart(QChart* chart);
    void FillDiagnostics(const std::vector<ChainDiagnostics>& chains, const std::vector<double>& psrf);
    void ChooseFileAndSave(int index);

    QLabel* heading_;
    QLabel* warnings_;
    QStringList warningLines_;
    QSplitter* body_;  // the charts and the diagnostics table
    QWidget* charts_;
    QGridLayout* grid_;
    QTableWidget* table_;
    std::vector<QChartView*> views_;
    QString folder_;
    int columns_ = 2;
    int shown_ = 0;
};

}  // namespace vellamy

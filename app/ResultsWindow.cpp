/*
 * Shows a finished task's outcome in a top-level window: a heading, an optional warnings line, and
 * a splitter holding a scrolling grid of charts beside a diagnostics table. Each show first clears
 * the previous charts, rows and warnings. ShowCharts then adds one panel per chart, each with its
 * own Save button, and brings the window to the front. ShowText instead hides the splitter and
 * shows only the heading. A chart's index is the order it was added in, which fixes both its grid
 * cell and what its Save button saves.
 */
#include "ResultsWindow.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "io/NumberFormat.h"

namespace vellamy {
namespace {

QString Number(double value, int decimals) {
    return QString::fromStdString(FormatFixed(value, 0, decimals));
}

}  // namespace

ResultsWindow::ResultsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("ResultsWindow");
    setWindowTitle("Vellamy results");
    // The window is only hidden when closed, never deleted, so a pointer to it stays valid and
    // later tasks reuse it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowModality(Qt::NonModal);
    resize(1280, 820);

    heading_ = new QLabel(this);
    heading_->setObjectName("ResultsHeading");
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    heading_->setWordWrap(true);
    warnings_ = new QLabel(this);
    warnings_->setObjectName("ResultsWarnings");
    warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warnings_->setWordWrap(true);
    warnings_->setStyleSheet("color: #8a4b00");
    warnings_->hide();

    // charts_ gets no parent here; scroll->setWidget below takes it over, and grid_ lays the chart
    // panels out inside it.
    charts_ = new QWidget;
    grid_ = new QGridLayout(charts_);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(charts_);
    scroll->setMinimumWidth(2 * 380 + 30);  // two charts side by side

    table_ = new QTableWidget(0, 10);
    table_->setObjectName("DiagnosticsTable");
    table_->setHorizontalHeaderLabels({"chain", "statistic", "samples", "mean", "sd", "lag 1", "ESS", "Geweke z", "R-hat", "check"});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    body_ = new QSplitter(Qt::Horizontal);
    body_->addWidget(scroll);
    body_->addWidget(table_);
    body_->setStretchFactor(0, 3);
    body_->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_, 0, Qt::AlignTop);
    layout->addWidget(warnings_, 0, Qt::AlignTop);
    layout->addWidget(body_, 1);
}

QChart* ResultsWindow::Chart(int index) const {
    return index >= 0 && index < ChartCount() ? views_[static_cast<std::size_t>(index)]->chart() : nullptr;
}

QString ResultsWindow::Heading() const { return heading_->text(); }

void ResultsWindow::Clear() {
    ShowWarnings({});
    // Deleting each panel widget also deletes its chart view, and with the view its chart. views_
    // is cleared afterwards because its pointers now dangle.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    views_.clear();
    table_->setRowCount(0);
}

void ResultsWindow::AddChart(QChart* chart) {
    // The index is read before the push_back, so it equals the view's position in views_. It is
    // also the value the Save button's lambda captures.
    const int index = ChartCount();
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QChartView(chart);  // owns the chart
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(380, 250);
    auto* save = new QPushButton("Save…");
    save->setObjectName("SaveChart" + QString::number(index));
    save->setToolTip("Save this plot as PNG or SVG");
    connect(save, &QPushButton::clicked, this, [this, index] { ChooseFileAndSave(index); });
    layout->addWidget(view, 1);
    layout->addWidget(save, 0, Qt::AlignRight);
    // Panels are placed row by row. With columns_ 2, chart 3 goes to row 1, column 1; with
    // columns_ 1, every chart gets a row of its own.
    grid_->addWidget(panel, index / columns_, index % columns_);
    views_.push_back(view);
}

void ResultsWindow::ShowWarnings(const std::vector<std::string>& warnings) {
    warningLines_.clear();
    for (const std::string& warning : warnings) warningLines_ << QString::fromStdString(warning);
    // A single warning reads "Warning: text". Two or more start with "Warnings:" on a line of its
    // own, followed by one warning per line.
    warnings_->setText((warningLines_.size() == 1 ? "Warning: " : "Warnings:\n") + warningLines_.join("\n"));
    warnings_->setVisible(!warningLines_.isEmpty());
    // With no warnings the window is left as it is. Any warning shows and raises it, even when no
    // plots were made.
    if (warningLines_.isEmpty()) return;
    show();
    raise();
}

void ResultsWindow::ShowText(const QString& text) {
    Clear();
    ++shown_;
    body_->setVisible(false);
    heading_->setText(text);
    show();
    raise();
}

bool ResultsWindow::ShowResults(const TaskResult& result, const QString& folder) {
    // A result with no figures returns false before Clear runs, so the plots already on show stay
    // as they were.
    if (!result.Simulation && !result.Batch && !result.Ties) return false;
    Clear();
    plots::Charts charts;
    // Reset on every show, because the ties case below drops it to one column for its single
    // chart.
    columns_ = 2;
    QString heading;
    if (const auto& simulation = result.Simulation) {
        heading = QString("Simulation: %1 lines %2-%3, %4 samples; a flagged statistic has |z| > 2, an "
                          "effective sample size below 10 % of the samples, or never moved (degenerate)")
                      .arg(QString::fromStdString(simulation->StatsFile))
                      .arg(simulation->Stats.FirstLine)
                      .arg(simulation->Stats.LastLine)
                      .arg(simulation->Stats.SampleCount());
        charts = plots::StatsCharts(simulation->Stats);
        // Only the simulation case fills the table, and ShowCharts shows the table only when
        // result.Simulation is set.
        FillDiagnostics(simulation->Diagnostics, simulation->Psrf);
    } else if (const auto& batch = result.Batch) {
        heading = QString("Infect/Evolve: %1 runs").arg(batch->Runs.size());
        charts = plots::DistanceCharts(*batch);
    } else {
        const QString file = QString::fromStdString(result.Ties->File);
        heading = "CNet: ties over time in " + file;
        columns_ = 1;
        charts.push_back(plots::TiesChart(result.Ties->Ties, file));
    }
    ShowCharts(heading, std::move(charts), result.Simulation.has_value(), folder);
    return true;
}

void ResultsWindow::ShowGoodnessOfFit(const GofTable& table, const QString& file, const QString& folder) {
    Clear();
    columns_ = 2;
    QStringList heading{"Goodness of fit: " + file};
    for (const std::string& note : table.Notes) heading << QString::fromStdString(note);
    heading << "an observed line outside the simulated band is a feature the model does not reproduce";
    ShowCharts(heading.join("; "), plots::GofCharts(table), false, folder);
}

void ResultsWindow::ShowCharts(const QString& heading, plots::Charts charts, bool diagnostics, const QString& folder) {
    ++shown_;
    body_->setVisible(true);
    folder_ = folder;
    table_->setVisible(diagnostics);
    heading_->setText(heading);
    // release() hands each chart to AddChart, whose QChartView takes it over.
    for (auto& chart : charts) AddChart(chart.release());
    show();
    raise();
}

void ResultsWindow::FillDiagnostics(const std::vector<ChainDiagnostics>& chains, const std::vector<double>& psrf) {
    for (const ChainDiagnostics& chain : chains)
        for (std::size_t s = 0; s < chain.Statistics.size(); ++s) {
            const SeriesDiagnostics& d = chain.Statistics[s];
            QStringList checks;
            // The check text collects every reason that applies. For example, a Geweke z of -2.5
            // with an ESS of 30 over 500 samples gets both of the first two notes, since 30 < 50.
            if (std::abs(d.GewekeZ) > 2) checks << "|z| > 2: burn-in?";
            if (d.Ess < 0.1 * static_cast<double>(d.Samples)) checks << "ESS < 10 %";
            if (d.Degenerate) checks << "degenerate: never moved";
            const QStringList cells{QString::number(chain.Chain), QString::fromStdString(chain.Names[s]),
                                    QString::number(d.Samples),   Number(d.Mean, 4),
                                    Number(d.StdDev, 4),           Number(d.Lag1, 4),
                                    Number(d.Ess, 1),              Number(d.GewekeZ, 2),
                                    s < psrf.size() ? Number(psrf[s], 4) : QString("-"),
                                    checks.join(", ")};
            const int row = table_->rowCount();
            table_->insertRow(row);
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // Numbers align right, while the statistic-name and check columns stay
                // left-aligned.
                if (c != 1 && c != 9) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (d.Flagged()) item->setBackground(QColor(255, 210, 200));
                table_->setItem(row, c, item);
            }
        }
    // Wide enough for every column, flags included.
    table_->resizeColumnsToContents();
    // The minimum width is the columns' total plus both frame edges and a vertical scroll bar, so
    // the splitter cannot shrink the table below the width its columns need.
    table_->setMinimumWidth(table_->horizontalHeader()->length() + 2 * table_->frameWidth() +
                            table_->verticalScrollBar()->sizeHint().width());
}

bool ResultsWindow::SaveChart(int index, const QString& path) const {
    QChart* chart = Chart(index);
    // An index with no chart gives false without trying to write a file.
    return chart && plots::SaveChart(*chart, path);
}

void ResultsWindow::ChooseFileAndSave(int index) {
    // Modal to this window only: the main window stays usable meanwhile.
    auto* dialog = new QFileDialog(this, "Save the plot", folder_, "PNG image (*.png);;SVG drawing (*.svg)");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix("png");
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Changing the filter changes the suffix added to a name typed without one. For example,
    // choosing SVG and typing "plot" saves plot.svg.
    connect(dialog, &QFileDialog::filterSelected, dialog,
            [dialog](const QString& filter) { dialog->setDefaultSuffix(filter.contains("svg") ? "svg" : "png"); });
    connect(dialog, &QFileDialog::fileSelected, this, [this, index](const QString& path) {
        // The chart is saved only once a file is chosen; a failed save is reported in a warning
        // box over this window.
        if (!SaveChart(index, path)) QMessageBox::warning(this, "Vellamy", "The plot could not be saved to\n" + path);
    });
    dialog->open();
}

}  // namespace vellamy

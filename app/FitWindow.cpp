#include "FitWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "io/NumberFormat.h"

namespace vellamy {
namespace {

QString Number(double value) {
    return std::isnan(value) ? QString("Nan") : QString::number(value, 'g', 6);
}

}  // namespace

FitWindow::FitWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("FitWindow");
    setWindowTitle("Fit");
    auto* layout = new QVBoxLayout(this);
    note_ = new QLabel(this);
    note_->setObjectName("FitNote");
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName("FitTable");
    table_->setHorizontalHeaderLabels({"Term", "Parameter", "Mean estimate", "SD", "Networks"});
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(note_);
    layout->addWidget(table_);
    resize(560, 360);
}

void FitWindow::Show(const TaskResult& result) {
    const FitTable fit = result.Fit.value_or(FitTable{});
    QString note = QString("%1 networks fitted in %2 s")
                       .arg(fit.Networks)
                       .arg(QString::fromStdString(FormatGeneral4(result.Seconds)));
    const std::vector<std::string> files = result.FileNames(FileKind::Fit);
    note += files.empty() ? QString(".") : "; " + QString::fromStdString(files.front()) + " holds every fit.";
    if (!fit.Note.empty()) note += "\n" + QString::fromStdString(fit.Note);
    note_->setText(note);
    table_->setRowCount(static_cast<int>(fit.Rows.size()));
    for (int r = 0; r < table_->rowCount(); ++r) {
        const FitRow& row = fit.Rows[static_cast<std::size_t>(r)];
        const QString cells[] = {QString::fromStdString(row.Term), row.Parameter ? Number(*row.Parameter) : QString(),
                                 Number(row.Mean), Number(row.StandardDeviation), QString::number(row.Networks)};
        for (int c = 0; c < 5; ++c) table_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    table_->setColumnHidden(1, !fit.Matched);
    table_->resizeColumnsToContents();
    show();
    raise();
}

}  // namespace vellamy

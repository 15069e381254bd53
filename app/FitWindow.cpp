/*
 * Builds and fills the separate fit window: a headline note, a terms row whose button sends the
 * typed terms out as a refit request, a five-column table of estimates, and a goodness-of-fit
 * button with a network picker above a fixed-width text pane. Show fills the note and table from a
 * task's result and records whether the fit was maximum likelihood. That record is what SetRunning
 * later uses to decide whether goodness of fit may be asked for. ShowGoodnessOfFit writes the
 * checked table into the pane, and Show hides the pane again when a new fit arrives.
 */
#include "FitWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "io/NumberFormat.h"

namespace vellamy {
namespace {

// NaN is written as "Nan"; every other value keeps six significant digits, so 0.123456789 shows as
// 0.123457.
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
    auto* termsRow = new QHBoxLayout;
    termsRow->addWidget(new QLabel("Terms", this));
    terms_ = new QLineEdit(this);
    terms_->setObjectName("FitTermsBox");
    terms_->setToolTip("The terms fitted, comma-separated (edge,star2,triangle,att1:mixed-dyad ...); the edge is "
                       "always fitted");
    termsRow->addWidget(terms_, 1);
    pseudoLikelihood_ = new QRadioButton("pseudo-likelihood", this);
    pseudoLikelihood_->setObjectName("FitPseudoLikelihoodChoice");
    pseudoLikelihood_->setChecked(true);
    maximumLikelihood_ = new QRadioButton("maximum likelihood (MCMC)", this);
    maximumLikelihood_->setObjectName("FitMaximumLikelihoodChoice");
    maximumLikelihood_->setToolTip("The MCMC maximum-likelihood fit of the same networks and terms, into SFit.txt");
    termsRow->addWidget(pseudoLikelihood_);
    termsRow->addWidget(maximumLikelihood_);
    refit_ = new QPushButton("Fit these terms", this);
    refit_->setObjectName("FitAgainButton");
    termsRow->addWidget(refit_);
    // The terms go out as typed, unparsed; what a refit does is left to whoever receives the
    // signal.
    connect(refit_, &QPushButton::clicked, this, [this] { emit RefitRequested(terms_->text()); });
    // Enter in the terms box clicks the button, so both paths emit the same signal, and a disabled
    // button ignores the click.
    connect(terms_, &QLineEdit::returnPressed, refit_, &QPushButton::click);
    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName("FitTable");
    table_->setHorizontalHeaderLabels({"Term", "Parameter", "Mean estimate", "SD", "Networks"});
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(note_);
    layout->addLayout(termsRow);
    layout->addWidget(table_);
    gof_ = new QPushButton("Goodness of fit", this);
    gof_->setObjectName("FitGofButton");
    gof_->setToolTip("Networks simulated from the chosen network's maximum-likelihood estimate against it, into SGof.txt");
    // Off until Show receives a maximum-likelihood fit.
    gof_->setEnabled(false);
    gofNetwork_ = new QSpinBox(this);
    gofNetwork_->setObjectName("FitGofNetwork");
    gofNetwork_->setPrefix("of network ");
    gofNetwork_->setToolTip("The network whose estimate is checked: its line in SFit.txt, SNet<k>.txt");
    // A range of 1 to 1 until a fit says how many networks it holds.
    gofNetwork_->setRange(1, 1);
    gofNetwork_->setEnabled(false);
    connect(gof_, &QPushButton::clicked, this, [this] { emit GofRequested(gofNetwork_->value()); });
    gofText_ = new QPlainTextEdit(this);
    gofText_->setObjectName("FitGofText");
    gofText_->setReadOnly(true);
    gofText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    gofText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    gofText_->hide();
    auto* gofRow = new QHBoxLayout;
    gofRow->addWidget(gof_);
    gofRow->addWidget(gofNetwork_);
    gofRow->addStretch(1);
    layout->addLayout(gofRow);
    layout->addWidget(gofText_);
    resize(560, 360);
}

bool FitWindow::MaximumLikelihoodChosen() const { return maximumLikelihood_->isChecked(); }

void FitWindow::Show(const TaskResult& result, bool maximumLikelihood) {
    // A result without a fit shows as an empty FitTable: no rows, and network 1 as the only
    // choice.
    const FitTable fit = result.Fit.value_or(FitTable{});
    // How many entered and, line by line, each network left out with its reason.
    QString note = QString::fromStdString(BatchFitSummaryText(fit.Batch)).trimmed();
    if (maximumLikelihood) note = "Maximum likelihood (MCMC): " + note;
    maximumLikelihoodShown_ = maximumLikelihood;
    gofText_->hide();  // a new fit's estimates are not those checked
    gof_->setEnabled(maximumLikelihood);
    // The floor of 1 keeps the range valid when Networks is zero or negative; 12 networks give 1
    // to 12.
    gofNetwork_->setRange(1, static_cast<int>(std::max<std::int64_t>(1, fit.Networks)));
    gofNetwork_->setEnabled(maximumLikelihood);
    note += QString(" (%1 s)").arg(QString::fromStdString(FormatGeneral4(result.Seconds)));
    const std::vector<std::string> files = result.FileNames(FileKind::Fit);
    // Only the first file of the fit kind is named.
    if (!files.empty()) note += "\n" + QString::fromStdString(files.front()) + " holds every fit.";
    if (!fit.Note.empty()) note += "\n" + QString::fromStdString(fit.Note);
    note_->setText(note);
    table_->setRowCount(static_cast<int>(fit.Rows.size()));
    for (int r = 0; r < table_->rowCount(); ++r) {
        const FitRow& row = fit.Rows[static_cast<std::size_t>(r)];
        // A row without a parameter leaves that cell empty.
        const QString cells[] = {QString::fromStdString(row.Term), row.Parameter ? Number(*row.Parameter) : QString(),
                                 Number(row.Mean), Number(row.StandardDeviation), QString::number(row.Networks)};
        // setItem replaces whatever item the previous fit left in that cell.
        for (int c = 0; c < 5; ++c) table_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The Parameter column is shown only when the fit's terms matched the simulated ones.
    table_->setColumnHidden(1, !fit.Matched);
    table_->resizeColumnsToContents();
    // The terms as fitted; the stop sizes' columns when none were named.
    QString terms = QString::fromStdString(fit.Terms);
    // With no terms string, the names are joined by commas, so {"edge", "star2"} becomes
    // "edge,star2" and a refit asks for the same columns.
    if (terms.isEmpty())
        for (const std::string& name : fit.Names) terms += (terms.isEmpty() ? "" : ",") + QString::fromStdString(name);
    terms_->setText(terms);
    show();
    raise();
}

void FitWindow::ShowGoodnessOfFit(const GofTable& table, const QString& file) {
    QStringList lines{file + ":"};
    for (const std::string& note : table.Notes) lines << QString::fromStdString(note);
    const auto cells = [](QStringList words) {
        // Negative widths left-align the statistic and value columns, and positive ones
        // right-align the numbers. A width is only a minimum, so longer text pushes the later
        // columns right rather than being cut.
        const int widths[] = {-10, -24, 10, 12, 12, 12, 10};
        QString line;
        for (int c = 0; c < words.size(); ++c) line += QString("%1 ").arg(words[c], widths[c]);
        // Trimming drops the space after the last cell; the first cell is left-aligned, so nothing
        // leading is lost.
        return line.trimmed();
    };
    lines << cells({"statistic", "value", "observed", "mean", "2.5 %", "97.5 %", "p-value"});
    for (const GofRow& row : table.Rows)
        lines << cells({QString::fromStdString(row.Statistic), QString::fromStdString(row.Value),
                        QString::number(row.Observed), Number(row.Mean), Number(row.Low), Number(row.High),
                        Number(row.PValue)});
    gofText_->setPlainText(lines.join("\n"));
    gofText_->show();
    show();
    raise();
}

void FitWindow::SetRunning(bool running) {
    // Goodness of fit stays off while a task runs and whenever the fit shown was not maximum
    // likelihood.
    gof_->setEnabled(!running && maximumLikelihoodShown_);
    gofNetwork_->setEnabled(!running && maximumLikelihoodShown_);
    refit_->setEnabled(!running);
    terms_->setEnabled(!running);
    pseudoLikelihood_->setEnabled(!running);
    maximumLikelihood_->setEnabled(!running);
}

}  // namespace vellamy

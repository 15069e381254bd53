#pragma once
// A small window of its own, beside the main one, with the last fit's mean estimates and,
// when the terms match, the parameters the networks were simulated from; its headline tells how
// many networks entered the fit and why the others were left out, and the terms it fitted can
// be changed and fitted again.
#include <QWidget>

#include <string>

#include "tasks/TaskResult.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace vellamy {

class FitWindow : public QWidget {
    Q_OBJECT

public:
    explicit FitWindow(QWidget* parent = nullptr);
    // The fit table of a fit's result; `maximumLikelihood` tells which fit it was.
    void Show(const TaskResult& result, bool maximumLikelihood = false);
    // The fit "Fit these terms" and the main window's Fit button run: maximum likelihood (MCMC)
    // or, by default, the pseudo-likelihood.
    bool MaximumLikelihoodChosen() const;
    // A goodness of fit's table, as `file` ("SGof.txt") holds it.
    void ShowGoodnessOfFit(const GofTable& table, const QString& file);
    // While a task runs the terms cannot be fitted again.
    void SetRunning(bool running);

signals:
    // "Fit these terms": the terms as typed, a --terms list.
    void RefitRequested(const QString& terms);
    // "Goodness of fit" of network `network` of the maximum-likelihood fit shown.
    void GofRequested(int network);

private:
    QLabel* note_;
    QLineEdit* terms_;
    QRadioButton* pseudoLikelihood_;
    QRadioButton* maximumLikelihood_;
    QPushButton* refit_;
    QTableWidget* table_;
    QPushButton* gof_;
    QSpinBox* gofNetwork_;
    QPlainTextEdit* gofText_;
    bool maximumLikelihoodShown_ = false;  // only a maximum-likelihood fit has a goodness of fit
};

}  // namespace vellamy

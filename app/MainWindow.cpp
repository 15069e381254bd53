#include "MainWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <utility>

#include "FitWindow.h"
#include "RadioGroup.h"
#include "ResultsWindow.h"
#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/WorkingFolder.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"
#include "progress/ProgressText.h"
#include "tasks/TaskMessage.h"

namespace vellamy {
namespace {

const QColor kMaroon(128, 0, 0);
constexpr int kClientWidth = 587;
constexpr int kStripHeight = 65;   // two rows of controls
// The groups end at 561; the task strip lies below them. The layout is fixed: the window neither
// grows (into empty space) nor shrinks (cutting controls off).
constexpr int kClientHeight = 576 + kStripHeight + 11;
constexpr int kProgressSteps = 1000;
constexpr int kProgressPollMs = 100;

// A large white right-pointing arrow on the maroon ground: the task on its left uses the
// stop sizes on its right.
class ArrowMark : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height(), head = w * 0.45, shaft = h * 0.18;
        QPainterPath path;
        path.moveTo(0, h / 2 - shaft);
        path.lineTo(w - head, h / 2 - shaft);
        path.lineTo(w - head, 0);
        path.lineTo(w, h / 2);
        path.lineTo(w - head, h);
        path.lineTo(w - head, h / 2 + shaft);
        path.lineTo(0, h / 2 + shaft);
        path.closeSubpath();
        painter.fillPath(path, Qt::white);
    }
};

// A white rectangle with a black border behind a group's controls; its children (labels,
// radio groups) take the white ground from its palette.
QFrame* Group(const char* name, QWidget* parent, int x, int y, int width, int height) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    frame->setGeometry(x, y, width, height);
    return frame;
}

// Places `widget` at client coordinates (x, y) inside its group.
template <class W>
W* Put(W* widget, const char* name, int x, int y, int width, int height) {
    if (name) widget->setObjectName(name);
    const QWidget* parent = widget->parentWidget();
    const QPoint origin = parent->isWindow() ? QPoint() : parent->pos();
    widget->setGeometry(x - origin.x(), y - origin.y(), width, height);
    return widget;
}

QLineEdit* Field(QWidget* group, const char* name, const QString& text, int x, int y, int width) {
    return Put(new QLineEdit(text, group), name, x, y, width, 21);
}

QPushButton* Button(QWidget* group, const char* name, const QString& caption, int x, int y, int width, int height) {
    return Put(new QPushButton(caption, group), name, x, y, width, height);
}

// A label as wide as its text, as high as a field so that both line up.
QLabel* Label(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return Put(label, nullptr, x, y, label->sizeHint().width(), 21);
}

// A field that does not convert is refused with its caption below the message, as a file's error
// names the file.
template <class Convert>
auto Converted(const QLineEdit* field, Convert convert) {
    try {
        return convert(field->text().toStdString());
    } catch (const FieldError& error) {
        throw VellamyError(error.Message(), field->accessibleName().toStdString());
    }
}
std::int32_t Integer(const QLineEdit* field) {
    return Converted(field, [](const std::string& text) { return ConvertIntegerField(text); });
}
std::string Text(const QLineEdit* field) { return field->text().toStdString(); }
// A file name the task must open: an empty field would read as "File not found" without a name.
std::string FileName(const QLineEdit* field) {
    if (field->text().trimmed().isEmpty())
        throw VellamyError("No file named in " + field->accessibleName().toStdString());
    return Text(field);
}

// The decimal separator of the user's locale, as the elapsed-time message writes it.
char LocalePoint() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
}

// The names the strip gives the tasks when they end.
const QString kSimulationTask = "Simulation";
const QString kLogRegTask = "LogReg";
const QString kCNetTask = "CNet";
const QString kInfectTask = "Infect/Evolve";
const QString kCountTask = "Count stats";
const QString kFitTask = "Fit";
const QString kMaximumLikelihoodFitTask = "Fit (maximum likelihood)";
const QString kGofTask = "Goodness of fit";

// A field's default: the core's inputs' own, which the command line's options take too.
QString DefaultText(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

QString ElapsedTimeMessage(double seconds) {
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 128)
        return QString::fromStdString(DoneMessage(seconds, static_cast<char>(point.at(0).unicode())));
    return QString::fromStdString(DoneMessage(seconds)).replace(QLatin1Char('.'), point);
}

TForm1::TForm1(TaskDrivers drivers, SeedSource seeds, QWidget* parent)
    : QWidget(parent),
      drivers_(std::move(drivers)),
      seeds_(seeds),
      runner_(new TaskRunner(this)),
      progressTimer_(new QTimer(this)),
      folder_(QDir::currentPath()),
      resultsWindow_(std::make_unique<ResultsWindow>()) {
    setObjectName("Form1");
    setWindowTitle("Vellamy");
    QFont font;
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Liberation Sans", "Arial",
                      "DejaVu Sans Condensed", "DejaVu Sans"});
    font.setPixelSize(11);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kMaroon);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(kClientWidth, kClientHeight);

    BuildControls();
    DescribeControls();

    connect(SimulateButton, &QPushButton::clicked, this, &TForm1::SimulateButtonClick);
    connect(LogRegButton, &QPushButton::clicked, this, &TForm1::LogRegButtonClick);
    connect(SimCNetButton, &QPushButton::clicked, this, &TForm1::SimCNetButtonClick);
    connect(InfectEvolButton, &QPushButton::clicked, this, &TForm1::InfectEvolButtonClick);
    connect(StatCountButton, &QPushButton::clicked, this, &TForm1::StatCountButtonClick);
    connect(FitButton, &QPushButton::clicked, this, &TForm1::FitButtonClick);
    connect(StopButton, &QPushButton::clicked, this, &TForm1::StopButtonClick);
    connect(WorkingFolderButton, &QPushButton::clicked, this, &TForm1::WorkingFolderButtonClick);
    connect(runner_, &TaskRunner::Finished, this, &TForm1::TaskFinished);
    progressTimer_->setInterval(kProgressPollMs);
    connect(progressTimer_, &QTimer::timeout, this, &TForm1::ShowProgress);

    SetWorkingFolder(folder_);
    SetTaskRunning(false);
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    // Rectangles and places in client coordinates, as the layout of the groups gives them, the
    // groups made in this order (their widgets' order among the form's children).
    BuildSimulationGroup();
    BuildStatusField();
    BuildArrows();
    BuildStopSizeGroup();
    BuildCountGroup();
    BuildLogRegGroup();
    BuildCNetGroup();
    BuildInfectionGroup();
    BuildTaskStrip();
}

void TForm1::BuildSimulationGroup() {
    const SimulateInputs simulateDefaults;
    QFrame* sim = Group("SimulationGroup", this, 12, 9, 273, 216);
    // The button as high as the LogReg group's, the rows closer than the other groups' to make room for
    // the start network's and the model file's.
    SimulateButton = Button(sim, "SimulateButton", "Simulate", 67, 10, 163, 30);
    Label(sim, "from parameter file", 20, 46);
    SParamFileBox = Field(sim, "SParamFileBox", DefaultText(simulateDefaults.ParamFile), 128, 46, 149);
    Label(sim, "and attribute file", 20, 71);
    SAttFileBox = Field(sim, "SAttFileBox", DefaultText(simulateDefaults.AttFile), 128, 71, 149);
    Label(sim, "Start network", 20, 96);
    StartNetBox = Field(sim, "StartNetBox", DefaultText(simulateDefaults.StartNet), 128, 96, 149);
    Label(sim, "Model file", 20, 121);
    ModelFileBox = Field(sim, "ModelFileBox", DefaultText(simulateDefaults.ModelFile), 128, 121, 149);
    ToggleType = Put(new RadioGroup("ToggleType", {"Single Toggle", "Double Toggle", "Tie/No-Tie Toggle"},
                                    static_cast<int>(simulateDefaults.Toggle), sim),
                     "ToggleType", 20, 146, 125, 70);
    Results = Put(new RadioGroup("Save", {"stats only", "nets and stats"}, simulateDefaults.SaveNets ? 1 : 0, sim),
                  "Results", 152, 146, 125, 70);
}

void TForm1::BuildStatusField() {
    auto* statusLabel = Label(this, "Status", 366, 6);
    statusLabel->setObjectName("StatusLabel");
    StatusBox = Field(this, "StatusBox", QString(), 366, 27, 129);
    StatusBox->setReadOnly(true);
}

void TForm1::BuildArrows() {
    Put(new ArrowMark(this), "SimulationArrow", 290, 186, 24, 21);
    Put(new ArrowMark(this), "LogRegArrow", 290, 262, 24, 21);
}

void TForm1::BuildStopSizeGroup() {
    QFrame* stops = Group("StopSizeGroup", this, 318, 168, 233, 138);
    const char* stopNames[] = {"StarStopEdit", "PathStopEdit", "PolyStopEdit", "NestedStarStopEdit"};
    const char* stopLabels[] = {"Save star stats up to size", "Save path stats up to size",
                                "Save poly stats up to size", "Save nested star stats up to size"};
    QLineEdit* stopFields[4];
    for (int row = 0; row < 4; ++row) {
        const int y = 180 + row * 30;
        Label(stops, stopLabels[row], 326, y);
        stopFields[row] = Field(stops, stopNames[row], "0", 507, y, 36);
    }
    StarStopEdit = stopFields[0];
    PathStopEdit = stopFields[1];
    PolyStopEdit = stopFields[2];
    NestedStarStopEdit = stopFields[3];
}

void TForm1::BuildCountGroup() {
    const CountStatsInputs countDefaults;
    // Below the stop sizes rather than under the window's lower edge, so that it is visible.
    QFrame* count = Group("CountGroup", this, 318, 321, 233, 42);
    StatCountButton = Button(count, "StatCountButton", "Count stats in", 326, 329, 95, 26);
    CountStatFileBox = Field(count, "CountStatFileBox", DefaultText(countDefaults.FileName), 427, 331, 116);
}

void TForm1::BuildLogRegGroup() {
    const LogRegInputs logRegDefaults;
    QFrame* logReg = Group("LogRegGroup", this, 12, 240, 273, 129);
    LogRegButton = Button(logReg, "LogRegButton", "Prepare LogReg files", 67, 250, 163, 30);
    Label(logReg, "from", 20, 295);
    // The window names its count; the command line's default is the network files present.
    SNetCountBox = Field(logReg, "SNetCountBox", QString::number(kWindowNetworkCount), 52, 295, 50);
    Label(logReg, "SNet files", 108, 295);
    Label(logReg, "and attributes from", 20, 333);
    LogRegAttFileBox = Field(logReg, "LogRegAttFileBox", DefaultText(logRegDefaults.AttFile), 128, 333, 149);
}

void TForm1::BuildCNetGroup() {
    const CNetInputs cnetDefaults;
    QFrame* cnet = Group("CNetGroup", this, 13, 384, 196, 177);
    SimCNetButton = Button(cnet, "SimCNetButton", "Simulate", 21, 392, 62, 25);
    Label(cnet, "CNets from param file", 87, 394);
    CParamFileBox = Field(cnet, "CParamFileBox", DefaultText(cnetDefaults.ParamFile), 21, 424, 90);
    Label(cnet, "and att file", 115, 424);
    CAttFileBox = Field(cnet, "CAttFileBox", DefaultText(cnetDefaults.AttFile), 21, 451, 90);
    Label(cnet, "and starting with", 115, 451);
    RadioGroup1 = Put(new RadioGroup(QString(), {"a single net", "consec nets"}, cnetDefaults.ConsecutiveNets ? 1 : 0,
                                     cnet),
                      "RadioGroup1", 21, 480, 100, 72);
    CNetFileBox1 = Field(cnet, "CNetFileBox1", DefaultText(cnetDefaults.SingleFile), 125, 489, 76);
    CNetFileBox2 = Field(cnet, "CNetFileBox2", DefaultText(cnetDefaults.Stem), 125, 521, 44);
    Label(cnet, "#.txt", 172, 521);
}

void TForm1::BuildInfectionGroup() {
    const InfectInputs infectDefaults;
    QFrame* infect = Group("InfectionGroup", this, 221, 384, 196, 145);
    InfectEvolButton = Button(infect, "InfectEvolButton", "Infect/Evolve", 229, 392, 80, 25);
    InfectFileBox = Field(infect, "InfectFileBox", DefaultText(infectDefaults.Stem), 313, 394, 64);
    Label(infect, "#.txt", 380, 394);
    Label(infect, "from param file", 229, 426);
    IParamFileBox = Field(infect, "IParamFileBox", DefaultText(infectDefaults.ParamFile), 313, 426, 96);
    format = Put(new RadioGroup("formatted for", {"PHYLIP", "MEGA", "FASTA"},
                                infectDefaults.Format == SequenceFormat::Mega    ? 1
                                : infectDefaults.Format == SequenceFormat::Fasta ? 2
                                                                                 : 0,
                                infect),
                 "format", 229, 455, 180, 72);
}

void TForm1::BuildTaskStrip() {
    // The strip below the task groups, in two rows: where the files go and how a task runs, then
    // how it is going and how it ended.
    QFrame* strip = Group("TaskStrip", this, 12, 576, 539, kStripHeight);
    constexpr int row1 = 584, row2 = 612;
    Label(strip, "Folder", 20, row1);
    WorkingFolderBox = Field(strip, "WorkingFolderBox", QString(), 54, row1, 164);
    WorkingFolderBox->setReadOnly(true);
    WorkingFolderButton = Button(strip, "WorkingFolderButton", "Choose…", 222, row1 - 1, 56, 23);
    Label(strip, "Workers", 286, row1);
    WorkersEdit = Field(strip, "WorkersEdit", QString::number(DefaultJobs()), 328, row1, 28);
    Label(strip, "Seed", 364, row1);
    SeedEdit = Field(strip, "SeedEdit", QString(), 390, row1, 96);
    FitButton = Button(strip, "FitButton", "Fit", 490, row1 - 1, 53, 23);
    TaskProgressBar = Put(new QProgressBar(strip), "TaskProgressBar", 20, row2 + 1, 118, 19);
    TaskProgressBar->setRange(0, kProgressSteps);
    TaskProgressBar->setValue(0);
    TaskProgressBar->setTextVisible(true);
    TaskProgressBar->setAlignment(Qt::AlignCenter);
    TaskProgressBar->setFormat(QString());
    StopButton = Button(strip, "StopButton", "Stop", 142, row2 - 1, 46, 23);
    // Wide enough for "Seed: " and the twenty digits of the largest seed.
    SeedBox = Field(strip, "SeedBox", QString(), 192, row2, 170);
    SeedBox->setReadOnly(true);
    // How the last task ended; a long message scrolls, and its tooltip holds it whole.
    TaskMessageBox = Field(strip, "TaskMessageBox", QString(), 366, row2, 177);
    TaskMessageBox->setReadOnly(true);
}

std::filesystem::path TForm1::WorkingFolder() const { return std::filesystem::path(folder_.toStdString()); }

void TForm1::SetWorkingFolder(const QString& folder) {
    folder_ = QDir(folder).absolutePath();
    WorkingFolderBox->setText(QDir::toNativeSeparators(folder_));
    WorkingFolderBox->setCursorPosition(0);
    WorkingFolderBox->setToolTip(WorkingFolderBox->text());
}

void TForm1::SetTaskRunning(bool running) {
    const std::pair<QPushButton*, bool> taskButtons[] = {
        {SimulateButton, bool(drivers_.Simulate)}, {LogRegButton, bool(drivers_.LogReg)},
        {SimCNetButton, bool(drivers_.CNet)},      {InfectEvolButton, bool(drivers_.Infect)},
        {StatCountButton, bool(drivers_.Count)},  {FitButton, bool(drivers_.Fit)},
    };
    for (auto [button, wired] : taskButtons) button->setEnabled(wired && !running);
    // Locked fields look locked, as the buttons do; the boxes that only show stay selectable.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        if (!field->isReadOnly()) field->setEnabled(!running);
    for (RadioGroup* group : findChildren<RadioGroup*>()) group->setEnabled(!running);
    WorkingFolderButton->setEnabled(!running);
    if (fitWindow_) fitWindow_->SetRunning(running);
    StopButton->setEnabled(running);
    if (running) {
        TaskProgressBar->setValue(0);
        TaskProgressBar->setFormat(QString());
        taskClock_.start();
        progressTimer_->start();
    } else {
        progressTimer_->stop();
    }
}

bool TForm1::StartTask(const QString& name, TaskRunner::Work work, TaskEnds ends, std::optional<std::uint64_t> seed) {
    if (runner_->IsRunning()) return false;
    ends_ = std::move(ends);
    taskName_ = name;
    taskSeed_ = seed;
    TaskMessageBox->setText(name + " running");
    // The seed shown is always that of the running or the last task, never of one before it.
    ShowSeed(seed);
    SetTaskRunning(true);
    runner_->Start(std::move(work));
    return true;
}

// Every task of the window starts here: its fields are read, a seed is taken only once they are
// (a refused click uses none) and only by a task that draws, and its question is asked first.
template <class Inputs>
void TForm1::Launch(const WindowTask<Inputs>& task) {
    if (!task.Work || TaskRunning()) return;
    Inputs inputs;
    std::optional<std::uint64_t> typed;
    bool draws = false;
    try {
        inputs = task.Read();
        WorkingFolderOf(inputs) = WorkingFolder();
        draws = DescribeRun(inputs).Draws;
        if (draws) typed = ReadSeedField();
    } catch (const VellamyError& error) {
        ShowError(QString::fromStdString(error.DisplayText()));
        return;
    }
    // What the task says before it writes stays in the message line while it runs; a question
    // (a batch of more than 10 GB) is asked first.
    QString facts;
    if (task.Work.Ask)
        if (const std::optional<TaskQuestion> question = task.Work.Ask(inputs)) {
            if (!question->Question.empty() && !Asks(*question)) return;
            for (const std::string& fact : question->Facts) facts += QString::fromStdString(fact) + "; ";
        }
    const std::uint64_t seed = draws ? TaskSeed(typed) : 0;
    TaskEnds ends;
    if (task.Done) ends.Done = [done = task.Done, inputs](const TaskResult& result) { done(inputs, result); };
    ends.Stopped = task.Stopped;
    const bool started = StartTask(
        task.Name,
        [run = task.Work.Run, inputs, seed](Progress& progress, TaskResult& result) {
            run(inputs, seed, progress, result);
        },
        std::move(ends), draws ? std::optional<std::uint64_t>(seed) : std::nullopt);
    if (started && !facts.isEmpty()) TaskMessageBox->setText(task.Name + " running: " + facts.chopped(2));
}

bool TForm1::Asks(const TaskQuestion& question) {
    QStringList text;
    for (const std::string& fact : question.Facts) text << QString::fromStdString(fact);
    text << QString::fromStdString(question.Question);
    return QMessageBox::question(this, "Vellamy", text.join("\n"), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::TaskFinished(TaskRunner::Outcome outcome, const QString& text, const TaskResult& result) {
    const TaskEnds ends = std::exchange(ends_, TaskEnds{});
    const QString name = std::exchange(taskName_, QString());
    const std::optional<std::uint64_t> started = std::exchange(taskSeed_, std::nullopt);
    SetTaskRunning(false);
    // A failed or stopped run's seed repeats it as well.
    ShowSeed(result.Seed ? result.Seed : started);
    const int shownBefore = resultsWindow_->ShownCount();
    switch (outcome) {
        case TaskRunner::Outcome::Done:
            TaskProgressBar->setValue(kProgressSteps);
            TaskProgressBar->setFormat(QString::fromStdString(ProgressText(1, 0)));
            TaskMessageBox->setText(QString::fromStdString(TaskDoneMessage(name.toStdString(), result, LocalePoint())));
            resultsWindow_->ShowResults(result, folder_);
            if (ends.Done) ends.Done(result);
            break;
        case TaskRunner::Outcome::Stopped:
            TaskProgressBar->setValue(0);
            TaskMessageBox->setText(QString::fromStdString(TaskStoppedMessage(name.toStdString(), result)));
            if (ends.Stopped) ends.Stopped();
            break;
        case TaskRunner::Outcome::Failed:
            TaskProgressBar->setValue(0);
            TaskMessageBox->setText(name + ": " + QString(text).replace('\n', ", "));
            break;
    }
    TaskMessageBox->setCursorPosition(0);
    if (!TaskMessageBox->text().isEmpty()) TaskMessageBox->setToolTip(TaskMessageBox->text());
    // The warnings go below this task's results, or alone when it showed none; a task with
    // neither leaves the window as it was.
    if (!result.Warnings.empty()) {
        if (resultsWindow_->ShownCount() == shownBefore)
            resultsWindow_->ShowText(name + ": " + QString::fromStdString(WarningCount(result.Warnings.size())));
        resultsWindow_->ShowWarnings(result.Warnings);
    }
    if (outcome == TaskRunner::Outcome::Failed) ShowError(text);
    emit TaskEnded();
}

void TForm1::ShowProgress() {
    const double fraction = qBound(0.0, runner_->Fraction(), 1.0);
    TaskProgressBar->setValue(static_cast<int>(fraction * kProgressSteps));
    TaskProgressBar->setFormat(QString::fromStdString(ProgressText(fraction, taskClock_.elapsed() / 1000.0)));
}

void TForm1::ShowSeed(const std::optional<std::uint64_t>& seed) {
    SeedBox->setText(seed ? "Seed: " + QString::number(*seed) : QString());
    SeedBox->setCursorPosition(0);
}

void TForm1::ShowError(const QString& text) { QMessageBox::critical(this, "Vellamy", text); }

std::optional<std::uint64_t> TForm1::ReadSeedField() const {
    if (SeedEdit->text().trimmed().isEmpty()) return std::nullopt;
    return Converted(SeedEdit, [](const std::string& text) { return ConvertSeedField(text); });
}

std::uint64_t TForm1::TaskSeed(const std::optional<std::uint64_t>& typed) { return typed ? *typed : seeds_.Next(); }

std::int32_t TForm1::ReadWorkers() const {
    const std::int32_t workers = Integer(WorkersEdit);
    CheckJobs(workers, "The number of workers");
    return workers;
}

template <class Inputs>
void TForm1::ReadStopSizes(Inputs& inputs) const {
    inputs.StarStop = Integer(StarStopEdit);
    inputs.PathStop = Integer(PathStopEdit);
    inputs.PolyStop = Integer(PolyStopEdit);
}

// The workers; the terms, the network and its attribute file are those the fit file records.
GofInputs TForm1::ReadGofInputs() const {
    GofInputs inputs;
    inputs.Jobs = ReadWorkers();
    return inputs;
}

SimulateInputs TForm1::ReadSimulateInputs() const {
    SimulateInputs inputs;
    inputs.ParamFile = FileName(SParamFileBox);
    inputs.AttFile = Text(SAttFileBox);
    inputs.Toggle = ToggleType->ItemIndex() == 1   ? vellamy::ToggleType::Double
                    : ToggleType->ItemIndex() == 2 ? vellamy::ToggleType::TieNoTie
                                                   : vellamy::ToggleType::Single;
    inputs.StartNet = Text(StartNetBox);
    inputs.ModelFile = Text(ModelFileBox);
    inputs.SaveNets = Results->ItemIndex() == 1;
    ReadStopSizes(inputs);
    inputs.Jobs = ReadWorkers();
    return inputs;
}

LogRegInputs TForm1::ReadLogRegInputs() const {
    LogRegInputs inputs;
    inputs.Count = Integer(SNetCountBox);
    inputs.AttFile = FileName(LogRegAttFileBox);
    ReadStopSizes(inputs);
    inputs.NestedStarStop = Integer(NestedStarStopEdit);
    inputs.Jobs = ReadWorkers();
    return inputs;
}

CNetInputs TForm1::ReadCNetInputs() const {
    CNetInputs inputs;
    inputs.ParamFile = FileName(CParamFileBox);
    inputs.AttFile = Text(CAttFileBox);
    inputs.ConsecutiveNets = RadioGroup1->ItemIndex() == 1;
    // Only the start file (or stem) of the chosen way is opened.
    inputs.SingleFile = inputs.ConsecutiveNets ? Text(CNetFileBox1) : FileName(CNetFileBox1);
    inputs.Stem = inputs.ConsecutiveNets ? FileName(CNetFileBox2) : Text(CNetFileBox2);
    inputs.Jobs = ReadWorkers();
    return inputs;
}

InfectInputs TForm1::ReadInfectInputs() const {
    InfectInputs inputs;
    inputs.Stem = FileName(InfectFileBox);
    inputs.ParamFile = FileName(IParamFileBox);
    inputs.Format = format->ItemIndex() == 1   ? SequenceFormat::Mega
                    : format->ItemIndex() == 2 ? SequenceFormat::Fasta
                                               : SequenceFormat::Phylip;
    inputs.Jobs = ReadWorkers();
    return inputs;
}

CountStatsInputs TForm1::ReadCountInputs() const {
    CountStatsInputs inputs;
    inputs.FileName = FileName(CountStatFileBox);
    ReadStopSizes(inputs);
    return inputs;
}

// The LogReg group's networks and stop sizes, fitted from the networks themselves, and the
// simulation's parameter file to set the means beside.
FitTaskInputs TForm1::ReadFitInputs() const {
    FitTaskInputs inputs;
    inputs.Fit.Count = Integer(SNetCountBox);
    inputs.Fit.AttFile = Text(LogRegAttFileBox);
    ReadStopSizes(inputs.Fit);
    inputs.Fit.FromNetworks = true;
    inputs.Fit.Jobs = ReadWorkers();
    inputs.ParamFile = Text(SParamFileBox);
    inputs.ParamAttFile = Text(SAttFileBox);
    inputs.DoubleToggle = ToggleType->ItemIndex() == 1;
    inputs.TermsFromModel = true;
    return inputs;
}

void TForm1::SimulateButtonClick() {
    Launch<SimulateInputs>({kSimulationTask, drivers_.Simulate,
                            [this] {
                                // A refused field leaves StatusBox empty.
                                StatusBox->clear();
                                return ReadSimulateInputs();
                            },
                            [this](const SimulateInputs&, const TaskResult& result) {
                                StatusBox->setText(ElapsedTimeMessage(result.Seconds));
                            },
                            // StatusBox belongs to the simulation (and the count): only its stop shows there.
                            [this] { StatusBox->setText("Stopped"); }});
}

void TForm1::LogRegButtonClick() {
    Launch<LogRegInputs>({kLogRegTask, drivers_.LogReg, [this] { return ReadLogRegInputs(); }});
}

void TForm1::SimCNetButtonClick() {
    Launch<CNetInputs>({kCNetTask, drivers_.CNet, [this] { return ReadCNetInputs(); }});
}

void TForm1::InfectEvolButtonClick() {
    Launch<InfectInputs>({kInfectTask, drivers_.Infect, [this] { return ReadInfectInputs(); }});
}

void TForm1::StatCountButtonClick() {
    Launch<CountStatsInputs>({kCountTask, drivers_.Count, [this] { return ReadCountInputs(); },
                              [this](const CountStatsInputs& inputs, const TaskResult& result) {
                                  // The line as the statistics file has it ("9 // /") says nothing on its own:
                                  // StatusBox names every value, as the results window does, and the results
                                  // window keeps it whole where a long one does not fit.
                                  StatusBox->setText(QString::fromStdString(result.LabelledLine));
                                  StatusBox->setCursorPosition(0);
                                  StatusBox->setToolTip(StatusBox->text());
                                  resultsWindow_->ShowText("Count stats in " + QString::fromStdString(inputs.FileName) +
                                                           ":\n" + QString::fromStdString(result.LabelledLine));
                              }});
}

void TForm1::FitButtonClick() { LaunchFit(std::nullopt); }

// The Fit button fits the simulation parameter file's terms; the Fit window's "Fit these terms"
// the terms typed there.
void TForm1::LaunchFit(const std::optional<std::string>& terms) {
    // Before the Fit window exists there is no choice yet: the pseudo-likelihood.
    const bool maximumLikelihood = fitWindow_ && fitWindow_->MaximumLikelihoodChosen();
    Launch<FitTaskInputs>({maximumLikelihood ? kMaximumLikelihoodFitTask : kFitTask, drivers_.Fit,
                           [this, terms, maximumLikelihood] {
                               FitTaskInputs inputs = ReadFitInputs();
                               inputs.MaximumLikelihood = maximumLikelihood;
                               if (terms) {
                                   inputs.TermsFromModel = false;
                                   inputs.Fit.Terms = *terms;
                               }
                               return inputs;
                           },
                           [this](const FitTaskInputs& inputs, const TaskResult& result) {
                               if (!fitWindow_) {
                                   fitWindow_ = new FitWindow(this);
                                   connect(fitWindow_, &FitWindow::RefitRequested, this,
                                           [this](const QString& typed) { LaunchFit(typed.toStdString()); });
                                   connect(fitWindow_, &FitWindow::GofRequested, this, &TForm1::LaunchGof);
                               }
                               fitWindow_->Show(result, inputs.MaximumLikelihood);
                           }});
}

void TForm1::LaunchGof(int network) {
    Launch<GofInputs>({kGofTask, drivers_.Gof,
                       [this, network] {
                           GofInputs inputs = ReadGofInputs();
                           inputs.Network = network;
                           return inputs;
                       },
                       [this](const GofInputs&, const TaskResult& result) {
                           if (!result.Gof) return;  // stopped before its table
                           const std::vector<std::string> files = result.FileNames(FileKind::GoodnessOfFit);
                           const QString file = files.empty() ? QString() : QString::fromStdString(files.front());
                           if (fitWindow_) fitWindow_->ShowGoodnessOfFit(*result.Gof, file);
                           resultsWindow_->ShowGoodnessOfFit(*result.Gof, file, folder_);
                       }});
}

void TForm1::StopButtonClick() { runner_->RequestStop(); }

void TForm1::WorkingFolderButtonClick() {
    const QString folder = QFileDialog::getExistingDirectory(this, "Choose the working folder", folder_);
    if (!folder.isEmpty()) SetWorkingFolder(folder);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (runner_->IsRunning()) {
        const auto answer = QMessageBox::question(this, "Vellamy", "A task is running. Stop it and quit?",
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    // The runner waits for the task when the window goes; ask it to stop at its next step.
    runner_->RequestStop();
    resultsWindow_->close();
    event->accept();
}

}  // namespace vellamy

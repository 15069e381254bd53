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
#include "ResultsData.h"
#include "ResultsWindow.h"
#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/WorkingFolder.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"
#include "progress/ProgressText.h"
#include "results/StatsSeries.h"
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
    // Rectangles and places in client coordinates, as the layout of the groups gives them.
    QFrame* sim = Group("SimulationGroup", this, 12, 9, 273, 216);
    SimulateButton = Button(sim, "SimulateButton", "Simulate", 67, 19, 163, 53);
    Label(sim, "from parameter file", 20, 84);
    SParamFileBox = Field(sim, "SParamFileBox", "SParams.evn", 128, 84, 149);
    Label(sim, "and attribute file", 20, 111);
    SAttFileBox = Field(sim, "SAttFileBox", "iduy2-attnull.txt", 128, 111, 149);
    ToggleType = Put(new RadioGroup("ToggleType", {"Single Toggle", "Double Toggle"}, 0, sim), "ToggleType", 20, 141,
                     125, 76);
    Results = Put(new RadioGroup("Save", {"stats only", "nets and stats"}, 1, sim), "Results", 152, 141, 125, 76);

    auto* statusLabel = Label(this, "Status", 366, 6);
    statusLabel->setObjectName("StatusLabel");
    StatusBox = Field(this, "StatusBox", QString(), 366, 27, 129);
    StatusBox->setReadOnly(true);

    Put(new ArrowMark(this), "SimulationArrow", 290, 186, 24, 21);
    Put(new ArrowMark(this), "LogRegArrow", 290, 262, 24, 21);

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

    // Below the stop sizes rather than under the window's lower edge, so that it is visible.
    QFrame* count = Group("CountGroup", this, 318, 321, 233, 42);
    StatCountButton = Button(count, "StatCountButton", "Count stats in", 326, 329, 95, 26);
    CountStatFileBox = Field(count, "CountStatFileBox", "SCountNet.evn", 427, 331, 116);

    QFrame* logReg = Group("LogRegGroup", this, 12, 240, 273, 129);
    LogRegButton = Button(logReg, "LogRegButton", "Prepare LogReg files", 67, 250, 163, 30);
    Label(logReg, "from", 20, 295);
    SNetCountBox = Field(logReg, "SNetCountBox", "200", 52, 295, 50);
    Label(logReg, "SNet files", 108, 295);
    Label(logReg, "and attributes from", 20, 333);
    LogRegAttFileBox = Field(logReg, "LogRegAttFileBox", "iduy2-attnull.txt", 128, 333, 149);

    QFrame* cnet = Group("CNetGroup", this, 13, 384, 196, 177);
    SimCNetButton = Button(cnet, "SimCNetButton", "Simulate", 21, 392, 62, 25);
    Label(cnet, "CNets from param file", 87, 394);
    CParamFileBox = Field(cnet, "CParamFileBox", "CParams.evn", 21, 424, 90);
    Label(cnet, "and att file", 115, 424);
    CAttFileBox = Field(cnet, "CAttFileBox", QString(), 21, 451, 90);
    Label(cnet, "and starting with", 115, 451);
    RadioGroup1 = Put(new RadioGroup(QString(), {"a single net", "consec nets"}, 1, cnet), "RadioGroup1", 21, 480, 100,
                      72);
    CNetFileBox1 = Field(cnet, "CNetFileBox1", "SNet.txt", 125, 489, 76);
    CNetFileBox2 = Field(cnet, "CNetFileBox2", "SNet", 125, 521, 44);
    Label(cnet, "#.txt", 172, 521);

    QFrame* infect = Group("InfectionGroup", this, 221, 384, 196, 145);
    InfectEvolButton = Button(infect, "InfectEvolButton", "Infect/Evolve", 229, 392, 80, 25);
    InfectFileBox = Field(infect, "InfectFileBox", "CNet", 313, 394, 64);
    Label(infect, "#.txt", 380, 394);
    Label(infect, "from param file", 229, 426);
    IParamFileBox = Field(infect, "IParamFileBox", "IParams.evn", 313, 426, 96);
    format = Put(new RadioGroup("formatted for", {"PHYLIP", "MEGA"}, 0, infect), "format", 229, 455, 180, 66);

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

bool TForm1::StartTask(std::function<TaskResult(Progress&)> work,
                       std::function<void(const TaskResult&)> onSuccess) {
    return StartTask(QString(), std::move(work), std::move(onSuccess));
}

bool TForm1::StartTask(const QString& name, std::function<TaskResult(Progress&)> work,
                       std::function<void(const TaskResult&)> onSuccess) {
    if (runner_->IsRunning()) return false;
    onSuccess_ = std::move(onSuccess);
    taskName_ = name;
    if (!name.isEmpty()) TaskMessageBox->setText(name + " running");
    // The seed shown is always that of the last task, never of one before it.
    ShowSeed(std::nullopt);
    SetTaskRunning(true);
    runner_->Start(std::move(work));
    return true;
}

void TForm1::TaskFinished(TaskRunner::Outcome outcome, const QString& text, const TaskResult& result) {
    auto onSuccess = std::move(onSuccess_);
    onSuccess_ = nullptr;
    const QString name = std::exchange(taskName_, QString());
    SetTaskRunning(false);
    switch (outcome) {
        case TaskRunner::Outcome::Done:
            TaskProgressBar->setValue(kProgressSteps);
            TaskProgressBar->setFormat(QString::fromStdString(ProgressText(1, 0)));
            ShowSeed(result.Seed);
            if (!name.isEmpty())
                TaskMessageBox->setText(
                    QString::fromStdString(TaskDoneMessage(name.toStdString(), result.Seconds, result.Files, LocalePoint())));
            if (onSuccess) onSuccess(result);
            break;
        case TaskRunner::Outcome::Stopped:
            TaskProgressBar->setValue(0);
            // StatusBox belongs to the simulation (and the count): another task's stop leaves it.
            if (name.isEmpty() || name == kSimulationTask) StatusBox->setText("Stopped");
            if (!name.isEmpty()) TaskMessageBox->setText(name + " stopped");
            break;
        case TaskRunner::Outcome::Failed:
            TaskProgressBar->setValue(0);
            if (!name.isEmpty()) TaskMessageBox->setText(name + ": " + QString(text).replace('\n', ", "));
            ShowError(text);
            break;
    }
    TaskMessageBox->setCursorPosition(0);
    if (!TaskMessageBox->text().isEmpty()) TaskMessageBox->setToolTip(TaskMessageBox->text());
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

bool TForm1::ReadFields(const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const VellamyError& error) {
        ShowError(QString::fromStdString(error.DisplayText()));
        return false;
    }
}

SimulateFields TForm1::ReadSimulateFields() const {
    SimulateFields fields;
    fields.Folder = WorkingFolder();
    fields.ParamFile = FileName(SParamFileBox);
    fields.AttFile = Text(SAttFileBox);
    fields.DoubleToggle = ToggleType->ItemIndex() == 1;
    fields.SaveNets = Results->ItemIndex() == 1;
    fields.StarStop = Integer(StarStopEdit);
    fields.PathStop = Integer(PathStopEdit);
    fields.PolyStop = Integer(PolyStopEdit);
    fields.Jobs = ReadWorkers();
    return fields;
}

std::optional<std::uint64_t> TForm1::ReadSeedField() const {
    if (SeedEdit->text().trimmed().isEmpty()) return std::nullopt;
    return Converted(SeedEdit, [](const std::string& text) { return ConvertSeedField(text); });
}

std::uint64_t TForm1::TaskSeed(const std::optional<std::uint64_t>& typed) { return typed ? *typed : seeds_.Next(); }

void TForm1::ShowResults(const ResultsData& data) {
    if (data.Shown != ResultsData::Kind::None) resultsWindow_->ShowResults(data, folder_);
}

std::int32_t TForm1::ReadWorkers() const {
    const std::int32_t workers = Integer(WorkersEdit);
    CheckJobs(workers, "The number of workers");
    return workers;
}

LogRegFields TForm1::ReadLogRegFields() const {
    LogRegFields fields;
    fields.Folder = WorkingFolder();
    fields.NetCount = Integer(SNetCountBox);
    fields.AttFile = FileName(LogRegAttFileBox);
    fields.StarStop = Integer(StarStopEdit);
    fields.PathStop = Integer(PathStopEdit);
    fields.PolyStop = Integer(PolyStopEdit);
    fields.NestedStarStop = Integer(NestedStarStopEdit);
    fields.Jobs = ReadWorkers();
    return fields;
}

CNetFields TForm1::ReadCNetFields() const {
    CNetFields fields;
    fields.Folder = WorkingFolder();
    fields.ParamFile = FileName(CParamFileBox);
    fields.AttFile = Text(CAttFileBox);
    fields.ConsecNets = RadioGroup1->ItemIndex() == 1;
    // Only the start file (or stem) of the chosen way is opened.
    fields.SingleFile = fields.ConsecNets ? Text(CNetFileBox1) : FileName(CNetFileBox1);
    fields.Stem = fields.ConsecNets ? FileName(CNetFileBox2) : Text(CNetFileBox2);
    fields.Jobs = ReadWorkers();
    return fields;
}

InfectFields TForm1::ReadInfectFields() const {
    InfectFields fields;
    fields.Folder = WorkingFolder();
    fields.Stem = FileName(InfectFileBox);
    fields.ParamFile = FileName(IParamFileBox);
    fields.Mega = format->ItemIndex() == 1;
    fields.Jobs = ReadWorkers();
    return fields;
}

CountFields TForm1::ReadCountFields() const {
    CountFields fields;
    fields.Folder = WorkingFolder();
    fields.File = FileName(CountStatFileBox);
    fields.StarStop = Integer(StarStopEdit);
    fields.PathStop = Integer(PathStopEdit);
    fields.PolyStop = Integer(PolyStopEdit);
    return fields;
}

// A seed is taken only once the fields are read, so that a refused click uses none.
void TForm1::SimulateButtonClick() {
    if (!drivers_.Simulate || TaskRunning()) return;
    // A refused field leaves StatusBox empty.
    StatusBox->clear();
    SimulateFields fields;
    std::optional<std::uint64_t> typed;
    if (!ReadFields([&] {
            fields = ReadSimulateFields();
            typed = ReadSeedField();
        }))
        return;
    auto results = std::make_shared<ResultsData>();
    StartTask(
        kSimulationTask,
        [driver = drivers_.Simulate, fields, seed = TaskSeed(typed), results](Progress& progress) {
            const std::uint64_t appendedFrom = AppendOffset(ResolveIn(fields.Folder, "SStats.evn"));
            TaskResult result = driver(fields, seed, progress);
            *results = SimulationResults(fields.Folder, appendedFrom, result);
            return result;
        },
        [this, results](const TaskResult& result) {
            StatusBox->setText(ElapsedTimeMessage(result.Seconds));
            ShowResults(*results);
        });
}

void TForm1::LogRegButtonClick() {
    if (!drivers_.LogReg || TaskRunning()) return;
    LogRegFields fields;
    if (!ReadFields([&] { fields = ReadLogRegFields(); })) return;
    StartTask(kLogRegTask, [driver = drivers_.LogReg, fields](Progress& progress) { return driver(fields, progress); });
}

void TForm1::SimCNetButtonClick() {
    if (!drivers_.CNet || TaskRunning()) return;
    CNetFields fields;
    std::optional<std::uint64_t> typed;
    if (!ReadFields([&] {
            fields = ReadCNetFields();
            typed = ReadSeedField();
        }))
        return;
    auto results = std::make_shared<ResultsData>();
    StartTask(
        kCNetTask,
        [driver = drivers_.CNet, fields, seed = TaskSeed(typed), results](Progress& progress) {
            TaskResult result = driver(fields, seed, progress);
            *results = CNetResults(fields.Folder, result);
            return result;
        },
        [this, results](const TaskResult&) { ShowResults(*results); });
}

void TForm1::InfectEvolButtonClick() {
    if (!drivers_.Infect || TaskRunning()) return;
    InfectFields fields;
    std::optional<std::uint64_t> typed;
    if (!ReadFields([&] {
            fields = ReadInfectFields();
            typed = ReadSeedField();
        }))
        return;
    auto results = std::make_shared<ResultsData>();
    StartTask(
        kInfectTask,
        [driver = drivers_.Infect, fields, seed = TaskSeed(typed), results](Progress& progress) {
            TaskResult result = driver(fields, seed, progress);
            *results = InfectionResults(fields.Folder, result);
            return result;
        },
        [this, results](const TaskResult&) { ShowResults(*results); });
}

void TForm1::StatCountButtonClick() {
    if (!drivers_.Count || TaskRunning()) return;
    CountFields fields;
    if (!ReadFields([&] { fields = ReadCountFields(); })) return;
    StartTask(kCountTask, [driver = drivers_.Count, fields](Progress& progress) { return driver(fields, progress); },
              [this, file = QString::fromStdString(fields.File)](const TaskResult& result) {
                  StatusBox->setText(QString::fromStdString(result.Line));
                  // StatusBox holds the line as the file has it; with large stop sizes only its tail
                  // shows there, so the results window gives it whole, every value named.
                  resultsWindow_->ShowText("Count stats in " + file + ":\n" +
                                           QString::fromStdString(result.LabelledLine));
              });
}

FitFields TForm1::ReadFitFields() const {
    FitFields fields;
    fields.Folder = WorkingFolder();
    fields.NetCount = Integer(SNetCountBox);
    fields.AttFile = Text(LogRegAttFileBox);
    fields.StarStop = Integer(StarStopEdit);
    fields.PathStop = Integer(PathStopEdit);
    fields.PolyStop = Integer(PolyStopEdit);
    fields.ParamFile = Text(SParamFileBox);
    fields.ParamAttFile = Text(SAttFileBox);
    fields.DoubleToggle = ToggleType->ItemIndex() == 1;
    fields.Jobs = ReadWorkers();
    return fields;
}

// The report is filled on the worker and read here only once the worker has ended.
void TForm1::FitButtonClick() {
    if (!drivers_.Fit || TaskRunning()) return;
    FitFields fields;
    if (!ReadFields([&] { fields = ReadFitFields(); })) return;
    auto report = std::make_shared<FitReport>();
    StartTask(
        [driver = drivers_.Fit, fields, report](Progress& progress) {
            *report = driver(fields, progress);
            return report->Result;
        },
        [this, report](const TaskResult&) {
            if (!fitWindow_) fitWindow_ = new FitWindow(this);
            fitWindow_->Show(*report);
        });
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

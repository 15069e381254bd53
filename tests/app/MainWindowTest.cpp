/*
 * Checks TForm1, the main window: the names, kinds, captions and defaults of its controls, its
 * fixed geometry and colours, labels, tooltips and tab order. Recorder supplies drivers that
 * capture each task's inputs and seed, so the tests can see what a click hands over and how the
 * window behaves while a task runs, stops or fails. Seeds come from a SeedSource given to the
 * form; refused clicks, questions answered No and tasks that draw nothing use none. Tests that
 * pass no drivers exercise the core tasks in temporary working folders, checking their messages,
 * files and the run log.
 */
#include "MainWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "RadioGroup.h"
#include "ResultsWindow.h"
#include "WaitHelpers.h"
#include "io/Errors.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// The five task buttons that Recorder::Drivers backs; FitButton is absent because drivers.Fit is
// never filled.
const char* const kTaskButtons[] = {"SimulateButton", "LogRegButton", "SimCNetButton", "InfectEvolButton",
                                    "StatCountButton"};

// Same lookup as a fatal-free search: a miss adds a failure naming the widget and returns null.
template <class W = QWidget>
W* Find(const QWidget& form, const char* name) {
    auto* widget = form.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Rectangle of a widget in the window's client coordinates.
QRect InForm(const QWidget& form, const QWidget* widget) {
    // mapTo gives the widget's top-left in the form's coordinates through every parent group, so
    // rects compare directly with the layout's numbers.
    return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
}

// ---- The task controls --------------------------------------------------------------------

enum class Kind { Button, Field, Radio };
// One expected control: object name, kind, caption (button text or group title), radio choices,
// default field text, and default radio item (-1 where unused).
struct ControlCase {
    const char* name;
    Kind kind;
    QString caption;  // button text or radio group caption
    QStringList choices;
    QString text;  // default text of a field
    int item;      // default item of a radio group
};

// Radio rows give their default checked item; RadioGroup1's caption is empty, and only StatusBox
// among the fields is read-only.
const ControlCase kControls[] = {
    {"SimulateButton", Kind::Button, "Simulate", {}, {}, -1},
    {"SParamFileBox", Kind::Field, {}, {}, "SParams.evn", -1},
    {"SAttFileBox", Kind::Field, {}, {}, "iduy2-attnull.txt", -1},
    {"StartNetBox", Kind::Field, {}, {}, "", -1},
    {"ModelFileBox", Kind::Field, {}, {}, "", -1},
    {"ToggleType", Kind::Radio, "ToggleType", {"Single Toggle", "Double Toggle", "Tie/No-Tie Toggle"}, {}, 0},
    {"Results", Kind::Radio, "Save", {"stats only", "nets and stats"}, {}, 1},
    {"StarStopEdit", Kind::Field, {}, {}, "0", -1},
    {"PathStopEdit", Kind::Field, {}, {}, "0", -1},
    {"PolyStopEdit", Kind::Field, {}, {}, "0", -1},
    {"NestedStarStopEdit", Kind::Field, {}, {}, "0", -1},
    {"StatusBox", Kind::Field, {}, {}, "", -1},
    {"LogRegButton", Kind::Button, "Prepare LogReg files", {}, {}, -1},
    {"SNetCountBox", Kind::Field, {}, {}, "200", -1},
    {"LogRegAttFileBox", Kind::Field, {}, {}, "iduy2-attnull.txt", -1},
    {"SimCNetButton", Kind::Button, "Simulate", {}, {}, -1},
    {"CParamFileBox", Kind::Field, {}, {}, "CParams.evn", -1},
    {"CAttFileBox", Kind::Field, {}, {}, "", -1},
    {"RadioGroup1", Kind::Radio, "", {"a single net", "consec nets"}, {}, 1},
    {"CNetFileBox1", Kind::Field, {}, {}, "SNet.txt", -1},
    {"CNetFileBox2", Kind::Field, {}, {}, "SNet", -1},
    {"InfectEvolButton", Kind::Button, "Infect/Evolve", {}, {}, -1},
    {"InfectFileBox", Kind::Field, {}, {}, "CNet", -1},
    {"IParamFileBox", Kind::Field, {}, {}, "IParams.evn", -1},
    {"format", Kind::Radio, "formatted for", {"PHYLIP", "MEGA", "FASTA"}, {}, 0},
    {"StatCountButton", Kind::Button, "Count stats in", {}, {}, -1},
    {"CountStatFileBox", Kind::Field, {}, {}, "SCountNet.evn", -1},
};

// qobject_cast confirms each widget's class before its kind-specific checks.
TEST(MainWindow, EveryControlHasItsNameKindCaptionAndDefault) {
    TForm1 form;
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = form.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        switch (c.kind) {
            case Kind::Button: {
                auto* button = qobject_cast<QPushButton*>(widget);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->text(), c.caption);
                break;
            }
            case Kind::Field: {
                auto* field = qobject_cast<QLineEdit*>(widget);
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->text(), c.text);
                // StatusBox only shows results.
                EXPECT_EQ(field->isReadOnly(), std::string(c.name) == "StatusBox");
                break;
            }
            case Kind::Radio: {
                auto* group = qobject_cast<RadioGroup*>(widget);
                ASSERT_NE(group, nullptr);
                EXPECT_EQ(group->title(), c.caption);
                QStringList choices;
                for (int i = 0; i < group->Count(); ++i) choices << group->Item(i)->text();
                EXPECT_EQ(choices, c.choices);
                EXPECT_EQ(group->ItemIndex(), c.item);
                // Checks the item is checked as well, not only that ItemIndex reports it.
                EXPECT_TRUE(group->Item(c.item)->isChecked());
                break;
            }
        }
    }
}

TEST(MainWindow, CaptionSizeAndColours) {
    TForm1 form;
    EXPECT_EQ(form.windowTitle(), "Vellamy");
    // Width is exact; height may exceed 598 by the task strip, up to 700.
    EXPECT_EQ(form.width(), 587);
    // 598 high, plus the strip below the groups.
    EXPECT_GE(form.height(), 598);
    EXPECT_LE(form.height(), 700);
    // A fixed layout: enlarging would leave empty space, shrinking would cut controls off.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.minimumSize(), form.size());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(128, 0, 0));
    EXPECT_EQ(form.font().pixelSize(), 11);
}

// A group's name and its expected rect (x, y, width, height) in the form's coordinates.
struct GroupCase {
    const char* name;
    QRect rect;
};
// Used again by later tests to check that added widgets do not overlap these groups.
const GroupCase kGroups[] = {
    {"SimulationGroup", {12, 9, 273, 216}}, {"LogRegGroup", {12, 240, 273, 129}},
    {"StopSizeGroup", {318, 168, 233, 138}}, {"CNetGroup", {13, 384, 196, 177}},
    {"InfectionGroup", {221, 384, 196, 145}},
};

TEST(MainWindow, GroupsAreWhiteBorderedRectanglesWhereTheLayoutPutsThem) {
    TForm1 form;
    for (const auto& g : kGroups) {
        SCOPED_TRACE(g.name);
        auto* group = Find<QFrame>(form, g.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(InForm(form, group), g.rect);
        EXPECT_EQ(group->frameShape(), QFrame::Box);
        EXPECT_EQ(group->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(group->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_TRUE(group->autoFillBackground());
    }
    // StatusBox's exact rect, reused by the clearance checks below.
    EXPECT_EQ(InForm(form, Find(form, "StatusBox")), QRect(366, 27, 129, 21));
    const QRect simulate = InForm(form, Find(form, "SimulateButton"));
    EXPECT_EQ(simulate.size(), QSize(163, 30));
    // QRect::center of (12, 9, 273, 216) has x = (12 + 284) / 2 = 148, so the button is centred in
    // SimulationGroup.
    EXPECT_EQ(simulate.center().x(), QRect(12, 9, 273, 216).center().x());
}

// Each control and label of a group lies inside it, clear of its border, and no two overlap;
// this is also where a label too wide for its font shows.
TEST(MainWindow, ControlsAndLabelsFitTheirGroupsWithoutOverlap) {
    // Covers CountGroup and the task strip as well as the five layout groups.
    TForm1 form;
    // Where a control draws; a label draws its whole text, whatever width it was given.
    auto used = [](const QWidget* widget) {
        QRect rect = widget->geometry();
        if (auto* label = qobject_cast<const QLabel*>(widget)) rect.setWidth(qMax(rect.width(), label->sizeHint().width()));
        return rect;
    };
    for (const char* name : {"SimulationGroup", "LogRegGroup", "StopSizeGroup", "CNetGroup", "InfectionGroup",
                             "CountGroup", "TaskStrip"}) {
        SCOPED_TRACE(name);
        auto* group = Find<QFrame>(form, name);
        ASSERT_NE(group, nullptr);
        // One pixel in from each edge, so nothing may sit on the border.
        const QRect inside = group->rect().adjusted(1, 1, -1, -1);
        // Direct children only: a RadioGroup counts as one rect, and its items are not compared
        // with each other.
        const QList<QWidget*> children = group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        EXPECT_FALSE(children.isEmpty());
        // Each pair is compared once (j > i).
        for (qsizetype i = 0; i < children.size(); ++i) {
            const std::string what = children[i]->objectName().toStdString() + " " +
                                     children[i]->metaObject()->className();
            EXPECT_TRUE(inside.contains(used(children[i]))) << what;
            for (qsizetype j = i + 1; j < children.size(); ++j)
                EXPECT_FALSE(used(children[i]).intersects(used(children[j])))
                    << what << " / " << children[j]->objectName().toStdString();
        }
    }
}

// Every QLabel in the form must fill a white background; the collected texts are checked below.
TEST(MainWindow, LabelsReadAsTheLayoutGivesThemOnWhite) {
    TForm1 form;
    QStringList texts;
    for (QLabel* label : form.findChildren<QLabel*>()) {
        texts << label->text();
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_TRUE(label->autoFillBackground());
    }
    for (const char* text :
         {"from parameter file", "and attribute file", "Start network", "from", "SNet files", "and attributes from",
          "Save star stats up to size", "Save path stats up to size", "Save poly stats up to size",
          "Save nested star stats up to size", "CNets from param file", "and att file", "and starting with",
          "from param file", "Status"})
        EXPECT_TRUE(texts.contains(text)) << text;
    // "#.txt" appears twice in the layout.
    EXPECT_EQ(texts.count("#.txt"), 2);
    // "Status" sits above StatusBox.
    const QRect status = InForm(form, Find(form, "StatusLabel"));
    // The label's last row is at or above StatusBox's top row 27, and it shares StatusBox's left
    // edge at 366.
    EXPECT_LE(status.bottom(), 27);
    EXPECT_EQ(status.left(), 366);
}

// Each arrow lies strictly between its task group and StopSizeGroup horizontally, and inside both
// vertically: for the simulation that is x 285..317 and y 168..224; for LogReg, y 240..305.
TEST(MainWindow, ArrowsPointFromBothTasksToTheStopSizes) {
    TForm1 form;
    const QRect stops(318, 168, 233, 138);
    for (auto [name, task] : {std::pair{"SimulationArrow", QRect(12, 9, 273, 216)},
                              std::pair{"LogRegArrow", QRect(12, 240, 273, 129)}}) {
        SCOPED_TRACE(name);
        const QRect arrow = InForm(form, Find(form, name));
        EXPECT_GT(arrow.left(), task.right());
        EXPECT_LT(arrow.right(), stops.left());
        EXPECT_GE(arrow.top(), qMax(task.top(), stops.top()));
        EXPECT_LE(arrow.bottom(), qMin(task.bottom(), stops.bottom()));
        EXPECT_GE(arrow.height(), 21);
    }
}

// CountGroup and the strip must lie inside the window and clear of the five groups and StatusBox.
TEST(MainWindow, CountGroupAndStripLieInsideTheWindowClearOfTheGroups) {
    TForm1 form;
    const QRect count = InForm(form, Find(form, "CountGroup"));
    const QRect strip = InForm(form, Find(form, "TaskStrip"));
    EXPECT_EQ(count.size(), QSize(233, 42));
    for (const QRect& added : {count, strip}) {
        EXPECT_TRUE(form.rect().contains(added));
        for (const auto& g : kGroups) EXPECT_FALSE(added.intersects(g.rect)) << g.name;
        EXPECT_FALSE(added.intersects(QRect(366, 27, 129, 21)));
    }
    // The strip lies below every group; CNetGroup's bottom is 384 + 177 - 1 = 560, so the strip's
    // top is at least 561.
    for (const auto& g : kGroups) EXPECT_GT(strip.top(), g.rect.bottom()) << g.name;
    for (const char* name :
         {"TaskProgressBar", "StopButton", "WorkingFolderBox", "WorkingFolderButton", "SeedBox", "WorkersEdit"})
        EXPECT_TRUE(strip.contains(InForm(form, Find(form, name)))) << name;
}

// The path is kept as std::filesystem::path, while the box shows it with native separators.
TEST(MainWindow, WorkingFolderStartsAtTheCurrentFolderAndIsShownReadOnly) {
    TForm1 form;
    auto* box = Find<QLineEdit>(form, "WorkingFolderBox");
    EXPECT_EQ(form.WorkingFolder(), std::filesystem::path(QDir::currentPath().toStdString()));
    EXPECT_EQ(box->text(), QDir::toNativeSeparators(QDir::currentPath()));
    EXPECT_TRUE(box->isReadOnly());
    form.SetWorkingFolder(QDir::tempPath());
    EXPECT_EQ(form.WorkingFolder(), std::filesystem::path(QDir::tempPath().toStdString()));
    EXPECT_EQ(box->text(), QDir::toNativeSeparators(QDir::tempPath()));
}

// ---- Buttons, inputs and the running state -------------------------------------------------

// Fake drivers that record the inputs and the seed they were handed; a drawing task's result
// gives that seed back.
struct Recorder {
    // Each optional is filled by its task's driver, so an empty one means that task never started.
    std::optional<SimulateInputs> simulate;
    std::optional<LogRegInputs> logReg;
    std::optional<CNetInputs> cnet;
    std::optional<InfectInputs> infect;
    std::optional<CountStatsInputs> count;
    // Seeds in the order drawing tasks received them; tasks that draw nothing add none.
    std::vector<std::uint64_t> seeds;
    double seconds = 12.345;
    // Runs inside every driver after the inputs are recorded; tests replace it to block, throw or
    // fail when it is called.
    std::function<void(Progress&)> body = [](Progress&) {};

    // Records the inputs, and the seed of a task that draws.
    template <class Inputs>
    Driver<Inputs> Recording(std::optional<Inputs>& seen) {
        // The first member is value-initialised and the lambda fills the second. It captures this
        // and `seen` by reference, so the Recorder must outlive the form's tasks.
        return {{}, [this, &seen](const Inputs& inputs, std::uint64_t seed, Progress& p, TaskResult& result) {
                    seen = inputs;
                    // DescribeRun(inputs).Draws decides whether the task gets a seed; only then is
                    // it recorded and returned in the result.
                    if (DescribeRun(inputs).Draws) {
                        seeds.push_back(seed);
                        result.Seed = seed;
                    }
                    body(p);
                    result.Seconds = seconds;
                    // Line and LabelledLine differ so a test can tell which one reaches StatusBox.
                    result.Line = "12 34 56";
                    result.LabelledLine = "ties 12 | star2 34 56";
                }};
    }
    // Fills the five task drivers and leaves drivers.Fit empty.
    TaskDrivers Drivers() {
        TaskDrivers drivers;
        drivers.Simulate = Recording(simulate);
        drivers.LogReg = Recording(logReg);
        drivers.CNet = Recording(cnet);
        drivers.Infect = Recording(infect);
        drivers.Count = Recording(count);
        return drivers;
    }
};

void Type(const TForm1& form, const char* name, const QString& text) { Find<QLineEdit>(form, name)->setText(text); }
QString Text(const TForm1& form, const char* name) { return Find<QLineEdit>(form, name)->text(); }
// SetItemIndex selects an item without a click.
void Choose(const TForm1& form, const char* name, int item) { Find<RadioGroup>(form, name)->SetItemIndex(item); }

// Clicks and waits for the task to end.
void ClickAndWait(TForm1& form, const char* button) {
    // Spy made before the click so a task that ends during it is still counted.
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    QTest::mouseClick(Find<QPushButton>(form, button), Qt::LeftButton);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(testing::kTimeoutMs)) << button;
}

// A TaskDrivers{} form has no driver at all, so every task button is disabled.
TEST(MainWindow, ATaskButtonWithoutADriverIsDisabled) {
    TForm1 none{TaskDrivers{}};
    for (const char* name : kTaskButtons) EXPECT_FALSE(Find(none, name)->isEnabled()) << name;
    Recorder recorder;
    TForm1 all(recorder.Drivers());
    for (const char* name : kTaskButtons) EXPECT_TRUE(Find(all, name)->isEnabled()) << name;
    // Stop is enabled only while a task runs; the folder button is not tied to any driver.
    EXPECT_FALSE(Find(all, "StopButton")->isEnabled());
    EXPECT_TRUE(Find(all, "WorkingFolderButton")->isEnabled());
}

// Every field is changed from its default before the clicks, so each value the recorder sees comes
// from the form at the click.
TEST(MainWindow, EachButtonHandsItsTaskTheFieldsAtTheClick) {
    Recorder recorder;
    TForm1 form(recorder.Drivers());
    form.SetWorkingFolder(QDir::tempPath());
    const auto folder = std::filesystem::path(QDir::tempPath().toStdString());
    Type(form, "SParamFileBox", "my params.evn ");  // file names are taken as typed
    Type(form, "SAttFileBox", "att.txt");
    Type(form, "StartNetBox", "SNet9.txt");
    Type(form, "ModelFileBox", "school.model");
    Choose(form, "ToggleType", 1);
    Choose(form, "Results", 0);
    Type(form, "StarStopEdit", "  4");  // blanks before a number are fine
    // A leading plus sign parses, giving 5.
    Type(form, "PathStopEdit", "+5");
    // -1 is passed through; stop sizes get no range check at the click.
    Type(form, "PolyStopEdit", "-1");
    Type(form, "NestedStarStopEdit", "2");
    Type(form, "SNetCountBox", "7");
    Type(form, "LogRegAttFileBox", "latt.txt");
    Type(form, "CAttFileBox", "catt.txt");
    // Item 0 of RadioGroup1 is "a single net", which gives ConsecutiveNets false and uses
    // CNetFileBox1.
    Choose(form, "RadioGroup1", 0);
    Type(form, "CNetFileBox1", "start.txt");
    Type(form, "CNetFileBox2", "Stem");
    Type(form, "InfectFileBox", "Evolved");
    // Item 1 of "format" is MEGA.
    Choose(form, "format", 1);
    Type(form, "CountStatFileBox", "net.evn");
    Type(form, "WorkersEdit", "3");

    ClickAndWait(form, "SimulateButton");
    ASSERT_TRUE(recorder.simulate);
    EXPECT_EQ(recorder.simulate->Folder, folder);
    EXPECT_EQ(recorder.simulate->ParamFile, "my params.evn ");
    EXPECT_EQ(recorder.simulate->AttFile, "att.txt");
    // ToggleType item 1 is "Double Toggle".
    EXPECT_EQ(recorder.simulate->Toggle, ToggleType::Double);
    EXPECT_EQ(recorder.simulate->StartNet, "SNet9.txt");
    EXPECT_EQ(recorder.simulate->ModelFile, "school.model");
    // Results item 0 is "stats only", so no networks are saved.
    EXPECT_FALSE(recorder.simulate->SaveNets);
    EXPECT_EQ(recorder.simulate->StarStop, 4);
    EXPECT_EQ(recorder.simulate->PathStop, 5);
    EXPECT_EQ(recorder.simulate->PolyStop, -1);
    EXPECT_EQ(recorder.simulate->Jobs, 3);

    ClickAndWait(form, "LogRegButton");
    ASSERT_TRUE(recorder.logReg);
    EXPECT_EQ(recorder.logReg->Folder, folder);
    EXPECT_EQ(recorder.logReg->Count, 7);
    EXPECT_EQ(recorder.logReg->AttFile, "latt.txt");
    // LogReg takes the same stop-size fields as the simulation.
    EXPECT_EQ(recorder.logReg->StarStop, 4);
    EXPECT_EQ(recorder.logReg->PathStop, 5);
    EXPECT_EQ(recorder.logReg->PolyStop, -1);
    EXPECT_EQ(recorder.logReg->NestedStarStop, 2);
    EXPECT_EQ(recorder.logReg->Jobs, 3);

    ClickAndWait(form, "SimCNetButton");
    ASSERT_TRUE(recorder.cnet);
    EXPECT_EQ(recorder.cnet->Folder, folder);
    EXPECT_EQ(recorder.cnet->ParamFile, "CParams.evn");
    EXPECT_EQ(recorder.cnet->AttFile, "catt.txt");
    EXPECT_FALSE(recorder.cnet->ConsecutiveNets);
    EXPECT_EQ(recorder.cnet->SingleFile, "start.txt");
    EXPECT_EQ(recorder.cnet->Stem, "Stem");
    EXPECT_EQ(recorder.cnet->Jobs, 3);

    ClickAndWait(form, "InfectEvolButton");
    ASSERT_TRUE(recorder.infect);
    EXPECT_EQ(recorder.infect->Folder, folder);
    EXPECT_EQ(recorder.infect->Stem, "Evolved");
    EXPECT_EQ(recorder.infect->ParamFile, "IParams.evn");
    EXPECT_EQ(recorder.infect->Format, SequenceFormat::Mega);
    EXPECT_EQ(recorder.infect->Jobs, 3);

    ClickAndWait(form, "StatCountButton");
    ASSERT_TRUE(recorder.count);
    EXPECT_EQ(recorder.count->FileName, "net.evn");
    // The count also reads the stop sizes.
    EXPECT_EQ(recorder.count->StarStop, 4);
    EXPECT_EQ(Text(form, "StatusBox"), "ties 12 | star2 34 56") << "every value named, not the file's bare line";
}

// With every field at its default, the simulation gets the default file names, Single toggling,
// saved nets and zero stop sizes.
TEST(MainWindow, WithTheDefaultsTheSimulationGetsZeroStopSizesAndReportsItsTime) {
    Recorder recorder;
    TForm1 form(recorder.Drivers());
    Type(form, "StatusBox", "old text");
    ClickAndWait(form, "SimulateButton");
    ASSERT_TRUE(recorder.simulate);
    EXPECT_EQ(recorder.simulate->ParamFile, "SParams.evn");
    EXPECT_EQ(recorder.simulate->AttFile, "iduy2-attnull.txt");
    EXPECT_EQ(recorder.simulate->Toggle, ToggleType::Single);
    EXPECT_EQ(recorder.simulate->StartNet, "");
    EXPECT_EQ(recorder.simulate->ModelFile, "");
    EXPECT_TRUE(recorder.simulate->SaveNets);
    EXPECT_EQ(recorder.simulate->StarStop, 0);
    EXPECT_EQ(recorder.simulate->PathStop, 0);
    EXPECT_EQ(recorder.simulate->PolyStop, 0);
    // "old text" is replaced by the message built from the driver's 12.345 seconds.
    EXPECT_EQ(Text(form, "StatusBox"), ElapsedTimeMessage(recorder.seconds)) << "the time the task returned";
    // A finished task leaves the progress bar full.
    EXPECT_EQ(Find<QProgressBar>(form, "TaskProgressBar")->value(), Find<QProgressBar>(form, "TaskProgressBar")->maximum());
}

TEST(MainWindow, TheElapsedTimeUsesTheUsersDecimalSeparator) {
    // Restores the default locale when the test ends, even if an assertion ends it early;
    // QLocale() captures the default at construction.
    struct RestoreLocale {
        QLocale saved;
        ~RestoreLocale() { QLocale::setDefault(saved); }
    } restore;
    struct Case {
        QLocale locale;
        double seconds;
        QString message;
    };
    // Four significant digits in each locale: 12.345 gives 12.35 and 12345 gives 1,235E4 in
    // German, while 312 stays whole.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 12.345, "Done in 12.35 seconds"},
        {QLocale(QLocale::German, QLocale::Germany), 12.345, "Done in 12,35 seconds"},
        {QLocale(QLocale::German, QLocale::Germany), 12345, "Done in 1,235E4 seconds"},
        {QLocale(QLocale::German, QLocale::Germany), 312, "Done in 312 seconds"},
        {QLocale(QLocale::Arabic, QLocale::Egypt), 0.5, QString("Done in 0") + QLocale(QLocale::Arabic, QLocale::Egypt).decimalPoint() + "5 seconds"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(ElapsedTimeMessage(c.seconds), c.message) << c.locale.name().toStdString();
    }

    // The button's message goes through it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Recorder recorder;
    TForm1 form(recorder.Drivers());
    ClickAndWait(form, "SimulateButton");
    EXPECT_EQ(Text(form, "StatusBox"), "Done in 12,35 seconds");
}

// Each task that draws gets the next seed of the window's source, a refused click or a task
// that draws nothing uses none, and the strip shows the seed of the last task's result.
TEST(MainWindow, EachDrawingTaskGetsTheNextSeedAndTheStripShowsIt) {
    Recorder recorder;
    // The form draws its seeds from this source rather than from its default.
    TForm1 form(recorder.Drivers(), SeedSource(20240601));
    auto* box = Find<QLineEdit>(form, "SeedBox");
    EXPECT_EQ(box->text(), "");
    struct Step {
        const char* button;
        QString shown;
    };
    // LogReg and the count draw nothing, so their results carry no seed and the box is emptied
    // after them.
    const Step steps[] = {
        {"SimulateButton", "Seed: 20240601"},           {"LogRegButton", ""},
        {"SimCNetButton", "Seed: 470456245648421624"},  {"StatCountButton", ""},
        {"InfectEvolButton", "Seed: 11696867311691464299"},
    };
    for (const auto& step : steps) {
        ClickAndWait(form, step.button);
        EXPECT_EQ(box->text(), step.shown) << step.button;
        EXPECT_TRUE(box->isReadOnly()) << "selectable, never editable";
    }
    EXPECT_EQ(recorder.seeds, (std::vector<std::uint64_t>{20240601, 470456245648421624, 11696867311691464299ULL}));

    // An invalid stop size is refused before the task starts and must not consume a seed.
    Type(form, "StarStopEdit", "x");
    {
        // Scoped so the catcher stops intercepting at the block's end.
        testing::MessageBoxCatcher refused;
        QTest::mouseClick(Find<QPushButton>(form, "SimulateButton"), Qt::LeftButton);
        EXPECT_TRUE(refused.shown);
    }
    Type(form, "StarStopEdit", "0");
    ClickAndWait(form, "SimulateButton");
    ASSERT_EQ(recorder.seeds.size(), 4u);
    EXPECT_EQ(recorder.seeds.back(), 153245711798325687u) << "the refused click took no seed";

    // A failed task shows its seed too: the failure repeats from it.
    recorder.body = [](Progress&) { throw FileError(2, "CParams.evn"); };
    testing::MessageBoxCatcher failed;
    ClickAndWait(form, "SimCNetButton");
    ASSERT_EQ(recorder.seeds.size(), 5u);
    // The box shows the failed run's seed as well.
    EXPECT_EQ(box->text(), "Seed: " + QString::number(recorder.seeds.back()));
}

TEST(MainWindow, TheSeedBoxHoldsTheLargestSeedInFull) {
    Recorder recorder;
    // The largest 64-bit seed, 20 digits, checks that the box shows it in full.
    TForm1 form(recorder.Drivers(), SeedSource(18446744073709551615ULL));
    ClickAndWait(form, "SimulateButton");
    auto* box = Find<QLineEdit>(form, "SeedBox");
    ASSERT_EQ(box->text(), "Seed: 18446744073709551615");
    // Frame and text margins of a line edit take a few pixels of its width.
    EXPECT_LT(box->fontMetrics().horizontalAdvance(box->text()), box->width() - 8);
}

// The per-network tasks and the chains take the workers from the strip: every core by default,
// and a count outside 1..1024 is refused at the click, as a bad integer is.
TEST(MainWindow, TheWorkersFieldStartsAtTheCoreCountAndRefusesACountOutOfRange) {
    // The default worker count is DefaultJobs(), and it reaches the task unchanged.
    Recorder recorder;
    TForm1 form(recorder.Drivers());
    EXPECT_EQ(Text(form, "WorkersEdit"), QString::number(DefaultJobs()));
    ClickAndWait(form, "SimCNetButton");
    ASSERT_TRUE(recorder.cnet);
    EXPECT_EQ(recorder.cnet->Jobs, DefaultJobs());

    // Values out of range get the range message, and non-numbers get the integer message with the
    // field's caption "Workers".
    const std::pair<QString, QString> refused[] = {
        {"0", "The number of workers must lie in 1..1024; it is 0"},
        {"1025", "The number of workers must lie in 1..1024; it is 1025"},
        {"two", "'two' is not a valid integer value\nWorkers"},
    };
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(text.toStdString());
        // Reset so a task started by the click would show.
        recorder.infect.reset();
        Type(form, "WorkersEdit", text);
        testing::MessageBoxCatcher box;
        QTest::mouseClick(Find<QPushButton>(form, "InfectEvolButton"), Qt::LeftButton);
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.text, message);
        EXPECT_FALSE(recorder.infect);
        // No task is left running after a refusal.
        EXPECT_FALSE(form.TaskRunning());
    }
}

// The other three tasks leave StatusBox untouched.
TEST(MainWindow, OnlyTheSimulationAndTheCountWriteStatusBox) {
    Recorder recorder;
    TForm1 form(recorder.Drivers());
    for (const char* button : {"LogRegButton", "SimCNetButton", "InfectEvolButton"}) {
        Type(form, "StatusBox", "kept");
        ClickAndWait(form, button);
        EXPECT_EQ(Text(form, "StatusBox"), "kept") << button;
    }
}

// One refused integer: the button, the field, its text, and the caption expected in the message.
struct BadFieldCase {
    const char* button;
    const char* field;
    QString text;
    QString caption;  // named below the message, as a file error names its file
};

// Leading blanks are accepted elsewhere, but trailing blanks, empty text, decimals, exponents,
// letters (2OO uses the letter O), a doubled sign and values beyond int range are all refused.
TEST(MainWindow, ABadIntegerFieldIsRefusedBeforeTheTaskStarts) {
    const BadFieldCase cases[] = {
        {"SimulateButton", "StarStopEdit", "2.5", "Save star stats up to size"},
        {"SimulateButton", "StarStopEdit", "3 ", "Save star stats up to size"},
        {"SimulateButton", "StarStopEdit", "", "Save star stats up to size"},
        {"SimulateButton", "PathStopEdit", "x", "Save path stats up to size"},
        {"SimulateButton", "PolyStopEdit", "99999999999", "Save poly stats up to size"},
        {"LogRegButton", "SNetCountBox", "2OO", "SNet files"},
        {"LogRegButton", "NestedStarStopEdit", "1e3", "Save nested star stats up to size"},
        {"StatCountButton", "PolyStopEdit", "--1", "Save poly stats up to size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.text.toStdString() + "'");
        // A new Recorder and form for each case; body fails the test if a task ever starts.
        Recorder recorder;
        recorder.body = [](Progress&) { ADD_FAILURE() << "the task started"; };
        TForm1 form(recorder.Drivers());
        Type(form, "StatusBox", "before");
        Type(form, c.field, c.text);
        testing::MessageBoxCatcher box;
        QTest::mouseClick(Find<QPushButton>(form, c.button), Qt::LeftButton);
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.title, "Vellamy");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        // Quoted text, then the field's caption on a second line.
        EXPECT_EQ(box.text, "'" + c.text + "' is not a valid integer value\n" + c.caption);
        EXPECT_FALSE(form.TaskRunning());
        EXPECT_FALSE(recorder.simulate || recorder.logReg || recorder.count);
        // The simulation clears StatusBox at the click, before it reads its fields.
        EXPECT_EQ(Text(form, "StatusBox"), QString(c.button) == "SimulateButton" ? "" : "before");
        // The button stays enabled after a refusal.
        EXPECT_TRUE(Find(form, c.button)->isEnabled());
    }
}

TEST(MainWindow, WhileATaskRunsEveryControlIsLockedAndStopEndsIt) {
    Recorder recorder;
    TForm1 form(recorder.Drivers());
    testing::Gate gate;
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    // Sets progress to one half, then blocks until Stop.
    recorder.body = [&](Progress& progress) {
        progress.Set(0.5);
        gate.Wait([&] { progress.CheckStop(); });
    };
    // A typed seed is used instead of the source's next one.
    Type(form, "SeedEdit", "77");
    QTest::mouseClick(Find<QPushButton>(form, "SimulateButton"), Qt::LeftButton);
    EXPECT_TRUE(form.TaskRunning());
    EXPECT_EQ(Text(form, "SeedBox"), "Seed: 77") << "the seed shows from the start of the run";
    for (const char* name : kTaskButtons) EXPECT_FALSE(Find(form, name)->isEnabled()) << name;
    // Fields look locked, as the buttons do; the boxes that only show stay selectable.
    for (QLineEdit* field : form.findChildren<QLineEdit*>())
        EXPECT_NE(field->isEnabled(), !field->isReadOnly()) << field->objectName().toStdString();
    // Boxes that only show results stay read-only and, by the check above, enabled, so their text
    // remains selectable.
    for (const char* shown : {"StatusBox", "SeedBox", "WorkingFolderBox"})
        EXPECT_TRUE(Find<QLineEdit>(form, shown)->isReadOnly()) << shown;
    for (RadioGroup* group : form.findChildren<RadioGroup*>())
        EXPECT_FALSE(group->isEnabled()) << group->objectName().toStdString();
    EXPECT_FALSE(Find(form, "WorkingFolderButton")->isEnabled());
    EXPECT_TRUE(Find(form, "StopButton")->isEnabled());
    // StartTask refuses a second task while one runs; its body never runs.
    EXPECT_FALSE(form.StartTask("Other", [](Progress&, TaskResult&) { ADD_FAILURE() << "a second task ran"; }));

    auto* bar = Find<QProgressBar>(form, "TaskProgressBar");
    // The bar is updated after the driver calls Set, so the check polls; half of the range is the
    // midpoint of minimum and maximum.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == (bar->minimum() + bar->maximum()) / 2; },
                                testing::kTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->text().startsWith("50%"); }, testing::kTimeoutMs))
        << bar->text().toStdString();
    EXPECT_TRUE(bar->isTextVisible());

    QTest::mouseClick(Find<QPushButton>(form, "StopButton"), Qt::LeftButton);
    // wait() alone: the task is blocked until the Stop click.
    ASSERT_TRUE(ended.wait(testing::kTimeoutMs));
    EXPECT_FALSE(form.TaskRunning());
    EXPECT_EQ(Text(form, "StatusBox"), "Stopped");
    EXPECT_EQ(Text(form, "SeedBox"), "Seed: 77") << "a stopped run's seed repeats it";
    for (const char* name : kTaskButtons) EXPECT_TRUE(Find(form, name)->isEnabled()) << name;
    // Every field in kControls is enabled again once the task ends.
    for (const auto& c : kControls) {
        if (c.kind == Kind::Field) {
            EXPECT_TRUE(Find<QLineEdit>(form, c.name)->isEnabled()) << c.name;
        }
    }
    for (RadioGroup* group : form.findChildren<RadioGroup*>()) EXPECT_TRUE(group->isEnabled());
    EXPECT_FALSE(Find(form, "StopButton")->isEnabled());
}

// A driver body that throws, and the error box text it should produce.
struct FailureCase {
    const char* name;
    std::function<void(Progress&)> body;
    QString text;
};

TEST(MainWindow, AFailedTaskShowsTheErrorBoxAndTheWindowStaysUsable) {
    // A FileError shows its DisplayText, and any other exception its what() text.
    const FailureCase cases[] = {
        {"file error", [](Progress&) { throw FileError(2, "SParams.evn"); },
         QString::fromStdString(FileError(2, "SParams.evn").DisplayText())},
        {"other exception", [](Progress&) { throw std::runtime_error("bad_alloc"); }, "bad_alloc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        recorder.body = c.body;
        TForm1 form(recorder.Drivers());
        testing::MessageBoxCatcher box;
        ClickAndWait(form, "SimulateButton");
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.title, "Vellamy");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.text, c.text);
        // A failure writes no elapsed time.
        EXPECT_EQ(Text(form, "StatusBox"), "") << "no elapsed time after a failure";
        EXPECT_FALSE(form.TaskRunning());
        for (const char* name : kTaskButtons) EXPECT_TRUE(Find(form, name)->isEnabled()) << name;

        // And the next task runs.
        recorder.body = [](Progress&) {};
        // The same form runs the next task normally.
        ClickAndWait(form, "SimulateButton");
        EXPECT_TRUE(Text(form, "StatusBox").startsWith("Done in "));
    }
}

// The core drivers behind the buttons resolve their files in the working folder: in an empty
// folder the parameter file is missing, and the box says which.
TEST(MainWindow, CoreDriversRunInTheWorkingFolder) {
    // An empty temporary folder with the core drivers, so each task fails on its first missing
    // file.
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    TForm1 form;
    form.SetWorkingFolder(empty.path());
    // The file each task looks for first; LogReg looks for SNet1.txt, its first network.
    const std::pair<const char*, QString> wired[] = {{"SimulateButton", "SParams.evn"},
                                                     {"LogRegButton", "SNet1.txt"},
                                                     {"SimCNetButton", "CParams.evn"},
                                                     {"InfectEvolButton", "IParams.evn"},
                                                     {"StatCountButton", "SCountNet.evn"}};
    for (const auto& [button, file] : wired) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Find(form, button)->isEnabled());
        testing::MessageBoxCatcher box;
        ClickAndWait(form, button);
        EXPECT_TRUE(box.text.startsWith("File not found: looked for in ")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(file)) << box.text.toStdString();
        EXPECT_EQ(Text(form, "StatusBox"), "");
    }
    // Nothing written before the missing file was found, but the run log's line of each run.
    EXPECT_EQ(QDir(empty.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"vellamy-runs.log"});
    QFile log(QDir(empty.path()).filePath("vellamy-runs.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Lines are split on CRLF; one line per run gives 5.
    const QStringList lines = QString::fromUtf8(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    const QStringList tasks = {"simulate", "logreg", "cnet", "infect", "count"};
    for (int i = 0; i < 5; ++i) {
        const QStringList fields = lines[i].split('\t');
        // Seven tab-separated fields: field 2 names the task, field 3 its seed, field 6 the
        // outcome.
        ASSERT_EQ(fields.size(), 7) << lines[i].toStdString();
        EXPECT_EQ(fields[2], tasks[i]);
        // Only the drawing tasks (simulate, cnet, infect at indexes 0, 2 and 3) log an actual
        // seed; for the others field 3 is not one or reads "seed -".
        EXPECT_EQ(fields[3].startsWith("seed ") && fields[3] != "seed -", i == 0 || i == 2 || i == 3);
        EXPECT_TRUE(fields[6].startsWith("error: " + wired[i].second + ": File not found")) << fields[6].toStdString();
    }
}

TEST(MainWindow, CountStatsInShowsTheStatisticsLineOfTheNamedFile) {
    // 1-2-3-4-1 with the chord 1-3: 5 ties, 8 two-stars, 2 three-stars, 6 three-paths,
    // 2 triangles, 1 four-cycle.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Closed before the click so the written bytes are on disk when the task reads the file.
    QFile file(folder.filePath("house.evn"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NONODE 5\r\n1 2\r\n2 3\r\n3 4\r\n1 4\r\n1 3\r\n\r\n");
    file.close();
    TForm1 form;
    form.SetWorkingFolder(folder.path());
    Type(form, "CountStatFileBox", "house.evn");
    // Stops of 3, 3 and 4 select star2 and star3, path3, and poly3 and poly4 in the line below.
    Type(form, "StarStopEdit", "3");
    Type(form, "PathStopEdit", "3");
    Type(form, "PolyStopEdit", "4");
    ClickAndWait(form, "StatCountButton");
    EXPECT_EQ(Text(form, "StatusBox"), "ties 5 | star2 8 star3 2 | path3 6 | poly3 2 poly4 1")
        << "named as in the results window, not the file's bare \"5 /8 2 / 6 / 2 1 \"";
    // A long line does not fit StatusBox: the results window gives it whole.
    ASSERT_TRUE(form.ResultsView()->isVisible());
    EXPECT_EQ(form.ResultsView()->Heading(), "Count stats in house.evn:\nties 5 | star2 8 star3 2 | path3 6 | poly3 2 poly4 1");
    auto* heading = form.ResultsView()->findChild<QLabel*>("ResultsHeading");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->textInteractionFlags() & Qt::TextSelectableByMouse) << "selectable for copying";
}

// ---- What the window tells a newcomer ------------------------------------------------------

TEST(MainWindow, EveryControlSaysWhatItHoldsOrDoes) {
    // Gathers every line edit, push button and radio group, plus the progress bar; each needs a
    // non-empty single-line tooltip.
    TForm1 form;
    QList<QWidget*> controls;
    for (auto* w : form.findChildren<QLineEdit*>()) controls << w;
    for (auto* w : form.findChildren<QPushButton*>()) controls << w;
    for (auto* w : form.findChildren<RadioGroup*>()) controls << w;
    controls << Find(form, "TaskProgressBar");
    for (QWidget* control : controls) {
        const QString tip = control->toolTip();
        EXPECT_FALSE(tip.isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(tip.contains('\n')) << control->objectName().toStdString();
    }
    EXPECT_TRUE(Find(form, "SParamFileBox")->toolTip().contains("edge")) << "the parameter file's layout";
}

// Tab follows the tasks: the simulation group, the stop sizes, the LogReg group, the count group,
// the CNet group, the infection group, then the strip; StatusBox only shows results.
TEST(MainWindow, TabGoesGroupByGroupInTheOrderOfTheTasks) {
    // Walks the focus chain from SimulateButton until it comes back, with a cap of 100 entries in
    // case it never does.
    TForm1 form;
    QStringList order;
    QWidget* widget = Find(form, "SimulateButton");
    do {
        // Only widgets that take focus by Tab count.
        if (widget->focusPolicy() & Qt::TabFocus) {
            // A choice's items count as the choice.
            QWidget* stop = qobject_cast<RadioGroup*>(widget->parentWidget()) ? widget->parentWidget() : widget;
            // Consecutive items of one choice collapse into a single entry.
            if (order.isEmpty() || order.last() != stop->objectName()) order << stop->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != Find(form, "SimulateButton") && order.size() < 100);
    const QStringList expected{
        "SimulateButton", "SParamFileBox", "SAttFileBox", "StartNetBox", "ModelFileBox", "ToggleType", "Results",
        "StarStopEdit", "PathStopEdit", "PolyStopEdit", "NestedStarStopEdit",
        "LogRegButton", "SNetCountBox", "LogRegAttFileBox",
        "StatCountButton", "CountStatFileBox",
        "SimCNetButton", "CParamFileBox", "CAttFileBox", "RadioGroup1", "CNetFileBox1", "CNetFileBox2",
        "InfectEvolButton", "InfectFileBox", "IParamFileBox", "format",
        "WorkingFolderBox", "WorkingFolderButton", "WorkersEdit", "SeedEdit", "FitButton", "StopButton", "SeedBox"};
    // Only the first entries are compared; widgets after SeedBox are ignored.
    EXPECT_EQ(order.mid(0, expected.size()), expected) << order.join(' ').toStdString();
    EXPECT_FALSE(order.contains("StatusBox"));
    EXPECT_FALSE(order.contains("TaskMessageBox"));
}

// A name of only blanks counts as empty, and the message names the field.
TEST(MainWindow, AnEmptyFileNameFieldIsNamedInTheError) {
    const struct {
        const char* button;
        const char* field;
        QString message;
    } cases[] = {
        {"SimulateButton", "SParamFileBox", "No file named in Simulation parameter file"},
        {"LogRegButton", "LogRegAttFileBox", "No file named in LogReg attribute file"},
        {"SimCNetButton", "CParamFileBox", "No file named in CNet parameter file"},
        {"SimCNetButton", "CNetFileBox2", "No file named in CNet start nets stem"},
        {"InfectEvolButton", "IParamFileBox", "No file named in Infection parameter file"},
        {"StatCountButton", "CountStatFileBox", "No file named in Count stats in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Recorder recorder;
        recorder.body = [](Progress&) { ADD_FAILURE() << "the task started"; };
        TForm1 form(recorder.Drivers());
        Type(form, c.field, "  ");
        testing::MessageBoxCatcher box;
        QTest::mouseClick(Find<QPushButton>(form, c.button), Qt::LeftButton);
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.text, c.message);
        EXPECT_FALSE(form.TaskRunning());
    }
    // An attribute file is opened only when the parameter file has attributes, and the start
    // file only of the way chosen: those may stay empty.
    Recorder recorder;
    TForm1 form(recorder.Drivers());
    // Emptied, these must not block either task.
    for (const char* field : {"SAttFileBox", "CAttFileBox", "CNetFileBox1"}) Type(form, field, "");
    ClickAndWait(form, "SimulateButton");
    ClickAndWait(form, "SimCNetButton");
    EXPECT_TRUE(recorder.simulate && recorder.cnet);
}

// Answers the first question box that opens with `answer`, recording its text.
class QuestionAnswerer {
public:
    // A question box blocks in a nested event loop; this timer fires inside that loop every 5 ms,
    // finds the active modal QMessageBox, records its text, stops, and clicks `answer`.
    explicit QuestionAnswerer(QMessageBox::StandardButton answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // No modal box yet: keep polling.
            if (!box) return;
            text = box->text();
            timer_.stop();
            box->button(answer)->click();
        });
        timer_.start(5);
    }
    QString text;

private:
    QTimer timer_;
};

// Shown so that close() and isVisible() act on a real window.
TEST(MainWindow, ClosingDuringATaskAsksFirst) {
    Recorder recorder;
    TForm1 form(recorder.Drivers());
    form.show();
    testing::Gate gate;
    QSignalSpy ended(&form, &TForm1::TaskEnded);
    // A task blocked until a stop request, started directly through StartTask.
    ASSERT_TRUE(form.StartTask("Task", [&](Progress& progress, TaskResult&) {
        gate.Wait([&] { progress.CheckStop(); });
    }));
    {
        QuestionAnswerer no(QMessageBox::No);
        // Answering No makes close() return false and leaves the task running.
        EXPECT_FALSE(form.close());
        EXPECT_EQ(no.text, "A task is running. Stop it and quit?");
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.TaskRunning()) << "the task runs on";
    {
        QuestionAnswerer yes(QMessageBox::Yes);
        // Yes closes the window and asks the task to stop.
        EXPECT_TRUE(form.close());
    }
    ASSERT_TRUE(ended.count() == 1 || ended.wait(testing::kTimeoutMs)) << "the task was asked to stop";
    // Idle, the window closes without a question.
    form.show();
    EXPECT_TRUE(form.close());
}

// A task may ask before it starts: No starts nothing and uses no seed, Yes runs it.
TEST(MainWindow, ATaskThatAsksFirstRunsOnlyOnYes) {
    Recorder recorder;
    TaskDrivers drivers = recorder.Drivers();
    // Ask returns the question's lines and the final question; the box joins them with a newline.
    drivers.CNet.Ask = [](const CNetInputs& inputs) {
        return std::optional<TaskQuestion>({{"The runs replace " + inputs.Stem + " files"}, "Go on?"});
    };
    TForm1 form(drivers, SeedSource(20240601));
    {
        QuestionAnswerer no(QMessageBox::No);
        QTest::mouseClick(Find<QPushButton>(form, "SimCNetButton"), Qt::LeftButton);
        EXPECT_EQ(no.text, "The runs replace SNet files\nGo on?");
    }
    EXPECT_FALSE(form.TaskRunning());
    // After No, the driver never ran.
    EXPECT_FALSE(recorder.cnet);
    {
        QuestionAnswerer yes(QMessageBox::Yes);
        ClickAndWait(form, "SimCNetButton");
        EXPECT_FALSE(yes.text.isEmpty());
    }
    ASSERT_TRUE(recorder.cnet);
    // Only the run answered Yes took a seed, the source's first.
    EXPECT_EQ(recorder.seeds, std::vector<std::uint64_t>{20240601}) << "the refused start took no seed";
}

}  // namespace
}  // namespace vellamy

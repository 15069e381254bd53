// What the window tells a newcomer about each control: its caption (named in the errors of its
// field and read by screen readers), a one-line tooltip saying what it holds or does and which
// file it reads or writes, and the Tab order, group by group as the tasks follow each other.
#include <QLineEdit>
#include <QList>
#include <QRadioButton>
#include <QWidget>

#include <string>
#include <utility>

#include "MainWindow.h"
#include "RadioGroup.h"
#include "cnet/CNetFile.h"
#include "fit/MpleFile.h"
#include "infect/DistanceFiles.h"
#include "infect/SequenceFiles.h"
#include "logreg/LogRegFile.h"
#include "sim/SimulationFiles.h"

namespace vellamy {
namespace {

struct ControlGuide {
    const char* name;     // the control's object name
    const char* caption;  // what a field holds, as its label says (empty for buttons and choices)
    const char* tip;
};

// In Tab order: the simulation group, the stop sizes, the LogReg group, the count group, the CNet
// group, the infection group, then the strip row by row. StatusBox only shows results and is not in it.
const ControlGuide kGuide[] = {
    {"SimulateButton", "", "Run the Metropolis chain: append each sample's statistics to {stats} (and write "
                           "{net1}, {net2}, … with nets and stats)"},
    {"SParamFileBox", "Simulation parameter file",
     "Simulation parameter file: N, burn-in, steps between samples, samples, attributes; then the edge (double "
     "toggles: the start ties), star, path, poly and attribute parameters"},
    {"SAttFileBox", "Simulation attribute file",
     "Attribute file: a header with the attribute count, then one line of 0/1 values per node (read when the "
     "parameter file has attributes)"},
    {"StartNetBox", "Start network",
     "Network file every chain starts from, with the parameter file's node count (empty: the empty network)"},
    {"ModelFileBox", "Model file",
     "File of \"term coefficient\" lines (edge -4.2, gwesp:0.25 0.8, nodematch:att1 0.5; # comments) in place of "
     "the parameter file's model; nodes, burn-in, spacing and samples stay the parameter file's (empty: the "
     "parameter file's model)"},
    {"ToggleType", "", "Single toggles add or remove one tie a step; double toggles move a tie and keep the tie "
                       "count (line 6 then holds the start ties: see SParamsDouble.evn); tie/no-tie toggles "
                       "propose removing a present tie half the time, for sparse networks"},
    {"Results", "", "stats only: append the samples' statistics to {stats}; nets and stats: also write sample k "
                    "as {net}"},
    {"StarStopEdit", "Save star stats up to size",
     "Largest star size counted per sample and written to the LogReg files (0 or 1: none)"},
    {"PathStopEdit", "Save path stats up to size",
     "Largest path size counted per sample and written to the LogReg files (below 3: none)"},
    {"PolyStopEdit", "Save poly stats up to size",
     "Largest poly (cycle) size counted per sample and written to the LogReg files (below 3: none)"},
    {"NestedStarStopEdit", "Save nested star stats up to size",
     "Largest nested-star size written to the LogReg files (0 or 1: none)"},
    {"LogRegButton", "", "Write {logreg} for {net}: one line per dyad with the tie and its change "
                         "statistics, for a pseudo-likelihood fit"},
    {"SNetCountBox", "SNet files", "How many network files {net1}, {net2}, … to prepare"},
    {"LogRegAttFileBox", "LogReg attribute file",
     "Attribute file of the LogReg files' attribute columns, the same for every network"},
    {"StatCountButton", "", "Count the ties, stars, paths and polys of the network file up to the stop sizes"},
    {"CountStatFileBox", "Count stats in", "Network file to count: a NONODE line, then one tie \"i j\" per line"},
    {"SimCNetButton", "", "Evolve each start network in continuous time and write {cnet1}, {cnet2}, …"},
    {"CParamFileBox", "CNet parameter file",
     "CNet parameter file: N, runs, attributes, end time, event rate, then the model's parameters"},
    {"CAttFileBox", "CNet attribute file",
     "Attribute file of the CNet runs; read only when the parameter file has attributes, else may stay empty"},
    {"RadioGroup1", "", "Start every run from one network file, or run k from the stem's file k"},
    {"CNetFileBox1", "CNet single start net", "The start network file of every run (with a single net)"},
    {"CNetFileBox2", "CNet start nets stem", "Stem of the start network files: run k starts from stem + k + .txt"},
    {"InfectEvolButton", "", "Spread an infection over each CNet file and evolve sequences: writes {distances}, "
                             "{summary} and the sequence files"},
    {"InfectFileBox", "Infection CNet stem", "Stem of the CNet files: network k is stem + k + .txt"},
    {"IParamFileBox", "Infection parameter file",
     "Infection parameter file: N, networks, runs a network, sampling time, infection rate, within-host "
     "population, index case"},
    {"format", "", "Layout of the sequence files ({sequences}, …): PHYLIP, MEGA or FASTA"},
    {"WorkingFolderBox", "Working folder", "Every file name above is read and written in this folder"},
    {"WorkingFolderButton", "", "Choose the working folder"},
    {"WorkersEdit", "Workers", "How many networks, runs or chains a task works on at a time; 1 runs on one core"},
    {"SeedEdit", "Seed", "Empty: a seed of the window's own; a whole number repeats the run that started from it"},
    {"FitButton", "", "Fit the LogReg group's network files by maximum pseudo-likelihood into {fit}"},
    {"StopButton", "", "Stop the running task at its next step; its files keep every line completed"},
    {"SeedBox", "", "The seed the last run started from: select and copy it to repeat that run"},
};

// Shown but not in the Tab order.
const ControlGuide kShownOnly[] = {
    {"StatusBox", "Status", "The simulation's time when it is done, or the count's statistics line"},
    {"TaskProgressBar", "", "How far the running task is, and the time left at its rate so far"},
    {"TaskMessageBox", "", "How the last task ended: done in how many seconds and the files it wrote, stopped, or its error"},
};

// A tip names the files a task writes as the core names them.
QString Tip(const char* tip) {
    const std::pair<const char*, std::string> names[] = {
        {"{stats}", kStatsFileName},
        {"{net1}", NetworkFileName(1)},
        {"{net2}", NetworkFileName(2)},
        {"{net}", std::string(kNetworkFileStem) + "<k>.txt"},
        {"{logreg}", std::string(kLogRegFileStem) + "<k>.txt"},
        {"{cnet1}", CNetFileName(1)},
        {"{cnet2}", CNetFileName(2)},
        {"{distances}", std::string(kDistanceFileStem) + "<k>.txt"},
        {"{summary}", kSummaryFileName},
        {"{sequences}", SequenceFileName(1, 1)},
        {"{fit}", kMpleFileName},
    };
    QString text(tip);
    for (const auto& [mark, name] : names) text.replace(mark, QString::fromStdString(name));
    return text;
}

void Describe(QWidget* control, const ControlGuide& guide) {
    control->setToolTip(Tip(guide.tip));
    if (*guide.caption) control->setAccessibleName(guide.caption);
}

}  // namespace

void TForm1::DescribeControls() {
    QWidget* before = nullptr;
    for (const ControlGuide& guide : kGuide) {
        auto* control = findChild<QWidget*>(guide.name);
        if (!control) continue;  // a control this build leaves out
        Describe(control, guide);
        // A choice takes Tab at each of its items.
        QList<QWidget*> stops{control};
        if (auto* choice = qobject_cast<RadioGroup*>(control)) {
            stops.clear();
            for (int i = 0; i < choice->Count(); ++i) stops.append(choice->Item(i));
        }
        for (QWidget* stop : stops) {
            if (before) setTabOrder(before, stop);
            before = stop;
        }
    }
    for (const ControlGuide& guide : kShownOnly)
        if (auto* control = findChild<QWidget*>(guide.name)) Describe(control, guide);
    // Selectable with the mouse, skipped by Tab.
    for (const ControlGuide& guide : kShownOnly)
        if (auto* box = findChild<QLineEdit*>(guide.name)) box->setFocusPolicy(Qt::ClickFocus);
}

}  // namespace vellamy

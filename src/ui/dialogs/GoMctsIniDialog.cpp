/*
 * Edits a GoMctsIni in place: search limits, the simulation counts of each colour, the two UCT
 * constants, the log path and the log and check flags. The constructor fills every control from
 * the current settings. accept reads back every one of them, saves the file and then closes the
 * dialog. Integers and reals go through the shared parsers, so a field with no number stores 0 or
 * 0.0. Cancel writes nothing because no other path touches the settings.
 */
#include "ui/dialogs/GoMctsIniDialog.h"

#include "config/GoMctsIni.h"
#include "ui/dialogs/DialogControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

GoMctsIniDialog::GoMctsIniDialog(GoMctsIni& settings, QWidget* parent)
    : QDialog(parent)
    , settings_(settings)
{
    setWindowTitle(QString::fromUtf8("GO MCTS 參數設定"));
    auto* form = new QFormLayout(this);
    // This lambda shortens the many int-to-text conversions below.
    auto number = [](int value) { return QString::number(value); };
    maxCores_ = addMaxCoresBox(*form, 1151, QStringLiteral("Max Cores"), settings.maxCores);
    nodeLimit_ = addEdit(*form, 1155, QStringLiteral("Node Limit"), number(settings.nodeLimit));
    delayedExpand_ = addEdit(*form, 1153, QStringLiteral("Delayed Expand"), number(settings.delayedExpand));
    aiVersion_ = addEdit(*form, 1156, QStringLiteral("AI Version"), number(settings.aiVersion));
    whiteSimulationTimes_ = addEdit(
        *form, 1160, QStringLiteral("White Simulation Times"), number(settings.whiteSimulationTimes));
    blackSimulationTimes_ = addEdit(
        *form, 1162, QStringLiteral("Black Simulation Times"), number(settings.blackSimulationTimes));
    // The constants are shown with two digits after the point and read back from that text on OK,
    // so a stored 1.234 becomes 1.23 even when the field is left alone.
    uctConstant_ = addEdit(*form, 1157, QStringLiteral("UCT Constant"), realText(settings.uctConstant));
    vConstant_ = addEdit(*form, 1158, QStringLiteral("V Constant"), realText(settings.vConstant));
    uctNForVisitCount_
        = addEdit(*form, 1228, QStringLiteral("UCT N for visit count"), number(settings.uctNForVisitCount));
    logPath_ = addEdit(*form, 1204, QStringLiteral("Log Path"), QString::fromStdString(settings.logPath));
    // Each check box takes a whole row and carries its own label.
    createLog_ = addCheckBox(*form, 1205, QStringLiteral("Create Log"), settings.createLog);
    loadLog_ = addCheckBox(*form, 1203, QStringLiteral("Load Log"), settings.loadLog);
    checkIgnoredMoves_
        = addCheckBox(*form, 1206, QStringLiteral("Check Ignored Moves"), settings.checkIgnoredMoves);
    checkSimulationTimes_
        = addCheckBox(*form, 1207, QStringLiteral("Check Simulation Times"), settings.checkSimulationTimes);
    checkAiVersion_ = addCheckBox(*form, 1208, QStringLiteral("Check AI Version"), settings.checkAiVersion);
    loadRootFromDb_
        = addCheckBox(*form, 1212, QStringLiteral("Load Mcts Root From DB"), settings.loadRootFromDb);
    addOkCancel(*form, *this);
}

void GoMctsIniDialog::accept()
{
    // The stored value is the fallback, so a value that is not on the list is kept.
    settings_.maxCores = maxCoresFromBox(*maxCores_, settings_.maxCores);
    settings_.nodeLimit = intFromEdit(*nodeLimit_);
    settings_.delayedExpand = intFromEdit(*delayedExpand_);
    settings_.aiVersion = intFromEdit(*aiVersion_);
    settings_.whiteSimulationTimes = intFromEdit(*whiteSimulationTimes_);
    settings_.blackSimulationTimes = intFromEdit(*blackSimulationTimes_);
    // The text is read up to the end of its leading number, so "0.5 " stores 0.5.
    settings_.uctConstant = realFromEdit(*uctConstant_);
    settings_.vConstant = realFromEdit(*vConstant_);
    settings_.uctNForVisitCount = intFromEdit(*uctNForVisitCount_);
    // The log path is stored exactly as typed, without any check.
    settings_.logPath = logPath_->text().toStdString();
    settings_.createLog = createLog_->isChecked();
    settings_.loadLog = loadLog_->isChecked();
    settings_.checkIgnoredMoves = checkIgnoredMoves_->isChecked();
    settings_.checkSimulationTimes = checkSimulationTimes_->isChecked();
    settings_.checkAiVersion = checkAiVersion_->isChecked();
    settings_.loadRootFromDb = loadRootFromDb_->isChecked();
    // Saving follows all assignments, so the file always gets the complete set from this dialog.
    settings_.save();
    QDialog::accept();
}

/*
 * Edits the pre-update mode and the database flags of a GoMctsIni in place. The constructor builds
 * the mode list by hand from the mode names and fills the check boxes through the shared helpers.
 * accept writes the mode only when an item is selected, copies the flags and saves. The item index
 * and the mode value are the same number in both directions.
 */
#include "ui/dialogs/GoMctsPerformanceDialog.h"

#include "config/GoMctsIni.h"
#include "ui/dialogs/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

namespace {

constexpr int kVisibleModes = 4;

} // namespace

GoMctsPerformanceDialog::GoMctsPerformanceDialog(GoMctsIni& settings, QWidget* parent)
    : QDialog(parent)
    , settings_(settings)
{
    setWindowTitle(QString::fromUtf8("MCTS 效能設定"));
    auto* form = new QFormLayout(this);
    preUpdateMode_ = new QComboBox(this);
    // This box is built here rather than by a helper, so it is named with its control number
    // directly, like the others.
    preUpdateMode_->setObjectName(QStringLiteral("1221"));
    // Item i stands for mode i, which is why the mode number serves as the index both here and in
    // accept.
    for (const char* name : GoMctsIni::kPreUpdateModeNames)
        preUpdateMode_->addItem(QString::fromUtf8(name));
    preUpdateMode_->setMaxVisibleItems(kVisibleModes);
    // A mode outside the list selects nothing, and OK then keeps it.
    preUpdateMode_->setCurrentIndex(
        settings.preUpdateMode >= 0 && settings.preUpdateMode < preUpdateMode_->count()
            ? settings.preUpdateMode
            : -1);
    form->addRow(QStringLiteral("Pre-update Mode"), preUpdateMode_);
    useAdditionalDbName_
        = addCheckBox(*form, 1213, QStringLiteral("Use Additional DB name"), settings.useAdditionalDbName);
    useEnhancedFlag_
        = addCheckBox(*form, 1214, QStringLiteral("Use DB Simple Flag"), settings.useEnhancedFlag);
    useDbVariance_ = addCheckBox(*form, 1216, QStringLiteral("Use DB Variance"), settings.useDbVariance);
    useKillerMove_ = addCheckBox(*form, 1218, QStringLiteral("Use DB Killer Move"), settings.useKillerMove);
    usePerformanceTest_
        = addCheckBox(*form, 1219, QStringLiteral("Performance Test (Consle)"), settings.usePerformanceTest);
    useHH_ = addCheckBox(*form, 1220, QStringLiteral("Use DB History Heuristic"), settings.useHH);
    addOkCancel(*form, *this);
}

void GoMctsPerformanceDialog::accept()
{
    // With no item selected, for example for a stored mode of -2, the stored mode is kept.
    if (preUpdateMode_->currentIndex() >= 0)
        settings_.preUpdateMode = preUpdateMode_->currentIndex();
    settings_.useAdditionalDbName = useAdditionalDbName_->isChecked();
    settings_.useEnhancedFlag = useEnhancedFlag_->isChecked();
    settings_.useDbVariance = useDbVariance_->isChecked();
    settings_.useKillerMove = useKillerMove_->isChecked();
    settings_.usePerformanceTest = usePerformanceTest_->isChecked();
    settings_.useHH = useHH_->isChecked();
    // The file is written on every OK, together with the rest of the GoMcts.ini settings object.
    settings_.save();
    QDialog::accept();
}

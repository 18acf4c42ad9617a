/*
 * Edits a BfsIni in place. The constructor fills one form row per setting from the current values,
 * each control named by its control number through the DialogControls helpers. accept copies every
 * control back, saves and only then closes. Because only accept writes, rejecting the dialog
 * leaves the settings as they were.
 */
#include "ui/dialogs/BfsIniDialog.h"

#include "config/BfsIni.h"
#include "ui/dialogs/DialogControls.h"

#include <QFormLayout>
#include <QLineEdit>

BfsIniDialog::BfsIniDialog(BfsIni& settings, QWidget* parent)
    : QDialog(parent)
    , settings_(settings)
{
    setWindowTitle(QString::fromUtf8("JL-BFS 參數設定"));
    auto* form = new QFormLayout(this);
    maxCores_ = addMaxCoresBox(*form, 1241, QStringLiteral("Max Cores"), settings.maxCores);
    nodeLimit_ = addEdit(*form, 1246, QStringLiteral("Node Limit"), QString::number(settings.nodeLimit));
    delayedExpandNodes_ = addEdit(
        *form, 1243, QStringLiteral("Delayed Expand Nodes"), QString::number(settings.delayedExpandNodes));
    appName_ = addEdit(*form, 1248, QStringLiteral("App Name"), QString::fromStdString(settings.appName));
    appVersion_
        = addEdit(*form, 1247, QStringLiteral("App Version"), QString::fromStdString(settings.appVersion));
    sleepTimer_ = addEdit(*form, 1250, QStringLiteral("Sleep Timer"), QString::number(settings.sleepTimer));
    addOkCancel(*form, *this);
}

void BfsIniDialog::accept()
{
    // The stored value is the fallback, so a value that is not on the list survives OK unchanged.
    settings_.maxCores = maxCoresFromBox(*maxCores_, settings_.maxCores);
    // A field emptied by the user stores 0, because text without digits reads as 0.
    settings_.nodeLimit = intFromEdit(*nodeLimit_);
    settings_.delayedExpandNodes = intFromEdit(*delayedExpandNodes_);
    settings_.appName = appName_->text().toStdString();
    settings_.appVersion = appVersion_->text().toStdString();
    settings_.sleepTimer = intFromEdit(*sleepTimer_);
    // The file is written on every OK, even when no control was changed.
    settings_.save();
    QDialog::accept();
}

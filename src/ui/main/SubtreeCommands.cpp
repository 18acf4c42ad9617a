/*
 * Splits record files and opens sub-tree files. splitFile chooses a file, reads the limit from the
 * optional box, splits, reports failed writes and can open the top tree through the open_
 * callback. openSubtree takes the current node's first SUBTREE value, resolves it against the
 * document's path and starts it through launch_. Every failure is shown in an error box.
 */
#include "ui/main/SubtreeCommands.h"

#include "document/CBaseEditorDoc.h"
#include "record/SubtreeFiles.h"
#include "record/TagTable.h"
#include "ui/common/CommandIds.h"
#include "ui/dialogs/FrameDialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace {

using namespace CommandId;

QString fromPath(const std::filesystem::path& path)
{
    // Uses the local file-system encoding, the reverse of the QFile::encodeName calls that build
    // paths.
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

} // namespace

SubtreeCommands::SubtreeCommands(CBaseEditorDoc& document, FrameDialogs& dialogs, QWidget* parent,
    QComboBox* limitBox, Open open, Launch launch)
    : document_(document)
    , dialogs_(dialogs)
    , parent_(parent)
    , limitBox_(limitBox)
    , open_(std::move(open))
    , launch_(std::move(launch))
{
}

bool SubtreeCommands::handlesCommand(int id) const
{
    return id == kOpenSubtree || id == kSplitFile;
}

void SubtreeCommands::runCommand(int id)
{
    if (id == kOpenSubtree)
        openSubtree();
    else if (id == kSplitFile)
        splitFile();
}

bool SubtreeCommands::launchProgram(const QString& path)
{
    // The program's own executable is started with the record as its single argument; the result
    // tells only whether the process started.
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {path});
}

void SubtreeCommands::showError(const QString& text)
{
    dialogs_.ask(parent_, QStringLiteral("Error"), text, MessageButtons::Ok, MessageIcon::Error);
}

void SubtreeCommands::openSubtree()
{
    // Only the first SUBTREE value is used when a node carries several.
    const std::vector<std::string> values = readTagValues(document_.current(), "SUBTREE");
    if (values.empty()) {
        showError(QStringLiteral("Current node does not have sub tree"));
        return;
    }
    std::string error;
    // The value is resolved against the document's file path; on failure the resolver's message is
    // shown as it is.
    auto path = subtreeFilePath(document_.filePath(), values.front(), error);
    if (!path) {
        showError(QString::fromStdString(error));
        return;
    }
    const QString file = fromPath(*path);
    if (!QFile::exists(file)) {
        showError(QStringLiteral("The sub-tree file %1 does not exist.").arg(file));
        return;
    }
    if (!launch_(file))
        showError(QStringLiteral("The program could not be started for %1.").arg(file));
}

long long SubtreeCommands::limitFromBox()
{
    // With no box, the default limit is used.
    if (!limitBox_)
        return kDefaultSplitLimit;
    const QString text = limitBox_->currentText().trimmed();
    // A non-blank text is added to the box when it is new and then selected, so a limit typed once
    // stays offered.
    if (!text.isEmpty()) {
        int index = limitBox_->findText(text);
        if (index < 0) {
            limitBox_->addItem(text);
            index = limitBox_->count() - 1;
        }
        limitBox_->setCurrentIndex(index);
    }
    // The trimmed text is parsed even when empty; how a blank or bad text is read is up to
    // splitLimitFromText.
    return splitLimitFromText(text.toStdString());
}

void SubtreeCommands::splitFile()
{
    auto chosen = dialogs_.chooseOpenFile(parent_);
    if (!chosen)
        return;
    const long long limit = limitFromBox();
    SplitResult result
        = splitRecordFile(std::filesystem::path(QFile::encodeName(*chosen).toStdString()), limit);
    // Failed writes do not stop the flow: the warning lists one file per line, and the offer to
    // open the top tree may still follow.
    if (!result.ok()) {
        QString lines;
        for (const std::string& failure : result.failures)
            lines += QString::fromStdString(failure) + QLatin1Char('\n');
        dialogs_.ask(parent_, QStringLiteral("Sgf Spliter"),
            QStringLiteral("These files could not be written; their variations stay in the top file:\n")
                + lines,
            MessageButtons::Ok, MessageIcon::Warning);
    }
    // The offer is made only when the first file written is the top tree, so a split whose top
    // file was not written ends here.
    if (result.written.empty() || result.written.front() != result.topTree)
        return;
    // Only a Yes answer opens the top tree, through the open_ callback.
    if (dialogs_.ask(parent_, QStringLiteral("Editor"), QString::fromUtf8("是否開啟切割後TopTree?"),
            MessageButtons::YesNo, MessageIcon::Question)
        == MessageAnswer::Yes)
        open_(fromPath(result.topTree));
}

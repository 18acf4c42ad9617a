/*
 * Shows record text in an edit box and moves it between that box and the document's game tree. The
 * four buttons and the format radios all go through runCommand, which checks isCommandEnabled
 * before calling exportLine, exportSubtree, importText, clearText or checkFormat. Export writes
 * the current line, or the current subtree with the first format, and decodes it from the
 * document's code page into the box. Import encodes the box back into that code page, parses it
 * with the checked format into a fresh root and merges that root into the document's root. Widgets
 * sit at fixed places until the first resize, then follow the page's size.
 */
#include "ui/panes/QuickIOWindow.h"

#include "base/DebugConsole.h"
#include "document/TreeMerger.h"
#include "record/GameTree.h"
#include "ui/common/CommandIds.h"
#include "ui/common/RecordTextCodec.h"
#include "ui/dialogs/FrameDialogs.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Captions and command ids are paired by position: button j shows kButtonCaptions[j] and runs
// kButtonCommands[j], and button() searches this same table.
constexpr const char* kButtonCaptions[] = {"Export", "ESubTree", "Import", "Clear"};
constexpr int kButtonCommands[] = {CommandId::kQuickIoExport, CommandId::kQuickIoExportSubtree,
    CommandId::kQuickIoImport, CommandId::kQuickIoClear};

} // namespace

QuickIOWindow::QuickIOWindow(CBaseEditorDoc& document, BaseParser& reader, BaseSerializer& writer,
    FrameDialogs& dialogs, QWidget* parent)
    : BasePageWindow(parent)
    , document_(document)
    , dialogs_(dialogs)
    , box_(new CEditExtension(this))
{
    box_->setGeometry(10, 10, 290, 190);
    // Buttons start 70 pixels apart at y 240 (x 10, 80, 150, 220); each click goes through
    // runCommand, so a disabled command does nothing however it is reached.
    for (std::size_t j = 0; j < buttons_.size(); ++j) {
        auto* button = new QPushButton(QString::fromLatin1(kButtonCaptions[j]), this);
        button->setGeometry(10 + 70 * static_cast<int>(j), 240, 70, 40);
        const int id = kButtonCommands[j];
        connect(button, &QPushButton::clicked, this, [this, id] { runCommand(id); });
        buttons_[j] = button;
    }
    // Added after the buttons exist; as the first format it becomes the checked one.
    addFormat(QStringLiteral("SGF"), reader, writer);
}

bool QuickIOWindow::addFormat(const QString& name, BaseParser& reader, BaseSerializer& writer)
{
    // At most kMaxFormats radios, matching the command range kQuickIoFirstFormat + 0 to 5 that
    // handlesCommand accepts.
    if (static_cast<int>(formats_.size()) >= kMaxFormats)
        return false;
    auto* radio = new QRadioButton(name, this);
    // Taken before push_back, so it is both the format's position in formats_ and its command
    // offset.
    const int index = static_cast<int>(formats_.size());
    connect(radio, &QRadioButton::clicked, this, [this, index] { checkFormat(index); });
    formats_.push_back({name, &reader, &writer, radio});
    // Only the first format is checked on adding; setChecked does not emit clicked, so checkFormat
    // does not run here.
    if (index == 0)
        radio->setChecked(true);
    radio->show();
    placeRadios();
    return true;
}

QPushButton& QuickIOWindow::button(int id) const
{
    for (std::size_t j = 0; j < buttons_.size(); ++j)
        if (kButtonCommands[j] == id)
            return *buttons_[j];
    // An id with no button falls back to the first button, Export.
    return *buttons_.front();
}

// --- layout ---

void QuickIOWindow::placeRadios()
{
    // Before the first resize the page has its created size: the radios
    // share 280 pixels at y 200. Afterwards they follow the page's size.
    const int n = static_cast<int>(formats_.size());
    // Example: two formats before any resize give w 140 and radios at x 10 and 150; after a resize
    // to width 420 they get w 200.
    const int w = laidOut_ ? (width() - 20) / n : 280 / n;
    const int top = laidOut_ ? height() - 80 : 200;
    for (int i = 0; i < n; ++i)
        formats_[static_cast<std::size_t>(i)].radio->setGeometry(10 + i * w, top, w, 40);
}

void QuickIOWindow::resizeEvent(QResizeEvent* event)
{
    BasePageWindow::resizeEvent(event);
    laidOut_ = true;
    const int cx = width();
    const int cy = height();
    // The box fills all but a 100-pixel strip at the bottom; the radios sit 80 pixels from the
    // bottom and the buttons in the last 40.
    box_->setGeometry(10, 10, cx - 20, cy - 100);
    placeRadios();
    // q spreads the buttons over the width: width 320 gives q 75 and buttons at x 10, 85, 160 and
    // 235.
    const int q = (cx - 20) / 4;
    for (int j = 0; j < 4; ++j)
        buttons_[static_cast<std::size_t>(j)]->setGeometry(10 + j * q, cy - 40, 70, 40);
}

// --- commands ---

bool QuickIOWindow::handlesCommand(int id)
{
    // Format commands are claimed whether or not that many formats exist; isCommandEnabled narrows
    // them to the formats added.
    return (id >= CommandId::kQuickIoFirstFormat && id < CommandId::kQuickIoFirstFormat + kMaxFormats)
        || id == CommandId::kQuickIoExport || id == CommandId::kQuickIoExportSubtree
        || id == CommandId::kQuickIoImport || id == CommandId::kQuickIoClear;
}

bool QuickIOWindow::isCommandEnabled(int id) const
{
    // The subtree is written with the first format's writer only, so it is offered only while that
    // format is checked.
    if (id == CommandId::kQuickIoExportSubtree)
        return checkedFormat() == 0;
    if (id >= CommandId::kQuickIoFirstFormat && id < CommandId::kQuickIoFirstFormat + kMaxFormats)
        return id - CommandId::kQuickIoFirstFormat < static_cast<int>(formats_.size());
    return handlesCommand(id);
}

void QuickIOWindow::runCommand(int id)
{
    if (!isCommandEnabled(id))
        return;
    switch (id) {
    case CommandId::kQuickIoExport:
        exportLine();
        break;
    case CommandId::kQuickIoExportSubtree:
        exportSubtree();
        break;
    case CommandId::kQuickIoImport:
        importText();
        break;
    case CommandId::kQuickIoClear:
        clearText();
        break;
    default:
        // Only format commands reach here, since isCommandEnabled rejects every other id.
        checkFormat(id - CommandId::kQuickIoFirstFormat);
        break;
    }
}

int QuickIOWindow::checkedFormat() const
{
    for (std::size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i].radio->isChecked())
            return static_cast<int>(i);
    // With no radio checked, the first format is used.
    return 0;
}

void QuickIOWindow::checkFormat(int index)
{
    if (index < 0 || index >= static_cast<int>(formats_.size()))
        return;
    formats_[static_cast<std::size_t>(index)].radio->setChecked(true);
    // Keeps the ESubTree button's enabled state in step with isCommandEnabled.
    buttons_[1]->setEnabled(index == 0);
}

void QuickIOWindow::showText(const std::string& text)
{
    box_->setPlainText(RecordTextCodec::decode(text, document_.codePage()));
}

void QuickIOWindow::exportLine()
{
    std::string text;
    // The checked format's writer puts the path from the root to the current node into text.
    formats_[static_cast<std::size_t>(checkedFormat())].writer->writePathTo(text, document_.current());
    showText(text);
}

void QuickIOWindow::exportSubtree()
{
    std::string text;
    formats_.front().writer->writeSubtree(text, document_.current());
    showText(text);
}

void QuickIOWindow::clearText()
{
    box_->clear();
}

void QuickIOWindow::report(const QString& text)
{
    dialogs_.ask(this, QStringLiteral("QuickIO"), text, MessageButtons::Ok, MessageIcon::Warning);
}

void QuickIOWindow::importText()
{
    const CodePage codePage = document_.codePage();
    bool lossless = true;
    // lossless stays true only when every character of the box fits the code page; a lossy import
    // is refused rather than stored with replaced characters.
    const std::string text = RecordTextCodec::encode(RecordTextCodec::boxText(*box_), codePage, &lossless);
    if (!lossless) {
        report(QStringLiteral("The text holds characters that this record's code page (%1) cannot store. "
                              "Nothing was imported.")
                   .arg(QString::fromLatin1(charsetName(codePage))));
        return;
    }
    BaseParser& reader = *formats_[static_cast<std::size_t>(checkedFormat())].reader;
    const TreeRoot imported = createRoot();
    // The box holds text in the record's code page, whatever a CA in it says.
    reader.setForcedCodePage(codePage);
    const bool parsed = reader.parseSgf(text, imported.get());
    // Reset right after parsing, so the reader is not left forced for later parses.
    reader.setForcedCodePage(std::nullopt);
    // A failed parse is only logged; the merge below still runs with whatever the parser put in
    // the new root.
    if (!parsed)
        debugConsole() << "parse failed : " << reader.log() << "\r\n";
    document_.setEditMode(true);
    // The imported root is merged into the document's root with the page's comparator and merge
    // policy; any result other than kMerged is reported to the user.
    const int result = document_.mergeTree(imported.get(), document_.root(), comparator_, policy_);
    if (result != TreeMerger::kMerged)
        report(QStringLiteral("The text could not be merged: the moves above it differ from this record's."));
}

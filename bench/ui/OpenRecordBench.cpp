// Opens a ~2-million-node generated record in a headless window with the
// tree view and the tab pane, and reports the time until the window is
// painted and the memory it took. For comparison the same record is opened
// by the document alone (no window), and with an outline that has one
// QStandardItem per node, as a tree view without items made on demand would.
// Every variant runs in a process of its own, so memory figures do not mix.
//
// Run: build/<release dir>/bench/ui/ui_open_bench [--nodes N] [--screenshot FILE.png]
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "sgf-gen/SgfGenerator.h"
#include "ui/dialogs/QtFrameDialogs.h"
#include "ui/panes/BaseTabWindow.h"
#include "ui/tree/GoTreeView.h"
#include "ui/tree/TreeItemText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Resident memory of the process in MiB (VmRSS, or VmHWM for the peak).
double memoryMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) != 0)
            continue;
        std::string digits;
        for (char c : line)
            if (c >= '0' && c <= '9')
                digits += c;
        const auto kib = parseInt(digits);
        return kib ? static_cast<double>(*kib) / 1024.0 : 0.0;
    }
    return 0.0;
}

// Hands the document's hints to the window's views.
class WindowHost : public DocumentHost {
public:
    void notifyViews(const UpdateHint& hint) override
    {
        if (tree)
            tree->onUpdate(hint);
        if (tabs)
            tabs->onUpdate(hint);
    }
    void setStatusPane(StatusBar, int, const std::string&) override { }
    void setTitle(const std::string&) override { }
    MessageAnswer ask(const std::string&, const std::string&, MessageButtons, MessageIcon) override
    {
        return MessageAnswer::Ok;
    }
    void beep() override { }
    void setBackupTimer(int) override { }
    std::optional<std::filesystem::path> chooseSaveFile(const std::string&) override { return {}; }

    GoTreeView* tree = nullptr;
    BaseTabWindow* tabs = nullptr;
};

// Shows the window and runs the event loop until it has been painted.
void showAndPaint(QWidget& window)
{
    window.resize(1000, 800);
    window.show();
    QApplication::processEvents();
    // The offscreen platform paints on expose; grabbing makes sure every
    // child has been laid out and painted once.
    window.grab();
}

// One QStandardItem per node, in the outline's layout.
void fillEagerOutline(QStandardItem* parent, BaseNode* head, CodePage codePage)
{
    std::vector<std::pair<QStandardItem*, BaseNode*>> pending {{parent, head}};
    while (!pending.empty()) {
        auto [item, node] = pending.back();
        pending.pop_back();
        BaseNode* child = node->down;
        for (; child && child->isMove(); child = child->down)
            item->appendRow(new QStandardItem(treeItemText(child, codePage, 19)));
        for (; child; child = child->getRight()) {
            auto* branch = new QStandardItem(treeItemText(child, codePage, 19));
            item->appendRow(branch);
            pending.push_back({branch, child});
        }
    }
}

int runVariant(const std::string& mode, const std::filesystem::path& file, const std::string& screenshot)
{
    int argc = 1;
    char name[] = "ui_open_bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    GoSgfParser parser;
    GoSgfSerializer serializer;
    WindowHost host;
    QtFrameDialogs dialogs;
    GoEditorDoc document(parser, serializer);
    document.setHost(&host);
    const double before = memoryMiB("VmRSS");

    QSplitter window;
    long long items = 0;
    double openMs = 0;
    double paintMs = 0;
    if (mode == "views") {
        auto* tabs = new BaseTabWindow(document, parser, serializer, dialogs);
        auto* tree = new GoTreeView(document);
        auto* right = new QSplitter(Qt::Vertical);
        right->addWidget(tabs);
        right->addWidget(tree);
        window.addWidget(new QWidget);
        window.addWidget(right);
        // The main window's proportions: board 600, panes 300 wide, 300 high each.
        window.setSizes({600, 300});
        right->setSizes({300, 300});
        host.tree = tree;
        host.tabs = tabs;
        const auto start = Clock::now();
        document.openDocument(file);
        openMs = millisecondsSince(start);
        showAndPaint(window);
        paintMs = millisecondsSince(start);
        items = tree->treeModel().itemCount();
        if (!screenshot.empty())
            window.grab().save(QString::fromStdString(screenshot));
    } else if (mode == "eager") {
        auto* outline = new QStandardItemModel(&window);
        auto* tree = new QTreeView;
        tree->setUniformRowHeights(true);
        window.addWidget(tree);
        const auto start = Clock::now();
        document.openDocument(file);
        auto* root = new QStandardItem(QStringLiteral("Root"));
        fillEagerOutline(root, document.root(), document.codePage());
        outline->appendRow(root);
        tree->setModel(outline);
        tree->expand(outline->index(0, 0));
        openMs = millisecondsSince(start);
        showAndPaint(window);
        paintMs = millisecondsSince(start);
        items = countNodes(document.root());
    } else {
        const auto start = Clock::now();
        document.openDocument(file);
        openMs = millisecondsSince(start);
        paintMs = openMs;
    }
    std::printf("%-9s %10.0f %12.0f %12.0f %12.0f %12lld %12lld\n", mode.c_str(), openMs, paintMs,
        memoryMiB("VmRSS") - before, memoryMiB("VmHWM"), countNodes(document.root()), items);
    document.setHost(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    long long nodes = 2'000'000;
    std::string mode;
    std::string file;
    std::string screenshot;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--nodes")
            nodes = parseInt(argv[i + 1]).value_or(nodes);
        else if (arg == "--mode")
            mode = argv[i + 1];
        else if (arg == "--file")
            file = argv[i + 1];
        else if (arg == "--screenshot")
            screenshot = argv[i + 1];
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!mode.empty())
        return runVariant(mode, file, screenshot);

    GeneratorOptions options;
    options.seed = 3;
    options.nodes = nodes;
    options.branching = 0.002;
    const auto path
        = std::filesystem::temp_directory_path() / ("editor-ui-bench-" + std::to_string(::getpid()) + ".sgf");
    if (!writeFileAtomically(path, generateSgf(options))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("record: %lld nodes requested, %lld bytes\n", nodes,
        static_cast<long long>(std::filesystem::file_size(path)));
    std::printf("%-9s %10s %12s %12s %12s %12s %12s\n", "variant", "open ms", "painted ms", "+RSS MiB",
        "peak MiB", "nodes", "items");
    std::fflush(stdout);
    int result = 0;
    for (const char* variant : {"document", "views", "eager"}) {
        std::string command = std::string("'") + argv[0] + "' --mode " + variant + " --file '" + path.string()
            + "'"
            + (screenshot.empty() || std::string(variant) != "views" ? ""
                                                                     : " --screenshot '" + screenshot + "'");
        result |= std::system(command.c_str());
        std::fflush(stdout);
    }
    std::filesystem::remove(path);
    return result == 0 ? 0 : 1;
}

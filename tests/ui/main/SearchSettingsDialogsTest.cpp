/*
 * Checks the BFS, MCTS and performance settings dialogs end to end. Each test queues a script with
 * answerNextDialog that reads and edits the dialog's controls by numeric id, then runs the command
 * that opens the dialog. After the dialog closes, the test reads the ini file back from the
 * fixture's folder through sectionOf and compares entries; for the BFS and MCTS settings it also
 * compares the encoded configuration strings. The expectations show how typed text is parsed: a
 * leading number is kept, and text without digits becomes 0. The last test confirms that Cancel
 * leaves both files and both in-memory configurations as they were.
 */
#include "config/BfsIni.h"
#include "config/GoMctsIni.h"
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"
#include "ui/main/ModalDialogScript.h"

#include <map>

using namespace CommandId;

namespace {

// The entries of one section of a settings file, as written.
std::map<std::string, std::string> sectionOf(const std::string& text, const std::string& section)
{
    std::map<std::string, std::string> entries;
    // Records whether the latest header line named the wanted section; lines before any header are
    // ignored.
    bool inside = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may have no newline, in which case it runs to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Drops a trailing carriage return so files with CRLF line ends parse the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Steps past the newline. On the last line, start becomes size + 1 and the loop ends.
        start = end + 1;
        // A header turns inside on or off; for "Parameter-Go", "[Parameter-Go]" turns it on and a
        // later "[Parameter-Base]" turns it off. Inside the section, the key is everything before
        // the first '=' and the value everything after it, untrimmed, so "Max Cores=5" maps "Max
        // Cores" to "5". A repeated key keeps its last value.
        if (!line.empty() && line.front() == '[')
            inside = line == "[" + section + "]";
        else if (std::size_t equals = line.find('='); inside && equals != std::string::npos)
            entries[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return entries;
}

} // namespace

class SearchSettingsDialogsTest : public AppFixture {
protected:
    // Every test starts the application with no records; if the start fails, the test body does
    // not run.
    void SetUp() override { ASSERT_TRUE(start()); }
    std::map<std::string, std::string> written(const std::string& file, const std::string& section) const
    {
        // Reads the file from disk on each call, so it sees the dialog's latest write.
        return sectionOf(folder.read(file), section);
    }
};

TEST_F(SearchSettingsDialogsTest, BfsConfigurationWritesTheGoParameterSet)
{
    // Queued before run, this script fills in the BFS dialog once it is shown.
    answerNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("JL-BFS 參數設定"));
        EXPECT_EQ(comboBox(dialog, 1241).currentText(), "Unlimited") << "Max Cores -1";
        EXPECT_EQ(comboBox(dialog, 1241).count(), 301);
        EXPECT_EQ(edit(dialog, 1246).text(), "200000");
        // The box text "005" is stored as 5, "1000 nodes" keeps its leading 1000, and the emptied
        // field is stored as 0.
        comboBox(dialog, 1241).setCurrentText("005");
        edit(dialog, 1246).setText("1000 nodes");
        edit(dialog, 1243).setText("");
        edit(dialog, 1248).setText("jl-go-engine");
        edit(dialog, 1247).setText("2.1");
        edit(dialog, 1250).setText("-3");
    });
    ASSERT_TRUE(run(kBfsSettings));

    const auto go = written("Bfs.ini", "Parameter-Go");
    EXPECT_EQ(go.at("Max Cores"), "5");
    EXPECT_EQ(go.at("Node Limit"), "1000");
    EXPECT_EQ(go.at("Delayed Expand Nodes"), "0") << "no digits: 0";
    EXPECT_EQ(go.at("App Name"), "jl-go-engine");
    EXPECT_EQ(go.at("App Version"), "2.1");
    EXPECT_EQ(go.at("Sleep Timer"), "-3");
    EXPECT_EQ(written("Bfs.ini", "Parameter-Base").at("Node Limit"), "200000")
        << "the other set is untouched";
    // The in-memory configuration encodes the values checked above, in the same order.
    EXPECT_EQ(bfsIni().encodeConfig(), "[1]Go,5,1000,0,jl-go-engine,2.1,-3");

    // Reopened, the dialog shows what was stored; "Unlimited" stores -1.
    answerNextDialog([](QDialog& dialog) {
        // The stored 5 is shown again zero-padded to three digits, as the box entries are.
        EXPECT_EQ(comboBox(dialog, 1241).currentText(), "005");
        EXPECT_EQ(edit(dialog, 1248).text(), "jl-go-engine");
        comboBox(dialog, 1241).setCurrentText("Unlimited");
    });
    ASSERT_TRUE(run(kBfsSettings));
    EXPECT_EQ(written("Bfs.ini", "Parameter-Go").at("Max Cores"), "-1");
}

TEST_F(SearchSettingsDialogsTest, MctsConfigurationWritesParametersAndConstants)
{
    answerNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("GO MCTS 參數設定"));
        EXPECT_EQ(edit(dialog, 1157).text(), "0.30") << "constants with two decimals";
        EXPECT_EQ(edit(dialog, 1204).text(), "H:");
        EXPECT_TRUE(checkBox(dialog, 1205).isChecked());
        EXPECT_FALSE(checkBox(dialog, 1212).isChecked());
        // "002" stores Max Cores 2, as in the BFS box.
        comboBox(dialog, 1151).setCurrentText("002");
        edit(dialog, 1155).setText("5000");
        edit(dialog, 1153).setText("7");
        edit(dialog, 1156).setText("12");
        edit(dialog, 1160).setText("800");
        edit(dialog, 1162).setText("900");
        // "0.75abc" keeps its leading 0.75 and "none" gives 0. Constants are written with six
        // decimals, though the dialog shows two.
        edit(dialog, 1157).setText("0.75abc");
        edit(dialog, 1158).setText("none");
        edit(dialog, 1228).setText("3");
        edit(dialog, 1204).setText("logs");
        checkBox(dialog, 1205).setChecked(false);
        // The five cleared boxes and the one set box give the 0 and 1 flags expected below.
        checkBox(dialog, 1203).setChecked(false);
        checkBox(dialog, 1206).setChecked(false);
        checkBox(dialog, 1207).setChecked(false);
        checkBox(dialog, 1208).setChecked(false);
        checkBox(dialog, 1212).setChecked(true);
    });
    ASSERT_TRUE(run(kMctsSettings));

    const auto parameter = written("GoMcts.ini", "Parameter");
    const std::map<std::string, std::string> expected {{"Max Cores", "2"}, {"Node Limit", "5000"},
        {"Delayed Expand", "7"}, {"AI Version", "12"}, {"White Simulation Times", "800"},
        {"Black Simulation Times", "900"}, {"UCT N for visit count", "3"}, {"Log Path", "logs"},
        {"Create Log", "0"}, {"Load Log", "0"}, {"Check Ignored Moves", "0"}, {"Check Simulation Times", "0"},
        {"Check AI Version", "0"}, {"Load Root From DB", "1"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(parameter.at(key), value) << key;
    const auto constants = written("GoMcts.ini", "Constant");
    EXPECT_EQ(constants.at("UCT Constant"), "0.750000") << "the leading number";
    EXPECT_EQ(constants.at("V Constant"), "0.000000") << "no number: 0";
    EXPECT_EQ(constants.at("Pre-update Mode"), "0") << "not this dialog's";
}

TEST_F(SearchSettingsDialogsTest, PerformanceConfigurationWritesTheModeAndTheDatabaseOptions)
{
    answerNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("MCTS 效能設定"));
        QComboBox& mode = comboBox(dialog, 1221);
        ASSERT_EQ(mode.count(), 5);
        EXPECT_EQ(mode.currentText(), "Only flag");
        EXPECT_EQ(mode.maxVisibleItems(), 4);
        // This choice is written as Pre-update Mode 3.
        mode.setCurrentText("Virtual-leaf-equivalence");
        checkBox(dialog, 1213).setChecked(true);
        checkBox(dialog, 1214).setChecked(false);
        checkBox(dialog, 1216).setChecked(false);
        checkBox(dialog, 1218).setChecked(false);
        checkBox(dialog, 1219).setChecked(true);
        checkBox(dialog, 1220).setChecked(false);
    });
    ASSERT_TRUE(run(kPerformanceSettings));

    const auto constants = written("GoMcts.ini", "Constant");
    // UCT Constant keeps the 0.30 first shown in the MCTS dialog, so saving this dialog leaves
    // that constant alone.
    const std::map<std::string, std::string> expected {{"Pre-update Mode", "3"},
        {"Use Additional DB Name", "1"}, {"Use Enhanced Flag", "0"}, {"Use DB Variance", "0"},
        {"Use Killer Move", "0"}, {"Use Performance Test", "1"}, {"Use HH", "0"},
        {"UCT Constant", "0.300000"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(constants.at(key), value) << key;
}

TEST_F(SearchSettingsDialogsTest, CancelChangesNeitherTheFilesNorTheValues)
{
    // Snapshots of both files and both encoded configurations, taken before any dialog opens.
    const std::string bfsFile = folder.read("Bfs.ini");
    const std::string mctsFile = folder.read("GoMcts.ini");
    const std::string bfsText = bfsIni().encodeConfig();
    const std::string mctsText = goMctsIni().encodeConfig();

    // Each dialog is changed and then dismissed with Cancel, passed as the button to press.
    answerNextDialog(
        [](QDialog& dialog) {
            comboBox(dialog, 1241).setCurrentText("007");
            edit(dialog, 1246).setText("1");
            edit(dialog, 1248).setText("other");
        },
        QDialogButtonBox::Cancel);
    ASSERT_TRUE(run(kBfsSettings));
    answerNextDialog(
        [](QDialog& dialog) {
            edit(dialog, 1157).setText("9");
            checkBox(dialog, 1205).setChecked(false);
        },
        QDialogButtonBox::Cancel);
    ASSERT_TRUE(run(kMctsSettings));
    answerNextDialog(
        [](QDialog& dialog) {
            // Index 4 is the last of the five modes.
            comboBox(dialog, 1221).setCurrentIndex(4);
            checkBox(dialog, 1220).setChecked(false);
        },
        QDialogButtonBox::Cancel);
    ASSERT_TRUE(run(kPerformanceSettings));

    // Both files and both configurations must still match the snapshots.
    EXPECT_EQ(folder.read("Bfs.ini"), bfsFile);
    EXPECT_EQ(folder.read("GoMcts.ini"), mctsFile);
    EXPECT_EQ(bfsIni().encodeConfig(), bfsText);
    EXPECT_EQ(goMctsIni().encodeConfig(), mctsText);
}

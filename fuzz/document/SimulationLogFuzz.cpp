// Opens arbitrary bytes as a Go engine simulation log in a Go document and
// runs the viewer's commands over what it grew: reading a log never fails,
// and every node it makes is a move on the board or an end node off it.
#include "base/FileIo.h"
#include "document/CommandIds.h"
#include "document/GoEditorDoc.h"
#include "document/Preorder.h"
#include "document/simulation/GoSimulationLogViewer.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GoSgfParser parser;
    static GoSgfSerializer serializer;
    static GoEditorDoc document(parser, serializer);
    static const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("editor-fuzz-log-" + std::to_string(::getpid()));
    if (!writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    if (!document.simulationLog().open(path))
        std::abort();
    using namespace CommandId;
    for (int id : {kInsertMaximumSimulations, kPreviousSimulation, kExpandSimulation, kShowSelectionProcess,
             kMostVisitedChild, kNextVisitSibling, kBestWinRateChild, kPreviousWinRateSibling, kFirstIdChild,
             kLastIdDescendant, kMarkSimulationRoot, kNextIdUnderRoot, kPreviousIdUnderRoot,
             kReturnToSimulation, kNextSimulation})
        document.executeCommand(id);
    const int boardSize = document.simulationLog().boardSize();
    for (const BaseNode* node = document.root(); node; node = preorderNext(node)) {
        if (!node->isMove())
            continue;
        const auto* move = static_cast<const MoveNode*>(node);
        const bool onBoard = move->x >= 0 && move->x < boardSize && move->y >= 0 && move->y < boardSize;
        if (!onBoard && !move->isPass() && !(move->x == boardSize && move->y == -1))
            std::abort();
    }
    std::filesystem::remove(path);
    return 0;
}

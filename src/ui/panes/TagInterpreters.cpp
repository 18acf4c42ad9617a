/*
 * Maps a tag identifier to one of three interpreters built once on first use; the references stay
 * valid for the program's life, and any unlisted identifier gets the default one.
 */
#include "ui/panes/TagInterpreters.h"

#include "board/GoBitBoardInterpreter.h"

const BaseTagInterpreter& tagInterpreterFor(std::string_view id)
{
    static const BaseTagInterpreter defaultInterpreter;
    static const RootTagInterpreter rootInterpreter;
    static const GoBitBoardInterpreter bitBoardInterpreter;
    if (id == "AP" || id == "CA" || id == "FF" || id == "GM" || id == "SZ")
        return rootInterpreter;
    if (id == "LM" || id == "RZ")
        return bitBoardInterpreter;
    return defaultInterpreter;
}

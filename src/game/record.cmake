editor_add_layer(record
  SOURCES
    BaseParser.cpp
    BaseSerializer.cpp
    GameTree.cpp
    GoSgfParser.cpp
    GoSgfSerializer.cpp
    MarkTags.cpp
    Node.cpp
    NodePool.cpp
    SgfTokenizer.cpp
    SubtreeFiles.cpp
    TagTable.cpp
  DEPENDS base
)

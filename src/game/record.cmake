editor_add_layer(record
  SOURCES
    BaseParser.cpp
    GameTree.cpp
    GoSgfParser.cpp
    MarkTags.cpp
    Node.cpp
    NodePool.cpp
    SgfTokenizer.cpp
    TagTable.cpp
  DEPENDS base
)

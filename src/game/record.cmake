editor_add_layer(record
  SOURCES
    GameTree.cpp
    MarkTags.cpp
    Node.cpp
    SgfTokenizer.cpp
    TagTable.cpp
  DEPENDS base
)

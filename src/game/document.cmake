editor_add_layer(document
  SOURCES
    BoardEditorDoc.cpp
    CBaseEditorDoc.cpp
    DocumentCommands.cpp
    GoEditorDoc.cpp
    MoveCountCache.cpp
    TransformableBoardEditorDoc.cpp
  DEPENDS base record board config
)

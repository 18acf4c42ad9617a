# Installs the build in BUILD into a fresh PREFIX, checks that every file the
# desktop needs is in place, and runs the installed programs from outside the
# source and build trees.
#   cmake -DBUILD=... -DPREFIX=... -DRECORD=... -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

foreach(path
    bin/editor bin/editor-cli bin/jl-go-engine
    share/editor/ini/JL_SQLite_initialize.sql share/editor/ini/JL_MySQL_initialize.sql
    share/applications/editor.desktop share/mime/packages/editor-sgf.xml
    share/icons/hicolor/scalable/apps/editor.svg
    share/icons/hicolor/scalable/mimetypes/application-x-go-sgf.svg)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The desktop entry starts the editor with the file and claims the SGF type;
# the type is *.sgf.
file(READ "${PREFIX}/share/applications/editor.desktop" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=editor %f" "Icon=editor"
    "MimeType=application/x-go-sgf;")
  string(FIND "${entry}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\":\n${entry}")
  endif()
endforeach()
file(READ "${PREFIX}/share/mime/packages/editor-sgf.xml" type)
foreach(text [[type="application/x-go-sgf"]] [[<glob pattern="*.sgf"/>]] [[<icon name="application-x-go-sgf"/>]])
  string(FIND "${type}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the file type lacks ${text}:\n${type}")
  endif()
endforeach()
# Where the desktop's tool is there, it has read the file type into the
# prefix's database.
find_program(update_mime update-mime-database)
if(update_mime AND NOT EXISTS "${PREFIX}/share/mime/application/x-go-sgf.xml")
  message(FATAL_ERROR "update-mime-database did not take the file type")
endif()

# The installed programs work from a folder of their own.
set(work "${PREFIX}/work")
file(MAKE_DIRECTORY "${work}")
configure_file("${RECORD}" "${work}/game.sgf" COPYONLY)
execute_process(COMMAND "${PREFIX}/bin/editor-cli" info game.sgf WORKING_DIRECTORY "${work}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "moves")
  message(FATAL_ERROR "the installed editor-cli failed (${result}):\n${output}")
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
# The per-user store of this run stays in the prefix.
set(ENV{XDG_CONFIG_HOME} "${work}/config")
execute_process(COMMAND "${PREFIX}/bin/editor" --grab shown.png --grab-size 640x480 game.sgf
  WORKING_DIRECTORY "${work}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${work}/shown.png")
  message(FATAL_ERROR "the installed editor did not show the record (${result}):\n${output}")
endif()
file(REMOVE_RECURSE "${PREFIX}")

# The browser build's program (included by CMakeLists.txt when building with emcmake): the
# desktop main() on the window backend, compiled to thrustwick.js + thrustwick.wasm, with the
# resources of a desktop build packed into thrustwick.data, and the page beside them.
#
#   TW_WEB_RESOURCES   the resources/ folder a desktop build generated (the generators run on
#                      the build machine; their output is the same files on every platform)
set(TW_WEB_RESOURCES "" CACHE PATH "Generated resources/ folder of a desktop build")
if(NOT EXISTS "${TW_WEB_RESOURCES}/Fonts")
  message(FATAL_ERROR "TW_WEB_RESOURCES (${TW_WEB_RESOURCES}) holds no generated resources: build the desktop game first")
endif()

add_executable(thrustwick ${CMAKE_SOURCE_DIR}/shell/DesktopMain.cpp)
target_compile_options(thrustwick PRIVATE ${TW_WARNINGS})
target_link_libraries(thrustwick PRIVATE tw_game PkgConfig::SDL2)
# The packed resources are mounted at /resources; the profile folder is the page's choice.
target_compile_definitions(thrustwick PRIVATE TW_DEFAULT_RESOURCES="/resources" TW_VERSION="${PROJECT_VERSION}")
set(TW_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
target_link_options(thrustwick PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  # The profile lives in IndexedDB (engine/backend/web/PersistentFolder.cpp); the page reads
  # the file system for its tests.
  -lidbfs.js "-sEXPORTED_RUNTIME_METHODS=['FS']"
  # SDL's audio calls emscripten's autoResumeAudioContext and dynCall from JavaScript: the link
  # must keep them (named in a file: a '$' does not survive CMake's link rule).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TW_WEB_DIR}/library-functions.json
  --pre-js ${TW_WEB_DIR}/pre.js
  --preload-file ${TW_WEB_RESOURCES}@/resources)
set_target_properties(thrustwick PROPERTIES LINK_DEPENDS ${TW_WEB_DIR}/pre.js)

# The page beside the program (web/build.sh collects both into the build-web folder).
add_custom_command(TARGET thrustwick POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TW_WEB_DIR}/index.html $<TARGET_FILE_DIR:thrustwick>/index.html
  COMMENT "Writing the page beside thrustwick.js")

# Fails when a source file includes what its floor may not see. Run as:
#   cmake -DROOT=<repository> -P CheckIncludes.cmake
#
# Four rules, over every .h and .cpp of the floor folders:
#  1. A floor includes only itself and the floors below it (table below); inside the engine and
#     inside run/, a folder includes only itself and the folders listed for it.
#  2. No include climbs out of its folder ("../x.h"): includes name their floor from the top of
#     the repository, so the rules above can see them.
#  3. SDL's headers are included only where the engine talks to SDL (its backends, renderer and
#     textures, file helpers, audio engine, platform side) and in the desktop main().
#  4. The run's layer (run/loop/GameLayer.h) is included only inside run/: the floors above see
#     a run through run/loop/RunControl.h, its read-only state and its named operations.
# The build runs this before the engine is compiled; tests/shell/IncludeRulesTest.cpp shows that
# each rule refuses a tree that breaks it.

# Floors, lowest first, each with the floors it may include besides itself (the screens' two
# folders share a floor and do not see each other; screens/ below them holds the kit they share).
set(floors engine game profile run objectives screens overlays menus shell)
set(allowed_engine     "")
set(allowed_game       "engine")
set(allowed_profile    "engine;game")
set(allowed_run        "engine;game;profile")
set(allowed_objectives "engine;game;profile;run")
set(allowed_screens    "engine;game;profile;run;objectives")
set(allowed_overlays   "engine;game;profile;run;objectives;screens")
set(allowed_menus      "engine;game;profile;run;objectives;screens")
set(allowed_shell      "engine;game;profile;run;objectives;screens;overlays;menus")

# The engine's own folders, each with the folders it may include besides itself.
set(engine_input   "")
set(engine_core    "input")
set(engine_io      "input;core")
set(engine_render  "input;core;io")
set(engine_actions "input;core;io;render")
set(engine_ui      "input;core;io;render;actions")
set(engine_audio   "input;core;io")
set(engine_physics "input;core;io")
set(engine_bridge  "input;core;io")
set(engine_backend "input;core;io;render;actions;ui;audio;physics;bridge")

# run/'s folders, the same way: state <- objects <- contacts <- loop <- autopilot; the daily
# cave, bests and ghost sit on state and objects (the ghost is a sprite) beside the contacts.
set(run_state     "")
set(run_objects   "state")
set(run_contacts  "state;objects")
set(run_daily     "state;objects")
set(run_loop      "state;objects;contacts;daily")
set(run_autopilot "state;objects;contacts;daily;loop")

# The floors whose files sit in folders of their own, each folder in the tables above.
set(foldered_floors engine run)

# Where SDL's headers may appear: folders (with a trailing slash) and single files.
set(sdl_allowed engine/audio/ engine/backend/ engine/bridge/ engine/io/ engine/render/ shell/DesktopMain.cpp)

if(NOT ROOT)
  message(FATAL_ERROR "CheckIncludes.cmake: give the repository as -DROOT=<folder>")
endif()

set(failures "")

function(sdl_allowed_for rel result)
  foreach(place ${sdl_allowed})
    string(FIND "${rel}" "${place}" at)
    if(at EQUAL 0)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# Checks one include line of `rel` (in floor `floor`, folder `inner` of a foldered floor).
function(check_line rel floor inner line)
  if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./|.*/\\.\\./)")
    string(APPEND failures "  ${rel}: ${line} (an include climbs out of its folder; name the floor from the top)\n")
  endif()
  if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
    sdl_allowed_for("${rel}" ok)
    if(NOT ok)
      string(APPEND failures "  ${rel}: ${line} (SDL is included only inside the engine's SDL parts and the desktop main)\n")
    endif()
  endif()
  if(NOT floor STREQUAL "run" AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"run/loop/GameLayer\\.h\"")
    string(APPEND failures "  ${rel}: ${line} (outside run/ a run is seen through run/loop/RunControl.h)\n")
  endif()
  if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/")
    set(target "${CMAKE_MATCH_1}")
    list(FIND floors "${target}" is_floor)
    if(NOT is_floor EQUAL -1 AND NOT target STREQUAL floor)
      list(FIND allowed_${floor} "${target}" found)
      if(found EQUAL -1)
        string(APPEND failures "  ${rel}: ${line} (${floor}/ may not include ${target}/)\n")
      endif()
    endif()
    if(target STREQUAL floor AND NOT inner STREQUAL ""
       AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"${floor}/([a-z]+)/")
      set(to "${CMAKE_MATCH_1}")
      if(NOT to STREQUAL inner)
        list(FIND ${floor}_${inner} "${to}" found)
        if(found EQUAL -1)
          string(APPEND failures "  ${rel}: ${line} (${floor}/${inner} may not include ${floor}/${to})\n")
        endif()
      endif()
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

foreach(floor ${floors})
  if(NOT IS_DIRECTORY ${ROOT}/${floor})
    continue()
  endif()
  file(GLOB_RECURSE files ${ROOT}/${floor}/*.h ${ROOT}/${floor}/*.cpp)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${ROOT} ${file})
    set(inner "")
    list(FIND foldered_floors "${floor}" foldered)
    if(NOT foldered EQUAL -1)
      string(REGEX REPLACE "^${floor}/([^/]+)/.*" "\\1" inner "${rel}")
      if(inner STREQUAL rel OR NOT DEFINED ${floor}_${inner})
        string(APPEND failures "  ${rel}: ${floor}/${inner}/ has no place in the table of ${floor} folders\n")
        continue()
      endif()
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      check_line("${rel}" "${floor}" "${inner}" "${line}")
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Include rules broken:\n${failures}")
endif()

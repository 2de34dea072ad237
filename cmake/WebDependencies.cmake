# The libraries of the browser build (Emscripten): static builds from web/build-libs.sh in one
# prefix (TW_WEB_PREFIX), given the target names the desktop build gets from pkg-config and
# find_package, so the floors link the same names on both platforms. Linked by full path:
# emcc maps -lSDL2, -lpng, -lz, ... to its network "ports", which are never used.
set(TW_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built by web/build-libs.sh")
if(NOT EXISTS "${TW_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TW_WEB_PREFIX (${TW_WEB_PREFIX}) holds no libSDL2.a: run web/build-libs.sh (make web does)")
endif()

function(tw_web_library name)
  set(paths)
  foreach(lib ${ARGN})
    list(APPEND paths "${TW_WEB_PREFIX}/lib/${lib}")
  endforeach()
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${paths}"
    INTERFACE_INCLUDE_DIRECTORIES "${TW_WEB_PREFIX}/include;${TW_WEB_PREFIX}/include/SDL2")
endfunction()

tw_web_library(PkgConfig::SDL2 libSDL2_mixer.a libSDL2_image.a libSDL2.a)
tw_web_library(PkgConfig::PUGIXML libpugixml.a)
tw_web_library(PkgConfig::BOX2D libbox2d.a)
tw_web_library(PNG::PNG libpng16.a libz.a)

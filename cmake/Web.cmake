# The browser build's libraries: the same imported targets the native build gets from pkg-config,
# made from the wasm libraries of cmake/WebToolchain.cmake. GL comes from emscripten's WebGL2
# bindings, so the GL loader stands empty.
#
# pkg-config's answers are cached with the library folders they name, and scripts/web replaces a
# library's folder when its version or recipe changes: when the folders differ from those of the
# last configure, ask again rather than link what is gone.
get_filename_component(tunnix_web_libs_real "${TUNNIX_WEB_LIBS}" REALPATH)
set(tunnix_web_libs_seen "${tunnix_web_libs_real};${tunnix_web_markers}")
if(NOT tunnix_web_libs_seen STREQUAL TUNNIX_WEB_LIBS_SEEN)
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(var ${cached})
    if(var MATCHES "^(__pkg_config_checked_|pkgcfg_lib_)")
      unset(${var} CACHE)
    endif()
  endforeach()
  set(TUNNIX_WEB_LIBS_SEEN "${tunnix_web_libs_seen}" CACHE INTERNAL "The wasm library folders last configured with")
endif()
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(TEXT REQUIRED IMPORTED_TARGET freetype2 harfbuzz icu-uc)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)


# The font-subset tool runs at build time, so it is built for this machine with its own
# HarfBuzz (scripts/setup installs it), outside the cross toolchain.
find_program(TUNNIX_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
execute_process(
  COMMAND env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH -u PKG_CONFIG_SYSROOT_DIR
          pkg-config --cflags --libs harfbuzz-subset harfbuzz freetype2
  OUTPUT_VARIABLE host_subset_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE host_subset_found)
if(NOT host_subset_found EQUAL 0)
  message(FATAL_ERROR "The native HarfBuzz subsetter is missing: run scripts/setup")
endif()
separate_arguments(host_subset_flags UNIX_COMMAND "${host_subset_flags}")
set(TUNNIX_FONT_SUBSET ${CMAKE_BINARY_DIR}/host/tunnix_font_subset)
add_custom_command(OUTPUT ${TUNNIX_FONT_SUBSET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${TUNNIX_HOST_CXX} -std=c++20 -O2 -Wall -Wextra ${CMAKE_SOURCE_DIR}/tools/font_subset/FontSubset.cpp
          -o ${TUNNIX_FONT_SUBSET} ${host_subset_flags}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/font_subset/FontSubset.cpp
  COMMENT "Building the font-subset tool for this machine"
  VERBATIM)

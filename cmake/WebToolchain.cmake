# The browser build: emscripten's own toolchain, plus the libraries scripts/web built for wasm.
# TUNNIX_WEB_LIBS names their folder (scripts/web links build/web-libs to it); each library sits
# in a folder of its own with a .complete marker once its build finished. The cross build sees
# those folders and emscripten's sysroot only, never the host's /usr and its native libraries;
# pkg-config reads the libraries' own .pc files.
if(NOT DEFINED EMSCRIPTEN_ROOT_PATH)
  find_program(TUNNIX_EMCC emcc REQUIRED)
  get_filename_component(TUNNIX_EMCC_REAL "${TUNNIX_EMCC}" REALPATH)
  get_filename_component(EMSCRIPTEN_ROOT_PATH "${TUNNIX_EMCC_REAL}" DIRECTORY)
endif()
include("${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")

if(NOT TUNNIX_WEB_LIBS)
  if(DEFINED ENV{TUNNIX_WEB_LIBS})
    set(TUNNIX_WEB_LIBS "$ENV{TUNNIX_WEB_LIBS}")
  else()
    get_filename_component(TUNNIX_WEB_LIBS "${CMAKE_CURRENT_LIST_DIR}/../build/web-libs" ABSOLUTE)
  endif()
endif()
# try_compile projects run this file again: hand them the folder.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TUNNIX_WEB_LIBS)
if(NOT EXISTS "${TUNNIX_WEB_LIBS}")
  message(FATAL_ERROR "No wasm libraries in ${TUNNIX_WEB_LIBS}: run scripts/web libs first")
endif()

file(GLOB tunnix_web_markers "${TUNNIX_WEB_LIBS}/*/.complete")
set(tunnix_pkgconfig_dirs)
foreach(marker ${tunnix_web_markers})
  get_filename_component(lib_dir "${marker}" DIRECTORY)
  list(APPEND CMAKE_FIND_ROOT_PATH "${lib_dir}")
  list(APPEND CMAKE_PREFIX_PATH "${lib_dir}")
  if(EXISTS "${lib_dir}/lib/pkgconfig")
    list(APPEND tunnix_pkgconfig_dirs "${lib_dir}/lib/pkgconfig")
  endif()
endforeach()
string(REPLACE ";" ":" tunnix_pkgconfig_path "${tunnix_pkgconfig_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${tunnix_pkgconfig_path}")
set(ENV{PKG_CONFIG_PATH} "")
# pkg-config's results are absolute paths inside the folders above: no sysroot prefix for them.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)

# emscripten's link step runs tools that need Debian's node modules (acorn), which a node from
# another vendor does not see by itself; the preset sets the same for its own runs.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# The browser build's libraries: the same imported targets the native build gets from pkg-config,
# made from the wasm libraries of cmake/WebToolchain.cmake. GL comes from emscripten's WebGL2
# bindings, so the GL loader and the offscreen context stand empty.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(TEXT REQUIRED IMPORTED_TARGET freetype2 harfbuzz icu-uc)
pkg_check_modules(HB_SUBSET REQUIRED IMPORTED_TARGET harfbuzz-subset)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(PkgConfig::OSMESA INTERFACE IMPORTED)


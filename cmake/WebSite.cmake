# The site in build/web/site/: tunnix.js + tunnix.wasm (the game), tunnix.data (its files),
# the page, the web app manifest, the icons and a service worker that keeps it all for offline
# play. The page fetches the wasm and the data itself (a progress bar, and a message naming a file
# that fails to load) and turns the query string into the command line.
set(TUNNIX_SITE ${CMAKE_BINARY_DIR}/site)
set(TUNNIX_WEB_SOURCE ${CMAKE_SOURCE_DIR}/web)

# The data file's tree: /content (the content folder, its Latin faces cut to the characters of the
# shipped texts like the CJK face), /generated (the generated content) and /icu (ICU's data cut to
# the break iterators and the Thai dictionary).
set(TUNNIX_WEB_DATA ${CMAKE_BINARY_DIR}/data-root)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
file(GLOB icu_subset ${TUNNIX_WEB_LIBS}/icu-*/share/icu-subset/icudt*.dat)
if(NOT icu_subset)
  message(FATAL_ERROR "No ICU data subset in ${TUNNIX_WEB_LIBS}: run scripts/web libs")
endif()
list(GET icu_subset 0 icu_subset)
get_filename_component(icu_subset_name ${icu_subset} NAME)
set(latin_faces DejaVuSans.ttf DejaVuSans-Bold.ttf)
set(data_stamp ${CMAKE_BINARY_DIR}/data-root.stamp)
set(subset_commands)
foreach(face ${latin_faces})
  list(APPEND subset_commands
    COMMAND ${TUNNIX_FONT_SUBSET} --source content/fonts/${face}
            --out ${TUNNIX_WEB_DATA}/content/fonts/${face} --faces ${fallback_faces} --texts ${text_tables})
endforeach()
add_custom_command(OUTPUT ${data_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TUNNIX_WEB_DATA}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${TUNNIX_WEB_DATA}/content
  ${subset_commands}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TUNNIX_GENERATED_CONTENT} ${TUNNIX_WEB_DATA}/generated
  COMMAND ${CMAKE_COMMAND} -E copy ${icu_subset} ${TUNNIX_WEB_DATA}/icu/${icu_subset_name}
  COMMAND ${CMAKE_COMMAND} -E touch ${data_stamp}
  DEPENDS ${content_files} ${TUNNIX_CJK_SUBSET} ${icu_subset} ${TUNNIX_FONT_SUBSET}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Gathering the web data file's tree"
  VERBATIM)
add_custom_target(tunnix_web_data DEPENDS ${data_stamp})

set_target_properties(tunnix PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${TUNNIX_SITE}
  LINK_DEPENDS "${data_stamp};${CMAKE_SOURCE_DIR}/cmake/WebLibraryFunctions.json")
add_dependencies(tunnix tunnix_web_data)
target_link_options(tunnix PRIVATE
  # WebGL2 only (GL ES 3.0): the page explains itself where the browser has none.
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB
  -sENVIRONMENT=web
  # The save and analytics folder lives in IndexedDB.
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[ENV]
  # SDL's audio (built from source, not emscripten's port) calls JavaScript helpers that the port
  # would have brought in; one resumes the page's audio after the first touch or key, as
  # browsers require. They are named in a file: their names begin with a $, which no shell
  # should see.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/WebLibraryFunctions.json
  # A run that ends (a bad option, the game quitting) reaches the page's onExit with its code.
  -sEXIT_RUNTIME=1
  # The page hands over the wasm and the data it fetched; main runs once both are in.
  "SHELL:--preload-file ${TUNNIX_WEB_DATA}@/")

# The page, the manifest and the icons as they stand; the worker with the name of its cache made
# from the files it keeps, so a new build replaces the old cache.
set(site_static index.html manifest.webmanifest icons/tunnix-192.png icons/tunnix-512.png)
set(site_outputs)
foreach(file ${site_static})
  add_custom_command(OUTPUT ${TUNNIX_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${TUNNIX_WEB_SOURCE}/${file} ${TUNNIX_SITE}/${file}
    DEPENDS ${TUNNIX_WEB_SOURCE}/${file}
    VERBATIM)
  list(APPEND site_outputs ${TUNNIX_SITE}/${file})
endforeach()
add_custom_command(OUTPUT ${TUNNIX_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${TUNNIX_SITE} -DTEMPLATE=${TUNNIX_WEB_SOURCE}/sw.js.in
          "-DFILES=${site_static};tunnix.js;tunnix.wasm;tunnix.data"
          -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  DEPENDS tunnix ${site_outputs} ${TUNNIX_WEB_SOURCE}/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  VERBATIM)
add_custom_target(tunnix_site ALL DEPENDS ${site_outputs} ${TUNNIX_SITE}/sw.js)

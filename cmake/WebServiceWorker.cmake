# Writes SITE/sw.js from TEMPLATE: the files it keeps (FILES, paths inside SITE) and a cache
# name made from their contents, so every change to the site installs a new cache and the
# worker drops the old one.
set(digest_input "")
set(file_list "")
foreach(file ${FILES})
  file(SHA256 "${SITE}/${file}" sum)
  string(APPEND digest_input "${file} ${sum}\n")
  string(APPEND file_list "  \"${file}\",\n")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING "${digest}" 0 16 CACHE_VERSION)
set(SITE_FILES "${file_list}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)

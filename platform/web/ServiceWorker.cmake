# Writes the page's service worker (sw.js) from its template with the list of the page's files and a
# version that changes whenever any of them does (run at build time: cmake -P with PAGE_DIR, TEMPLATE and
# FILES, the file names separated by commas).
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
foreach(file ${FILES})
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND hashes "${file}:${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 KORVANE_PAGE_VERSION)
list(JOIN FILES "," KORVANE_PAGE_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)

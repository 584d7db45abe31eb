# The web page (make web): korvane.js, korvane.wasm and korvane.data (the game's data files) beside our own
# index.html and page.js in build-web/page/. The browser's animation frames run the game's frame loop (no
# ASYNCIFY: nothing in the game waits); the save folder lives in IndexedDB.
set(KORVANE_WEB_DATA_DIR ${PROJECT_SOURCE_DIR}/build/data CACHE PATH "The data files the page packages")
set(page_dir ${CMAKE_BINARY_DIR}/page)

add_executable(korvane ${PROJECT_SOURCE_DIR}/platform/WebMain.cpp)
target_link_libraries(korvane PRIVATE korvane_options korvane_platform korvane_game)
set_target_properties(korvane PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_dir})
target_link_options(korvane PRIVATE
  -O2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,HEAP16,addRunDependency,removeRunDependency
  "SHELL:--preload-file ${KORVANE_WEB_DATA_DIR}@/data")
file(GLOB data_files CONFIGURE_DEPENDS ${KORVANE_WEB_DATA_DIR}/*)
set_property(TARGET korvane APPEND PROPERTY LINK_DEPENDS ${data_files})

foreach(file index.html page.js)
  configure_file(${PROJECT_SOURCE_DIR}/platform/web/${file} ${page_dir}/${file} COPYONLY)
endforeach()

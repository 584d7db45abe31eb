# The web page (make web): korvane.js, korvane.wasm and korvane.data (the game's data files) beside our own
# index.html, page.js, sound.js and sound-worklet.js in build-web/page/. The game's blocking loops yield to the browser through
# ASYNCIFY; the save folder lives in IndexedDB.
set(KORVANE_WEB_DATA_DIR ${PROJECT_SOURCE_DIR}/build/data CACHE PATH "The data files the page packages")
set(page_dir ${CMAKE_BINARY_DIR}/page)

add_executable(korvane ${PROJECT_SOURCE_DIR}/platform/WebMain.cpp)
target_link_libraries(korvane PRIVATE korvane_options korvane_platform korvane_game)
set_target_properties(korvane PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_dir})
target_link_options(korvane PRIVATE
  -O2 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,HEAP16,HEAPF32,addRunDependency,removeRunDependency
  "SHELL:--preload-file ${KORVANE_WEB_DATA_DIR}@/data")
file(GLOB data_files CONFIGURE_DEPENDS ${KORVANE_WEB_DATA_DIR}/*)
set_property(TARGET korvane APPEND PROPERTY LINK_DEPENDS ${data_files})

foreach(file index.html page.js sound.js sound-worklet.js)
  configure_file(${PROJECT_SOURCE_DIR}/platform/web/${file} ${page_dir}/${file} COPYONLY)
endforeach()

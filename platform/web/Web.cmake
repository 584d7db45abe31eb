# The web page (make web): korvane.js, korvane.wasm and korvane.data (the game's data files) beside our own
# page, its scripts (page.js, saves.js, controls.js, keyhelp.js, sound.js and sound-worklet.js), the app
# manifest, the icons and the service worker in build-web/page/. The game's blocking loops yield to the
# browser through ASYNCIFY; the saved game and the settings are kept in IndexedDB by the page.
set(KORVANE_WEB_DATA_DIR ${PROJECT_SOURCE_DIR}/build/data CACHE PATH "The data files the page packages")
# The page's icons, made by the Linux build beside its data.
set(web_icon_dir ${KORVANE_WEB_DATA_DIR}/../web-icons)
set(page_dir ${CMAKE_BINARY_DIR}/page)

add_executable(korvane ${PROJECT_SOURCE_DIR}/platform/WebMain.cpp)
target_link_libraries(korvane PRIVATE korvane_options korvane_platform korvane_game)
set_target_properties(korvane PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_dir})
target_link_options(korvane PRIVATE
  -O3 -msimd128 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=FS,HEAP16,HEAPF32,UTF8ToString,addRunDependency,removeRunDependency
  "SHELL:--preload-file ${KORVANE_WEB_DATA_DIR}@/data")
file(GLOB data_files CONFIGURE_DEPENDS ${KORVANE_WEB_DATA_DIR}/*)
set_property(TARGET korvane APPEND PROPERTY LINK_DEPENDS ${data_files})

set(page_sources index.html page.js saves.js controls.js keyhelp.js sound.js sound-worklet.js korvane.webmanifest)
foreach(file ${page_sources})
  configure_file(${PROJECT_SOURCE_DIR}/platform/web/${file} ${page_dir}/${file} COPYONLY)
endforeach()
set(page_icons icon-32.png icon-192.png icon-512.png icon-maskable-512.png)
foreach(file ${page_icons})
  configure_file(${web_icon_dir}/${file} ${page_dir}/${file} COPYONLY)
endforeach()

# The service worker names every file it keeps for offline play, and its version follows their contents.
set(page_files ${page_sources} ${page_icons} korvane.js korvane.wasm korvane.data)
string(REPLACE ";" "," page_files "${page_files}")
add_custom_target(korvane_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} -DTEMPLATE=${PROJECT_SOURCE_DIR}/platform/web/sw.js
          -DFILES=${page_files} -P ${PROJECT_SOURCE_DIR}/platform/web/ServiceWorker.cmake
  DEPENDS korvane
  COMMENT "Writing the page's service worker")

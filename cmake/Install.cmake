# What `cmake --install` (and `make install`) puts under the prefix: the game, exactly the generated files
# that tools/data.sha256 names (never a save record or lock that a run from the build tree left in
# build/data/), the desktop entry, icons and AppStream metainfo under the application's id, the man page
# when doc/korvane.6 is there, and the licence and font notice. Installed, the game reads its data from
# share/korvane/ and keeps its saves in the user's XDG data directory, never under the prefix.
include(GNUInstallDirs)
option(KORVANE_INSTALL_LICENSES "Install LICENSE and NOTICE into share/licenses/korvane (distributions may ship them their own way)" ON)

install(TARGETS korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(manifest ${PROJECT_SOURCE_DIR}/tools/data.sha256)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
file(STRINGS ${manifest} manifest_lines)
foreach(line ${manifest_lines})
  string(REGEX REPLACE "^[0-9a-f]+  " "" generated "${line}")
  get_filename_component(folder ${generated} DIRECTORY)
  if(folder STREQUAL "data")
    install(FILES ${CMAKE_BINARY_DIR}/${generated} DESTINATION ${CMAKE_INSTALL_DATADIR}/korvane)
  elseif(folder MATCHES "^icons/")
    install(FILES ${CMAKE_BINARY_DIR}/${generated} DESTINATION ${CMAKE_INSTALL_DATADIR}/${folder})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/${KORVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/${KORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The man page is written beside the code; it is installed once it is there.
if(EXISTS ${PROJECT_SOURCE_DIR}/doc/korvane.6)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/korvane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
if(KORVANE_INSTALL_LICENSES)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICE
          DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/korvane)
endif()

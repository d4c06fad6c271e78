# Installs the build into a fresh folder, as `cmake --install` does for a package, and checks
# that exactly the files a desktop expects land there, and that the installed program plays the
# demo from the PATH.
#   cmake -DBUILD=DIR -DWORK=DIR -DWINDOW=ON|OFF -DPNG_ICON=ON|OFF -P installed_files.cmake
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/usr)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}")
endif()

set(wanted
  bin/wildhaul
  games/wildhaul
  share/applications/com.wildhaul.trucks.desktop
  share/doc/wildhaul/changelog.gz
  share/doc/wildhaul/copyright
  share/lintian/overrides/wildhaul
  share/icons/hicolor/scalable/apps/wildhaul.svg
  share/man/man6/wildhaul.6.gz
  share/metainfo/com.wildhaul.trucks.metainfo.xml
  share/wildhaul/demo.scn)
if(WINDOW)
  list(APPEND wanted bin/wildhaul-window share/man/man6/wildhaul-window.6.gz)
endif()
if(PNG_ICON)
  list(APPEND wanted share/icons/hicolor/256x256/apps/wildhaul.png share/wildhaul/icon.png)
endif()
list(SORT wanted)
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
list(SORT found)
if(NOT found STREQUAL wanted)
  string(REPLACE ";" "\n  " f "${found}")
  string(REPLACE ";" "\n  " w "${wanted}")
  message(FATAL_ERROR "installed:\n  ${f}\nwanted:\n  ${w}")
endif()

# The PNG icon is the size the theme's folder says.
if(PNG_ICON)
  file(READ ${prefix}/share/icons/hicolor/256x256/apps/wildhaul.png header LIMIT 24 HEX)
  # The PNG signature, then IHDR's width and height: 256 × 256.
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d494844520000010000000100$")
    message(FATAL_ERROR "the 256x256 icon is not a 256 x 256 PNG: ${header}")
  endif()
endif()

# Found on the PATH, the installed program plays the built-in demo to its end, and knows its version.
set(ENV{PATH} "${prefix}/bin:$ENV{PATH}")
execute_process(COMMAND wildhaul --headless --data-dir ${WORK}/data RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "\n[0-9]+ passed, 0 failed\n$")
  message(FATAL_ERROR "the installed wildhaul --headless ended ${status}:\n${out}${err}")
endif()
set(programs wildhaul)
if(WINDOW)
  list(APPEND programs wildhaul-window)
endif()
foreach(program ${programs})
  execute_process(COMMAND ${program} --version RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^wildhaul [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "the installed ${program} --version said (${status}): ${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

# The page (scripts/web): wildhaul-web.{js,wasm,data} and the page's own files in web/page/,
# all copied to build-web/page/ by scripts/web. The data file holds the UI's font at the path
# the window reads it from.
add_executable(wildhaul-web ${CMAKE_CURRENT_SOURCE_DIR}/src/app/web/browser_main.cpp)
target_link_libraries(wildhaul-web PRIVATE wh_window)
set(WH_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

target_link_options(wildhaul-web PRIVATE
  -lidbfs.js
  --preload-file ${WH_WEB_FONT}@${WH_WEB_FONT}
  -sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,FS,IDBFS,addRunDependency,removeRunDependency]
  -sEXPORTED_FUNCTIONS=[_main,_wh_web_read,_wh_web_ui,_wh_web_project]
  --js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_helpers.js)
set_property(TARGET wildhaul-web APPEND PROPERTY LINK_DEPENDS ${WH_WEB_FONT} ${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_helpers.js)

# The headless program and the unit tests run under node, on the machine's own files.
set(WH_WEB_NODE_LINK -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
target_link_options(wildhaul PRIVATE ${WH_WEB_NODE_LINK})

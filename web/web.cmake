# The browser build's libraries, configured by scripts/web (emcmake): the same targets the desktop
# build finds among Debian's packages, made from what scripts/web built for the web once
# (WH_WEB_PATHS names the file that says where). The game's sources are the desktop's.
if(NOT WH_WEB_PATHS)
  message(FATAL_ERROR "the browser build is configured by scripts/web (it passes WH_WEB_PATHS)")
endif()
include(${WH_WEB_PATHS})

# The web tree's tests run under node; 3.1.6's loader would fetch() its .wasm where node has fetch.
find_program(WH_NODE node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WH_NODE} --no-experimental-fetch)

# C++ exceptions are off by default in emscripten; the game's errors are exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# EM_JS's $0 is an extension -Wpedantic names. Clang 14 finds the coroutine machinery in
# std::experimental (platform/std_compat.h) and says that will end with LLVM 15.
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)

enable_language(C)  # the SQLite amalgamation
add_library(wh_web_sqlite3 STATIC ${WH_WEB_SQLITE_SRC}/sqlite3.c)
target_include_directories(wh_web_sqlite3 SYSTEM PUBLIC ${WH_WEB_SQLITE_SRC})
# One thread; no extensions to load; the file's locks are the browser tab's (Web Locks).
target_compile_definitions(wh_web_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(wh_web_sqlite3 PRIVATE -w -Wno-error -O2)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE wh_web_sqlite3)

# glm, stb: header folders holding only them (the host's /usr/include would bring glibc's).
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${WH_WEB_INCLUDE})
# Debian's libstb is a desktop library: its two image codecs the game uses are built here.
file(WRITE ${CMAKE_BINARY_DIR}/stb_images.c
     "#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n"
     "#include <stb_image.h>\n#include <stb_image_write.h>\n")
add_library(wh_web_stb STATIC ${CMAKE_BINARY_DIR}/stb_images.c)
target_include_directories(wh_web_stb SYSTEM PUBLIC ${WH_WEB_INCLUDE}/stb)
target_compile_options(wh_web_stb PRIVATE -w -Wno-error)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE wh_web_stb)

# GoogleTest from Debian's source, built here without threads (it makes the GTest:: names itself).
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main gmock gmock_main)
  target_compile_options(${lib} PRIVATE -w -Wno-error)
endforeach()

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_link_libraries(SDL2::SDL2 INTERFACE ${WH_WEB_SDL2_LIB})
# Not SYSTEM: emcc puts an SDL 1 of its own on the system path, ahead of every -isystem.
target_include_directories(SDL2::SDL2 INTERFACE ${WH_WEB_SDL2_INCLUDE})
add_library(wh_web_imgui STATIC ${WH_WEB_IMGUI_SRC}/imgui.cpp ${WH_WEB_IMGUI_SRC}/imgui_draw.cpp
            ${WH_WEB_IMGUI_SRC}/imgui_tables.cpp ${WH_WEB_IMGUI_SRC}/imgui_widgets.cpp)
target_include_directories(wh_web_imgui SYSTEM PUBLIC ${WH_WEB_IMGUI_SRC})
target_compile_options(wh_web_imgui PRIVATE -w -Wno-error)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_link_libraries(PkgConfig::IMGUI INTERFACE wh_web_imgui)
# WebGL 2 is OpenGL ES 3.0; emscripten's own GLES3 headers.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
target_link_options(PkgConfig::GLESV2 INTERFACE -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
set(WH_IMGUI_BACKENDS ${WH_WEB_IMGUI_SRC}/backends)
set(WH_IMGUI_BACKEND_HEADERS ${WH_WEB_IMGUI_SRC}/backends)
foreach(found SDL2_FOUND IMGUI_FOUND GLESV2_FOUND STB_FOUND)
  set(${found} TRUE)
endforeach()

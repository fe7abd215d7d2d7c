# The browser build (`make web`), included by CMakeLists.txt under emcmake:
# the engine and the game compiled with Debian's emscripten and linked against
# the libraries web/build-deps.sh built into ESCAPE_WEB_DEPS, into a static
# site in ESCAPE_WEB_SITE: our page, escape.js, escape.wasm and the game's
# data packed as escape.data. No tests, benchmark or install here.
set(ESCAPE_WEB_DEPS "" CACHE PATH "Where web/build-deps.sh installed the browser build's libraries")
set(ESCAPE_WEB_SITE "${CMAKE_CURRENT_BINARY_DIR}/site" CACHE PATH "Where the browser build's site is put")
if(NOT EXISTS "${ESCAPE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in '${ESCAPE_WEB_DEPS}' (ESCAPE_WEB_DEPS): run `make web`")
endif()

# The scene loader reports a broken file by throwing; emscripten only
# catches with this on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The program is most of the page's download, so it is built for size, as
# web/build-deps.sh builds the libraries, and our own code is optimised
# whole at the link (about 26 KB less gzipped wasm).
add_compile_options(-Os -flto)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/src/*.cpp)
add_library(escape_engine STATIC ${ENGINE_SOURCES})
target_include_directories(escape_engine PUBLIC engine/include
  PRIVATE engine/src ${ESCAPE_WEB_DEPS}/include/SDL2 ${ESCAPE_WEB_DEPS}/include)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX ".*/game/main\\.cpp$")
add_library(escape_game STATIC ${GAME_SOURCES})
target_include_directories(escape_game PUBLIC game)
target_link_libraries(escape_game PUBLIC escape_engine)

# Packed into the module's file system at /game, where the program looks
# for its data.
set(ESCAPE_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/scene" CACHE PATH "The game's data, packed into the page")
file(GLOB_RECURSE ESCAPE_DATA_FILES CONFIGURE_DEPENDS ${ESCAPE_DATA_DIR}/*)

# The font cut to the game's characters, as the native build ships it: the
# whole font would be more than half the download.
include(cmake/font_subset.cmake)
# The pictures packed as the install ships them, in place of the plain ones.
include(cmake/picture_pack.cmake)

add_executable(escape game/main.cpp engine/entry/sdl_main.cpp)
target_include_directories(escape PRIVATE ${ESCAPE_WEB_DEPS}/include/SDL2)
add_dependencies(escape escape_font escape_pictures)
set_target_properties(escape PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${ESCAPE_WEB_SITE}")
target_compile_definitions(escape PRIVATE ESCAPE_DATA_DIR="/game" ESCAPE_INSTALLED_DATA_DIR="/game"
  ESCAPE_FONT_DIR="/fontcut" ESCAPE_VERSION="${PROJECT_VERSION}" ESCAPE_APP_ID="${ESCAPE_APP_ID}")
# By full path: -lSDL2_mixer and the like name emscripten's own ports, which
# download their sources when linked.
foreach(lib SDL2_mixer SDL2_image SDL2_ttf harfbuzz freetype SDL2 lz4 z)
  target_link_libraries(escape PRIVATE ${ESCAPE_WEB_DEPS}/lib/lib${lib}.a)
endforeach()
target_link_libraries(escape PRIVATE escape_game)
target_link_options(escape PRIVATE
  -Os -flto
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web
  # The program returns from main only when it cannot start; the page then
  # hears its status (Module.onExit). Playing, the page's frames keep it going.
  -sEXIT_RUNTIME=1
  # SDL built outside emscripten's ports calls two of emscripten's
  # JavaScript helpers that nothing else pulls in; the list is read from a
  # file because its entries start with '$'.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-funcs.json"
  # What the page calls: the back gesture, and the test's look at the game.
  "-sEXPORTED_FUNCTIONS=['_main','_escape_back','_escape_locate','_escape_frames','_escape_shown','_escape_store']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  "--pre-js=${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
  "--exclude-file=${ESCAPE_DATA_DIR}/font/MTLmr3m.ttf"
  "--exclude-file=*.svg"
  "--preload-file=${ESCAPE_DATA_DIR}@/game"
  "--preload-file=${ESCAPE_PICTURES_DIR}@/game/pictures"
  "--preload-file=${ESCAPE_FONT_DIR}/font@/fontcut/font")
set_property(TARGET escape APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js ${ESCAPE_DATA_FILES}
  ${ESCAPE_FONT} ${ESCAPE_PACKED_PICTURES})

# The page, its manifest and icons beside the program. Phones ask for PNG
# icons (192 and 512 pixels, a "maskable" one with the picture inside the
# part every mask keeps, and Apple's 180-pixel touch icon on an opaque
# ground), rasterised from the game's own icon. The flat icon needs no more
# than a palette, so each is quantised (about half the bytes, no visible
# change): they are part of the first visit's download.
find_program(RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(PNGQUANT pngquant NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(icon ${ESCAPE_DATA_DIR}/pictures/ui/app_icon.svg)
set(ground "#3B2A20")
set(page_files index.html manifest.webmanifest icon.svg icon-192.png icon-512.png icon-maskable-512.png
  apple-touch-icon.png)
list(TRANSFORM page_files PREPEND ${ESCAPE_WEB_SITE}/ OUTPUT_VARIABLE page_outputs)
add_custom_command(OUTPUT ${page_outputs}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${ESCAPE_WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest
          ${ESCAPE_WEB_SITE}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${ESCAPE_WEB_SITE}/icon.svg
  COMMAND ${RSVG_CONVERT} -w 192 -h 192 -o ${ESCAPE_WEB_SITE}/icon-192.png ${icon}
  COMMAND ${RSVG_CONVERT} -w 512 -h 512 -o ${ESCAPE_WEB_SITE}/icon-512.png ${icon}
  COMMAND ${RSVG_CONVERT} -w 410 -h 410 --page-width 512 --page-height 512 --left 51 --top 51 -b ${ground}
          -o ${ESCAPE_WEB_SITE}/icon-maskable-512.png ${icon}
  COMMAND ${RSVG_CONVERT} -w 180 -h 180 -b ${ground} -o ${ESCAPE_WEB_SITE}/apple-touch-icon.png ${icon}
  COMMAND ${PNGQUANT} --quality=90-100 --speed 1 --strip --force --ext .png ${ESCAPE_WEB_SITE}/icon-192.png
          ${ESCAPE_WEB_SITE}/icon-512.png ${ESCAPE_WEB_SITE}/icon-maskable-512.png ${ESCAPE_WEB_SITE}/apple-touch-icon.png
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest ${icon}
  VERBATIM)

# The service worker, last: its cache is named after every file it keeps.
set(cached_files ${page_files} escape.js escape.wasm escape.data)
add_custom_command(OUTPUT ${ESCAPE_WEB_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${ESCAPE_WEB_SITE} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js
          "-DFILES=${cached_files}" -P ${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.cmake
  DEPENDS escape ${page_outputs} ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js
          ${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.cmake
          ${ESCAPE_WEB_SITE}/escape.js ${ESCAPE_WEB_SITE}/escape.wasm ${ESCAPE_WEB_SITE}/escape.data
  VERBATIM)
add_custom_target(escape_page ALL DEPENDS ${page_outputs} ${ESCAPE_WEB_SITE}/sw.js)

# Included by the native build and the browser build alike.
# The font cut down to the characters the game's texts use (scene/ JSON and
# the C++ string literals, the engine's stand-in adverts included): 2.8 MB
# shipped become a few tens of kilobytes. A changed text cuts it again. The
# built game, the tests and the install all use this one, in
# ${ESCAPE_FONT_DIR}/font beside its licence.
set(ESCAPE_FONT_DIR "${CMAKE_CURRENT_BINARY_DIR}/data")
set(ESCAPE_FONT "${ESCAPE_FONT_DIR}/font/MTLmr3m.ttf")
# Debian's python3 holds fontTools (python3-fonttools); a python3 earlier on
# the PATH may not.
find_package(Python3 COMPONENTS Interpreter)
set(ESCAPE_PYTHON_CANDIDATES ${Python3_EXECUTABLE} /usr/bin/python3)
unset(ESCAPE_FONT_PYTHON)
foreach(candidate IN LISTS ESCAPE_PYTHON_CANDIDATES)
  if(NOT ESCAPE_FONT_PYTHON AND EXISTS "${candidate}")
    execute_process(COMMAND "${candidate}" -c "import fontTools.subset" RESULT_VARIABLE no_fonttools
                    OUTPUT_QUIET ERROR_QUIET)
    if(no_fonttools EQUAL 0)
      set(ESCAPE_FONT_PYTHON "${candidate}")
    endif()
  endif()
endforeach()
if(NOT ESCAPE_FONT_PYTHON)
  message(FATAL_ERROR "cutting the font needs Python's fontTools: apt-get install python3-fonttools")
endif()
file(GLOB_RECURSE ESCAPE_TEXT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scene/*.json ${PROJECT_SOURCE_DIR}/game/*.cpp
     ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/engine/src/*.cpp ${PROJECT_SOURCE_DIR}/engine/src/*.h)
add_custom_command(
  OUTPUT ${ESCAPE_FONT} ${ESCAPE_FONT_DIR}/font/LICENSE-MTLmr3m.txt
  COMMAND ${ESCAPE_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/tools/subset_font.py
          --font ${PROJECT_SOURCE_DIR}/scene/font/MTLmr3m.ttf --out ${ESCAPE_FONT} ${ESCAPE_TEXT_FILES}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/scene/font/LICENSE-MTLmr3m.txt ${ESCAPE_FONT_DIR}/font/
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/subset_font.py ${PROJECT_SOURCE_DIR}/scene/font/MTLmr3m.ttf
          ${PROJECT_SOURCE_DIR}/scene/font/LICENSE-MTLmr3m.txt ${ESCAPE_TEXT_FILES}
  COMMENT "Cutting the font down to the characters the game's texts use"
  VERBATIM)
add_custom_target(escape_font ALL DEPENDS ${ESCAPE_FONT})

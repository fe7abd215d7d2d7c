# Included by the native build and the browser build alike.
# The scene's SVG pictures gzipped into ${ESCAPE_PICTURES_DIR}, beside the
# cut font: what the install and the browser's data ship instead of the
# plain text in scene/pictures (a sixth of its size). The game run from the
# build folder reads the plain pictures of the source tree.
set(ESCAPE_PICTURES_DIR "${CMAKE_CURRENT_BINARY_DIR}/data/pictures")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE ESCAPE_PICTURE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scene/pictures/*.svg)
set(ESCAPE_PACKED_PICTURES "")
foreach(svg IN LISTS ESCAPE_PICTURE_SOURCES)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/scene/pictures ${svg})
  list(APPEND ESCAPE_PACKED_PICTURES ${ESCAPE_PICTURES_DIR}/${rel}z)
endforeach()
add_custom_command(
  OUTPUT ${ESCAPE_PACKED_PICTURES}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/pack_pictures.py
          --source ${PROJECT_SOURCE_DIR}/scene/pictures --out ${ESCAPE_PICTURES_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/pack_pictures.py ${ESCAPE_PICTURE_SOURCES}
  COMMENT "Packing the pictures for shipping"
  VERBATIM)
add_custom_target(escape_pictures ALL DEPENDS ${ESCAPE_PACKED_PICTURES})

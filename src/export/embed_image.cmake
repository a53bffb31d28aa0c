# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the C++ source that holds assembled 6502 images as constant arrays.
# Called as: cmake -DIMAGE_DIR=dir -DPREFIX=raster -DKINDS=hires;mc;petscii
#   -DSIZE_NAME=raster_routine_size -DHEADER=export/raster_routine.h -DOUTPUT=file.cpp -P this
# Each IMAGE_DIR/<PREFIX>_<kind>.bin becomes the array code_<PREFIX>_<kind>; the compiler
# refuses an image whose size is not the one HEADER names SIZE_NAME. SYMBOLS, when given,
# pairs constants of HEADER with labels of the assembler's symbol list
# IMAGE_DIR/<PREFIX>_<kind>.sym (raster_routine_base_color=base_color;...), and the
# compiler refuses a constant whose label has another value in a kind that has it; a label
# that no kind has stops the script.

set(source "// Generated at build time from 6502 assembler source; do not edit.\n")
string(APPEND source "#include \"${HEADER}\"\n\n#include <iterator>\n")

foreach(kind IN LISTS KINDS)
  set(image ${IMAGE_DIR}/${PREFIX}_${kind}.bin)
  file(READ ${image} hex HEX)
  # 16 bytes a line, each as 0xNN.
  string(LENGTH "${hex}" hex_length)
  set(lines "")
  set(offset 0)
  while(offset LESS hex_length)
    string(SUBSTRING "${hex}" ${offset} 32 chunk)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " chunk "${chunk}")
    string(STRIP "${chunk}" chunk)
    string(APPEND lines "    ${chunk}\n")
    math(EXPR offset "${offset} + 32")
  endwhile()
  set(bytes ${PREFIX}_${kind}_bytes)
  string(APPEND source "\nstatic constexpr guint8 ${bytes}[] = {\n${lines}};\n")
  string(APPEND source "static_assert(std::size(${bytes}) == ${SIZE_NAME},\n")
  string(APPEND source "              \"the assembled ${PREFIX}_${kind} is not ${SIZE_NAME} bytes long\");\n")
  string(APPEND source "const std::array<guint8, ${SIZE_NAME}> code_${PREFIX}_${kind} = std::to_array(${bytes});\n")

  if(SYMBOLS)
    # The symbol list, a "label = $value" a line, read once into <kind>_symbol_<label>.
    file(STRINGS ${IMAGE_DIR}/${PREFIX}_${kind}.sym symbol_lines)
    foreach(line IN LISTS symbol_lines)
      if(line MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*= \\$([0-9a-fA-F]+)")
        set(${kind}_symbol_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
      endif()
    endforeach()
    foreach(pair IN LISTS SYMBOLS)
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 constant)
      list(GET pair 1 label)
      if(DEFINED ${kind}_symbol_${label})
        set(found_${label} TRUE)
        string(APPEND source "static_assert(${constant} == 0x${${kind}_symbol_${label}},\n")
        string(APPEND source "              \"${constant} is not ${label} of the assembled ${PREFIX}_${kind}\");\n")
      endif()
    endforeach()
  endif()
endforeach()

foreach(pair IN LISTS SYMBOLS)
  string(REGEX REPLACE "^.*=" "" label "${pair}")
  if(NOT found_${label})
    message(FATAL_ERROR "no assembled ${PREFIX} image has the label ${label}")
  endif()
endforeach()

# An unchanged source keeps its time stamp, so nothing is recompiled needlessly.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${source}" @ONLY)

# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the C++ source that holds assembled 6502 images as constant arrays.
# Called as: cmake -DIMAGE_DIR=dir -DPREFIX=raster -DKINDS=hires;mc;petscii -DSIZE=767
#   -DSIZE_NAME=raster_routine_size -DHEADER=export/raster_routine.h -DOUTPUT=file.cpp -P this
# Each IMAGE_DIR/<PREFIX>_<kind>.bin becomes the array code_<PREFIX>_<kind> of SIZE bytes.

set(source "// Generated at build time from 6502 assembler source; do not edit.\n")
string(APPEND source "#include \"${HEADER}\"\n")

foreach(kind IN LISTS KINDS)
  set(image ${IMAGE_DIR}/${PREFIX}_${kind}.bin)
  file(SIZE ${image} size)
  if(NOT size EQUAL SIZE)
    message(FATAL_ERROR "${image} has ${size} bytes instead of ${SIZE}")
  endif()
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
  string(APPEND source "\nconst std::array<guint8, ${SIZE_NAME}> code_${PREFIX}_${kind} = {\n${lines}};\n")
endforeach()

# An unchanged source keeps its time stamp, so nothing is recompiled needlessly.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${source}" @ONLY)

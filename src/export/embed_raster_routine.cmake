# Writes the C++ source that holds the assembled raster routine images.
# Called as: cmake -DIMAGE_DIR=dir -DKINDS=hires;mc;petscii -DOUTPUT=file.cpp -P this
# Each IMAGE_DIR/raster_<kind>.bin becomes the array code_raster_<kind>.

set(image_size 767)

set(source "// Generated at build time from raster_routine.asm; do not edit.\n")
string(APPEND source "#include \"export/raster_routine.h\"\n")

foreach(kind IN LISTS KINDS)
  set(image ${IMAGE_DIR}/raster_${kind}.bin)
  file(SIZE ${image} size)
  if(NOT size EQUAL image_size)
    message(FATAL_ERROR "${image} has ${size} bytes instead of ${image_size}")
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
  string(APPEND source "\nconst std::array<guint8, raster_routine_size> code_raster_${kind} = {\n${lines}};\n")
endforeach()

# An unchanged source keeps its time stamp, so nothing is recompiled needlessly.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${source}" @ONLY)

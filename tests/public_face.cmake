# The front ends speak to the engine through its public headers alone: fails when a file of app/
# or cli/ includes a header of the engine's layers (engine/...) rather than one of
# engine/include/tavrin/ ("tavrin/..."), or when a public header includes a private one.
# Run as cmake -DSOURCE_DIR=... -P public_face.cmake.
file(GLOB_RECURSE front_ends
  "${SOURCE_DIR}/app/*.h" "${SOURCE_DIR}/app/*.cpp" "${SOURCE_DIR}/cli/*.h" "${SOURCE_DIR}/cli/*.cpp")
file(GLOB public_headers "${SOURCE_DIR}/engine/include/tavrin/*.h")
set(offences "")
foreach(file IN LISTS front_ends public_headers)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*engine/")
  foreach(line IN LISTS includes)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    string(STRIP "${line}" line)
    string(APPEND offences "  ${relative}: ${line}\n")
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "Only the engine's public headers (\"tavrin/...\") may be included here:\n"
    "${offences}")
endif()
list(LENGTH front_ends count)
message(STATUS "${count} files of the front ends include only the engine's public headers")

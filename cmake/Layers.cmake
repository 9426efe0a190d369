# The layers of the code, enforced by include paths.
#
# Every header is included by its path from the source root
# ("common/settings_key.h", "device/core/device.h"). Instead of the source
# root, a target gets one folder per top-level folder it may include, each
# holding just a link to that folder:
#
#   trilune_sees(TARGET SCOPE folder...)
#
# so that an include of any other folder fails to compile. Product code
# (common/ and the deliverables) sees platform/ and its own folders, the
# device sees everything but the product folders (WString of common/ aside).
#
#   trilune_product_code(TARGET)
#
# also puts stand-ins for the Linux libraries' headers (SQLite, libsodium,
# libical) in front of the system's, each an #error, since those headers sit
# in the compiler's default path; Qt's never are.

set(TRILUNE_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

function(trilune_sees TARGET SCOPE)
  foreach(folder ${ARGN})
    set(view ${TRILUNE_LAYERS_DIR}/${folder})
    if(NOT EXISTS ${view}/${folder})
      file(MAKE_DIRECTORY ${view})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${TARGET} ${SCOPE} ${view})
  endforeach()
endfunction()

function(trilune_product_code TARGET)
  target_include_directories(${TARGET} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/product_only)
endfunction()

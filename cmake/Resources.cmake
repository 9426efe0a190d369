# Resource scripts of the deliverables, compiled by windres into standard .res
# files and embedded in the program that owns them.
#
#   trilune_resources(NAME RC_FILE [LIBRARY] [DEPENDS file...])
#
# compiles RC_FILE into ${CMAKE_BINARY_DIR}/bin/NAME.res (target NAME_res, part
# of the default build) and makes the OBJECT library NAME_resources, whose one
# generated source defines
#   extern "C" const unsigned char trilune_module_resources[];
#   extern "C" const unsigned long trilune_module_resources_size;
# holding the .res bytes. A program embeds its resources by linking it.
# A shared library's resources (LIBRARY) are named trilune_library_resources
# instead: its host, which may export its own, finds them in the library by
# that name, and neither copy stands in for the other.
#
# Scripts include headers relative to the source root
# (#include "platform/dialog_styles.h"); windres finds the pictures named in
# the scripts on the same include path. Every file under the script's folder,
# under art/, platform/dialog_styles.h and platform/dialog_table.h is a
# dependency, so editing a dialog, a control number or a picture rebuilds the
# .res.

find_program(TRILUNE_WINDRES x86_64-w64-mingw32-windres REQUIRED)

# windres would look for a mingw C compiler to preprocess with; the host's
# compiler preprocesses resource scripts just as well.
set(TRILUNE_RC_PREPROCESSOR ${CMAKE_CXX_COMPILER})

function(trilune_resources NAME RC_FILE)
  cmake_parse_arguments(ARG "LIBRARY" "" "DEPENDS" ${ARGN})
  set(symbol trilune_module_resources)
  if(ARG_LIBRARY)
    set(symbol trilune_library_resources)
  endif()
  get_filename_component(rcPath ${RC_FILE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(rcDir ${rcPath} DIRECTORY)
  file(GLOB_RECURSE scriptFiles CONFIGURE_DEPENDS ${rcDir}/*)
  file(GLOB_RECURSE artFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/*.bmp ${CMAKE_SOURCE_DIR}/art/*.ico)
  set(resFile ${CMAKE_BINARY_DIR}/bin/${NAME}.res)
  add_custom_command(
    OUTPUT ${resFile}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${TRILUNE_WINDRES}
            --preprocessor=${TRILUNE_RC_PREPROCESSOR}
            --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
            -I ${CMAKE_SOURCE_DIR} -I ${rcDir}
            -i ${rcPath} -O res -o ${resFile}
    DEPENDS ${rcPath} ${scriptFiles} ${artFiles} ${CMAKE_SOURCE_DIR}/platform/dialog_styles.h
            ${CMAKE_SOURCE_DIR}/platform/dialog_table.h ${ARG_DEPENDS}
    COMMENT "Compiling resources of ${NAME}"
    VERBATIM)
  add_custom_target(${NAME}_res ALL DEPENDS ${resFile})

  set(bytesFile ${CMAKE_BINARY_DIR}/generated/${NAME}_resources.cpp)
  add_custom_command(
    OUTPUT ${bytesFile}
    COMMAND ${CMAKE_COMMAND} -DRES_FILE=${resFile} -DOUT_FILE=${bytesFile} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${resFile} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding ${NAME}.res"
    VERBATIM)
  add_library(${NAME}_resources OBJECT ${bytesFile})
  set_source_files_properties(${bytesFile} PROPERTIES COMPILE_OPTIONS -Wno-error)
  # The plug-in is a shared library; its resources go into it like any code.
  set_target_properties(${NAME}_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)
  add_dependencies(${NAME}_resources ${NAME}_res)
endfunction()

# Button skins are files of the program directory, not resources: they go
# next to the programs in bin/, where the plug-in and the settings program
# look for them.
file(GLOB TRILUNE_SKINS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/skins/*.bmp)
set(skinCopies "")
foreach(skin ${TRILUNE_SKINS})
  get_filename_component(skinName ${skin} NAME)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/bin/${skinName}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${skin} ${CMAKE_BINARY_DIR}/bin/${skinName}
    DEPENDS ${skin}
    VERBATIM)
  list(APPEND skinCopies ${CMAKE_BINARY_DIR}/bin/${skinName})
endforeach()
add_custom_target(trilune_skins ALL DEPENDS ${skinCopies})

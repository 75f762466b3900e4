# Include this file from a CMake project to build player plug-ins with vantor_add_plugin().
set(VANTOR_SDK_DIR ${CMAKE_CURRENT_LIST_DIR})

# vantor_add_plugin(<name> SOURCES <files...> [OUTPUT_DIR <dir>] [OUTPUT_NAME <file name>])
# Builds a player plug-in: a shared library that includes the SDK header and exports the six
# entry points with C linkage. The file is named exactly <OUTPUT_NAME> (no "lib" prefix), since
# demo files name plug-ins by file name.
function(vantor_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;OUTPUT_NAME" "SOURCES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${VANTOR_SDK_DIR})
  set_target_properties(${name} PROPERTIES PREFIX "" C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
  if(ARG_OUTPUT_NAME)
    get_filename_component(base ${ARG_OUTPUT_NAME} NAME_WE)
    get_filename_component(ext ${ARG_OUTPUT_NAME} EXT)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${base} SUFFIX "${ext}")
  endif()
  if(ARG_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  endif()
endfunction()

# vantor_add_plugin(<target> SOURCES <files...> [OUTPUT_DIR <dir>] [OUTPUT_NAME <file name>]
#                   [EXPORTS <names...>])
# Builds a player plug-in: a shared library that links Vantor2::plugin (the SDK header's include
# path, position-independent code) and exports only the plug-in functions, with C linkage. The file is named exactly <OUTPUT_NAME> (no "lib" prefix), since demo files name
# plug-ins by file name. EXPORTS matters only to Microsoft's 32-bit compiler, which needs the
# undecorated names listed (default: all six).
#
# Plug-in projects get this function from find_package(Vantor2); the player's own build includes
# this file directly and defines Vantor2::plugin in sdk/CMakeLists.txt.
function(vantor_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;OUTPUT_NAME" "SOURCES;EXPORTS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Vantor2::plugin)
  # Only the entry points are visible; everything else stays private to the plug-in.
  set_target_properties(${name} PROPERTIES PREFIX "" C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
  if(ARG_OUTPUT_NAME)
    get_filename_component(base ${ARG_OUTPUT_NAME} NAME_WE)
    get_filename_component(ext ${ARG_OUTPUT_NAME} EXT)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${base} SUFFIX "${ext}")
  endif()
  if(ARG_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  endif()

  # A project that names no build type gets no compiler flags at all, so a crash report's offset
  # into the plug-in would resolve to nothing: keep line information there (strip a release).
  if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES AND NOT MSVC)
    target_compile_options(${name} PRIVATE -g)
  endif()

  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # A library the plug-in forgot to link fails here, not silently when the player loads it.
    # Set on the plug-in itself, so that a later target_link_options() can still override it.
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  elseif(WIN32 AND MINGW)
    # stdcall names are decorated (_ExecuteDLL@4); the player looks them up undecorated. The
    # MinGW runtime is linked in, so the DLL travels alone.
    target_link_options(${name} PRIVATE LINKER:--kill-at -static)
  elseif(WIN32 AND MSVC AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    if(NOT ARG_EXPORTS)
      set(ARG_EXPORTS InitDLL AssignController setTimeDLL getBlockInfo ExecuteDLL FreeDLL)
    endif()
    list(JOIN ARG_EXPORTS "\n  " lines)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.def "EXPORTS\n  ${lines}\n")
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
  endif()
endfunction()

# The libraries of a Windows build, as the same imported targets that pkg-config makes on Linux
# (PkgConfig::SDL2 and the rest), from the static libraries scripts/lib/windows-deps.sh built into
# VANTOR_WINDOWS_DEPS. Static archives carry no list of what they need, so each target names the
# system libraries its archive calls.
if(NOT VANTOR_WINDOWS_DEPS OR NOT EXISTS ${VANTOR_WINDOWS_DEPS}/.complete)
  message(FATAL_ERROR "VANTOR_WINDOWS_DEPS must name a folder built by scripts/lib/windows-deps.sh "
                      "(found '${VANTOR_WINDOWS_DEPS}')")
endif()

# ARCHIVES names static libraries (lib<name>.a) or, as <name>.dll, a DLL's import library.
function(vantor_windows_library target)
  cmake_parse_arguments(ARG "" "" "ARCHIVES;INCLUDES;SYSTEM;DEPENDS" ${ARGN})
  set(paths)
  foreach(archive IN LISTS ARG_ARCHIVES)
    set(path ${VANTOR_WINDOWS_DEPS}/lib/lib${archive}.a)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${path} is missing: build the dependencies again (scripts/lib/windows-deps.sh)")
    endif()
    list(APPEND paths ${path})
  endforeach()
  set(includes)
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes ${VANTOR_WINDOWS_DEPS}/include${dir})
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${paths};${ARG_DEPENDS};${ARG_SYSTEM}")
endfunction()

# SDL_MAIN_HANDLED: our main() is the program's entry; SDL's WinMain wrapper is not linked.
vantor_windows_library(PkgConfig::SDL2 ARCHIVES SDL2 INCLUDES / /SDL2
  SYSTEM m kernel32 user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32 dinput8)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED)
vantor_windows_library(vantor_ogg ARCHIVES ogg INCLUDES /)
vantor_windows_library(PkgConfig::VORBISFILE ARCHIVES vorbisfile vorbis INCLUDES / DEPENDS vantor_ogg)
# mpg123 is a DLL (its licence wants it replaceable), put beside the programs of the build; tests
# in other folders find it through WINEPATH (scripts/phases/test-windows.sh).
vantor_windows_library(PkgConfig::MPG123 ARCHIVES mpg123.dll INCLUDES /)
# The DLL is built with 64-bit file offsets and exports only those functions (mpg123_seek_64);
# with the same setting, mpg123.h names them and off_t has their width.
set_property(TARGET PkgConfig::MPG123 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS _FILE_OFFSET_BITS=64)
set(VANTOR_WINDOWS_RUNTIME_DLLS ${VANTOR_WINDOWS_DEPS}/bin/libmpg123.dll)
file(COPY ${VANTOR_WINDOWS_RUNTIME_DLLS} DESTINATION ${CMAKE_BINARY_DIR})
# The licences of what the build links in, for the releases made from it (vantor2-release finds
# the text beside the player).
execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/lib/third-party-licences.sh windows ${VANTOR_WINDOWS_DEPS}
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/THIRD-PARTY-LICENSES.txt COMMAND_ERROR_IS_FATAL ANY)
vantor_windows_library(PkgConfig::OPENMPT ARCHIVES openmpt INCLUDES /
  DEPENDS PkgConfig::VORBISFILE PkgConfig::MPG123)
vantor_windows_library(PkgConfig::FREETYPE ARCHIVES freetype INCLUDES /freetype2)
vantor_windows_library(PkgConfig::LIBZIP ARCHIVES zip INCLUDES / SYSTEM /usr/${VANTOR_MINGW_TRIPLE}/lib/libz.a advapi32 bcrypt)
set(benchmark_DIR ${VANTOR_WINDOWS_DEPS}/lib/cmake/benchmark)

# The Debian package vantor2-player_<version>_<arch>.deb, made by CPack from the same install
# rules as `cmake --install`, with /usr as the prefix. scripts/package.sh configures a build with
# VANTOR_DEB_PACKAGE=ON and Debian's compiler flags, and runs CPack.
set(VANTOR_DEB_MAINTAINER "Vantor2 Player developers <vantor2-player@example.org>")

# What the installed binaries link, directly or through the project's static libraries: imported
# targets (PkgConfig::SDL2, OpenGL::GL), library paths and plain names (m, dl).
function(vantor_linked_libraries out)
  set(queue ${ARGN})
  set(seen)
  set(found)
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen OR item MATCHES "^\\$<")
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      get_target_property(imported ${item} IMPORTED)
      if(imported)
        list(APPEND found ${item})
        continue()
      endif()
      get_target_property(type ${item} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${item} LINK_LIBRARIES)
        if(links)
          list(APPEND queue ${links})
        endif()
      endif()
      get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
      if(links)
        list(APPEND queue ${links})
      endif()
    else()
      list(APPEND found ${item})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Licences of what may be linked, for the copyright file: a pattern on the linked name, then the
# line. A linked library that no pattern names stops the configuration, so that the copyright
# file never leaves one out.
set(licence_table
  "SDL2" "SDL2: zlib licence"
  "OPENMPT|openmpt" "libopenmpt: BSD-3-Clause"
  "VORBIS|vorbis" "libvorbis, libvorbisfile and libogg: BSD-3-Clause"
  "MPG123|mpg123" "libmpg123: LGPL-2.1"
  "LIBZIP|libzip" "libzip: BSD-3-Clause"
  "FREETYPE|freetype" "FreeType: FreeType licence (FTL) or GPL-2+"
  "FONTCONFIG|fontconfig" "Fontconfig: MIT-style (HPND)"
  "^OpenGL::|libGL\\.|libOpenGL" "libglvnd (libGL, libOpenGL, libGLX): MIT-style"
  "EGL" "libglvnd (libEGL): MIT-style, and Mesa: Expat"
  "GLU" "libGLU (Mesa): SGI Free Software License B 2.0 (MIT-style)"
  "[Aa][Vv](CODEC|FORMAT|UTIL|codec|format|util)|[Ss][Ww](SCALE|RESAMPLE|scale|resample)|FFMPEG|ffmpeg"
    "FFmpeg (libavcodec, libavformat, libavutil, libswscale): LGPL-2.1+, but Debian builds them with FFmpeg's GPL parts enabled, which makes the built libraries GPL-2+"
  "SPNG|spng" "libspng: BSD-2-Clause"
  "PNG|png" "libpng: PNG Reference Library licence version 2"
  "ZLIB|^z$|libz\\." "zlib: zlib licence"
  "X11" "libX11: MIT-style"
  "ARCHIVE|archive" "libarchive (the release tool's archives): BSD-2-Clause"
  "EXPAT|expat" "Expat (vantor2-demo's reader of sync projects): MIT"
  "STB|stb" "stb_image (compiled into the shader plug-in from Debian's libstb): MIT or public domain (Unlicense)"
  "^(m|dl|pthread|rt|Threads::Threads)$" "GNU C Library: LGPL-2.1+")
# What the binaries load at run time without linking it, which dpkg-shlibdeps cannot see: a
# pattern on the linked name (or "always"), then the Debian package.
set(runtime_table
  always "libgl1"            # SDL opens its OpenGL windows through libGL.so.1, loaded by name
  always "libgl1-mesa-dri"   # the Mesa driver that libGL loads
  always "fonts-dejavu-core" # the bold sans-serif face the renderer asks fontconfig for
  "EGL" "libegl-mesa0"       # Mesa's EGL vendor, which libEGL loads
  # The capture tool (the one program on FFmpeg) draws on SDL's offscreen driver, which loads
  # libEGL.so.1 by name.
  "FFMPEG" "libegl1"
  "FFMPEG" "libegl-mesa0")

set(packaged ${VANTOR_INSTALLED_PROGRAMS})
foreach(plugin IN LISTS EXAMPLE_PLUGINS)
  list(APPEND packaged example_${plugin})
endforeach()
vantor_linked_libraries(linked ${packaged})

# Every C++ program links the C++ runtime; the table lists what else is linked.
set(licences "libstdc++ and libgcc: GPL-3+ with the GCC Runtime Library Exception")
foreach(library IN LISTS linked)
  set(named FALSE)
  set(rows ${licence_table})
  while(rows)
    list(POP_FRONT rows pattern line)
    if(library MATCHES "${pattern}")
      list(APPEND licences "${line}")
      set(named TRUE)
      break()
    endif()
  endwhile()
  if(NOT named)
    message(FATAL_ERROR "the package links ${library}, whose licence cmake/debian_package.cmake does not list")
  endif()
endforeach()
list(REMOVE_DUPLICATES licences)
list(TRANSFORM licences PREPEND " - ")
list(JOIN licences "\n" VANTOR_LINKED_LICENCES)

set(runtime_depends)
set(rows ${runtime_table})
while(rows)
  list(POP_FRONT rows pattern package)
  if(pattern STREQUAL "always")
    list(APPEND runtime_depends ${package})
  else()
    foreach(library IN LISTS linked)
      if(library MATCHES "${pattern}")
        list(APPEND runtime_depends ${package})
        break()
      endif()
    endforeach()
  endif()
endwhile()
list(JOIN runtime_depends ", " runtime_depends)

# Debian keeps the package's copyright and changelog under the package's own name.
set(deb_docdir share/doc/vantor2-player)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright DESTINATION ${deb_docdir})
# The changelog's latest entry carries the version too; it must be the project's.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^vantor2-player \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog starts with '${first_line}'; its latest entry must be version ${PROJECT_VERSION}")
endif()
# A native package's changelog is changelog.gz, compressed without a name or time stamp inside.
set(changelog_gz ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog COMMENT "Compressing the Debian changelog")
add_custom_target(vantor_debian_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${deb_docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor2-player)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VANTOR_DEB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for real-time demos drawn by plug-ins")
set(CPACK_PACKAGE_DESCRIPTION "Vantor2 Player plays a real-time demo: a sequence of scenes saved as one
text file, whose script lines it sends, frame after frame, to the plug-in
libraries that draw everything with OpenGL, while it plays the demo's music
(tracker modules, Ogg Vorbis or MP3).
The package holds the player, an example demo with its plug-ins and the
command vantor2-example that plays it, and the SDK to write plug-ins: the
header, a CMake package (find_package(Vantor2)), a pkg-config file and the
guide.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_depends}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

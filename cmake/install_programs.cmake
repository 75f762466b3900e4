# Installs the player's programs and documents by rule, so that tools added later need no edit
# here: every executable named vantor2-* that programs/ defines (tests and benchmarks live
# elsewhere, and helpers such as make-module or grab-window keep generic names and stay out).

include(${CMAKE_CURRENT_LIST_DIR}/targets_below.cmake)

set(VANTOR_INSTALLED_PROGRAMS)
foreach(dir IN ITEMS programs)
  vantor_targets_below(${PROJECT_SOURCE_DIR}/${dir} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND target MATCHES "^vantor2-")
      list(APPEND VANTOR_INSTALLED_PROGRAMS ${target})
    endif()
  endforeach()
endforeach()
install(TARGETS ${VANTOR_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${VANTOR_INSTALL_BINDIR})

# Everything `cmake --install` copies from the build, for tests that install and for the package.
add_custom_target(vantor_installed_files DEPENDS ${VANTOR_INSTALLED_PROGRAMS} example_demo vantor_manual_pages)
# The player, every tool beside it and the example demo: what an author runs, without the tests
# and benchmarks (`cmake --build build --target tools`, scripts/build.sh builds it first). It is
# everything `cmake --install` copies, so an install after it finds every file it needs.
add_custom_target(tools DEPENDS vantor_installed_files)

# Documents: the README, the licence, the plug-in guide and every guide in docs/.
file(GLOB guides CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/sdk/GUIDE.md ${guides}
        DESTINATION ${VANTOR_INSTALL_DOCDIR})

# Manual pages, one per installed command in docs/man/, compressed as man expects them.
file(GLOB pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)
set(compressed)
foreach(page IN LISTS pages)
  get_filename_component(name ${page} NAME)
  set(to ${CMAKE_BINARY_DIR}/man/${name}.gz)
  # -n: no name or time stamp inside, so the same page always gives the same bytes.
  add_custom_command(OUTPUT ${to} COMMAND gzip -9n -c ${page} > ${to} DEPENDS ${page}
                     COMMENT "Compressing manual page ${name}")
  list(APPEND compressed ${to})
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
add_custom_target(vantor_manual_pages ALL DEPENDS ${compressed})
install(FILES ${compressed} DESTINATION ${VANTOR_INSTALL_MANDIR}/man1)

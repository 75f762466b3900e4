# The libraries of src/ link no target defined under examples/: an example plug-in is known to
# the programs only (the inspector and the preview hand in its line check), never to the engine
# or the checks. Looked at once every target is defined; a link that breaks this stops the
# configuration, naming both targets.
include(${CMAKE_CURRENT_LIST_DIR}/targets_below.cmake)

vantor_targets_below(${PROJECT_SOURCE_DIR}/src src_targets)
foreach(target IN LISTS src_targets)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links interface_links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(NOT TARGET "${link}")
      continue()
    endif()
    get_target_property(imported ${link} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(folder ${link} SOURCE_DIR)
    string(FIND "${folder}/" "${PROJECT_SOURCE_DIR}/examples/" at)
    if(at EQUAL 0)
      message(FATAL_ERROR "${target} (src/) links ${link}, which examples/ defines: hand what it gives in from a program")
    endif()
  endforeach()
endforeach()

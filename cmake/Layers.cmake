# The layering of the game's libraries: inward_layers(lib...) takes them from the bottom up, writes
# what each one holds and links into the build tree, and adds the test `layering` (a library may use
# only those below it; the engine none of the game's) and the target `layer_graph`, which prints the
# graph: cmake --build build --target layer_graph
function(inward_layers)
  set(map ${CMAKE_BINARY_DIR}/layers/libraries.cmake)
  set(content "set(LAYERS \"${ARGN}\")\n")
  foreach(lib ${ARGN})
    get_target_property(sources ${lib} SOURCES)
    get_target_property(dir ${lib} SOURCE_DIR)
    set(absolute "")
    foreach(source ${sources})
      if(NOT IS_ABSOLUTE ${source})
        set(source ${dir}/${source})
      endif()
      list(APPEND absolute ${source})
    endforeach()
    get_target_property(links ${lib} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    string(APPEND content "set(SOURCES_${lib} \"${absolute}\")\nset(LINKS_${lib} \"${links}\")\n")
  endforeach()
  file(GENERATE OUTPUT ${map} CONTENT "${content}")
  set(script ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake)
  add_test(NAME layering COMMAND ${CMAKE_COMMAND} -DMAP=${map} -DSRC=${PROJECT_SOURCE_DIR}/src -DMODE=check -P ${script})
  set_tests_properties(layering PROPERTIES LABELS "layers")
  add_custom_target(layer_graph
    COMMAND ${CMAKE_COMMAND} -DMAP=${map} -DSRC=${PROJECT_SOURCE_DIR}/src -DMODE=graph -P ${script}
    USES_TERMINAL VERBATIM)
endfunction()

# vexa_add_module(NAME SOURCES file... [SYSDEF file...] [TEST] [OWN_PRECOMPILED_HEADERS])
#
# A subsystem of the program: one directory, one library vexa_NAME over the
# shell, and optionally its system-definition files, compiled after the
# sources of resources/sysdef/ into the program's system-definition file. A
# TEST module (built for the tests only) puts its files into the tests'
# system-definition file instead. The library takes the framework's
# precompiled headers; a module that links Qt modules of its own (and so
# has definitions of its own) makes its own with OWN_PRECOMPILED_HEADERS.
# See docs/modules.md.
function(vexa_add_module name)
  cmake_parse_arguments(MODULE "TEST;OWN_PRECOMPILED_HEADERS" "" "SOURCES;SYSDEF" ${ARGN})
  set(compiled ${MODULE_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(vexa_${name} STATIC ${MODULE_SOURCES})
    target_include_directories(vexa_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(vexa_${name} PUBLIC vexa_shell)
    if(MODULE_OWN_PRECOMPILED_HEADERS)
      target_precompile_headers(vexa_${name} PRIVATE ${VEXA_WIDGETS_HEADERS})
    else()
      target_precompile_headers(vexa_${name} REUSE_FROM vexa_framework)
    endif()
  else()
    # A module whose class is all in its header.
    add_library(vexa_${name} INTERFACE ${MODULE_SOURCES})
    target_include_directories(vexa_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(vexa_${name} INTERFACE vexa_shell)
  endif()
  # A module's system-definition sources, read in the order given.
  foreach(sysdef IN LISTS MODULE_SYSDEF)
    if(MODULE_TEST)
      set_property(GLOBAL APPEND PROPERTY VEXA_TEST_MODULE_SYSDEF ${CMAKE_CURRENT_SOURCE_DIR}/${sysdef})
    else()
      set_property(GLOBAL APPEND PROPERTY VEXA_MODULE_SYSDEF ${CMAKE_CURRENT_SOURCE_DIR}/${sysdef})
    endif()
  endforeach()
endfunction()

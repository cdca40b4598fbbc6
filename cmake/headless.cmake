# The model libraries and the programs that test them build without Qt
# Widgets: the build, not a promise, keeps a model from knowing a window.
#
# vexa_model_library(TARGET) makes a static library one of them, compiled with
# the precompiled headers of the Core and Sql group
# (cmake/precompiledheaders.cmake), which hold no widget header;
# vexa_headless(TARGET) marks another target (a test program, the tests'
# support) without touching how it compiles.
# vexa_check_headless(), called once every target is defined, walks the
# links of each marked target and stops the configure when one reaches a Qt
# module of the user interface or a library of ours that is not headless; and
# when one of its files names a Qt header by its module's folder
# (<QtWidgets/QWidget>), which the Qt include folder every target has would
# let compile. Without the Widgets and Gui include folders, an include of
# <QWidget> in a model file fails to compile.
set(VEXA_INTERFACE_QT_MODULES Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Charts Qt6::OpenGLWidgets)
# The libraries below the framework, which link no part of the user interface.
set(VEXA_HEADLESS_BASE vexa_platform vexa_platform_data vexa_core vexa_schema vexa_schemaversion)

function(vexa_headless target)
  set_property(GLOBAL APPEND PROPERTY VEXA_HEADLESS_TARGETS ${target})
endfunction()

function(vexa_model_library target)
  target_precompile_headers(${target} REUSE_FROM vexa_platform_data)
  vexa_headless(${target})
endfunction()

# vexa_linked_targets(TARGET OUT): the targets TARGET links, directly or
# through its users' interface, as names: generator expressions
# ($<LINK_ONLY:…>) and the directory markers CMake puts between a target's
# own links and those added elsewhere are read past.
function(vexa_linked_targets target out)
  set(found)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(type ${target} TYPE)
    if(property STREQUAL "LINK_LIBRARIES" AND type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(items ${target} ${property})
    if(NOT items)
      continue()
    endif()
    foreach(item IN LISTS items)
      string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_.+-]*(::[A-Za-z0-9_.+-]+)*" names "${item}")
      foreach(name IN LISTS names)
        if(TARGET ${name})
          get_target_property(aliased ${name} ALIASED_TARGET)
          if(aliased)
            set(name ${aliased})
          endif()
          list(APPEND found ${name})
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(vexa_check_headless)
  get_property(headless GLOBAL PROPERTY VEXA_HEADLESS_TARGETS)
  set(allowed ${headless} ${VEXA_HEADLESS_BASE})
  foreach(start IN LISTS headless)
    # A breadth-first walk that keeps how it reached each target, for the message.
    set(queue ${start})
    set(seen ${start})
    set(path_${start} ${start})
    while(queue)
      list(POP_FRONT queue current)
      vexa_linked_targets(${current} linked)
      foreach(next IN LISTS linked)
        if(next IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${next})
        set(path_${next} "${path_${current}} -> ${next}")
        if(next IN_LIST VEXA_INTERFACE_QT_MODULES OR (next MATCHES "^vexa_" AND NOT next IN_LIST allowed))
          message(FATAL_ERROR "${start} must build without widgets, but links ${path_${next}}")
        endif()
        list(APPEND queue ${next})
      endforeach()
    endwhile()
    get_target_property(dir ${start} SOURCE_DIR)
    get_target_property(sources ${start} SOURCES)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE file)
      if(NOT EXISTS ${file})
        continue()
      endif()
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<Qt(Gui|Widgets|PrintSupport|Charts|OpenGLWidgets)/")
      if(includes)
        list(GET includes 0 first)
        message(FATAL_ERROR "${start} must build without widgets, but ${file} has ${first}")
      endif()
    endforeach()
  endforeach()
endfunction()

# vexa_add_module(NAME SOURCES file... [MODEL file...] [MODEL_LINKS module...]
#                 [SYSDEF file...] [ROWS TABLE...] [TEST] [OWN_PRECOMPILED_HEADERS])
#
# A subsystem of the program: one directory, one library vexa_NAME over the
# shell, and optionally its system-definition files, compiled after the
# sources of resources/sysdef/ into the program's system-definition file. A
# TEST module (built for the tests only) puts its files into the tests'
# system-definition file instead. The library takes the framework's
# precompiled headers; a module that links Qt modules of its own (and so
# has definitions of its own) makes its own with OWN_PRECOMPILED_HEADERS.
#
# MODEL names the files that run without a window (document models, services,
# checks, statements, parameters, messages): they make the model library
# vexa_NAME_model, which links only the core's libraries, vexa_framework_model
# and the model libraries of the modules named after MODEL_LINKS, never Qt
# Widgets or Qt Gui, so that one of its files cannot include a widget header.
# vexa_NAME links it publicly; its tests can link it alone (tests/CMakeLists.txt,
# vexa_add_model_test_executable). A file that needs a widget stays in
# SOURCES; a widget library may use a model library, never the other way.
#
# ROWS names tables whose table line says `rowtype`: the build generates
# each one's row type into the module's build folder, and the model library
# and its users include it as "NAME/rows/TABLE.h", the table's name in lower
# case (vexa_generate_rows below). A module with ROWS has a model library
# even without MODEL files. See docs/modules.md.
function(vexa_add_module name)
  cmake_parse_arguments(MODULE "TEST;OWN_PRECOMPILED_HEADERS" "" "SOURCES;MODEL;MODEL_LINKS;SYSDEF;ROWS" ${ARGN})
  set(rows_root ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(row_files)
  foreach(table IN LISTS MODULE_ROWS)
    string(TOLOWER ${table} stem)
    list(APPEND row_files ${rows_root}/${name}/rows/${stem}.h ${rows_root}/${name}/rows/${stem}.cpp)
  endforeach()
  set_source_files_properties(${row_files} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)

  set(model_libraries)
  if(MODULE_MODEL OR MODULE_ROWS)
    set(model vexa_${name}_model)
    add_library(${model} STATIC ${MODULE_MODEL} ${row_files})
    target_include_directories(${model} PUBLIC ${CMAKE_SOURCE_DIR})
    list(TRANSFORM MODULE_MODEL_LINKS PREPEND vexa_ OUTPUT_VARIABLE linked_models)
    list(TRANSFORM linked_models APPEND _model)
    target_link_libraries(${model} PUBLIC vexa_framework_model ${linked_models})
    vexa_model_library(${model})
    set(model_libraries ${model})
  endif()

  set(compiled ${MODULE_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(vexa_${name} STATIC ${MODULE_SOURCES})
    target_include_directories(vexa_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(vexa_${name} PUBLIC vexa_shell ${model_libraries})
    if(MODULE_OWN_PRECOMPILED_HEADERS)
      target_precompile_headers(vexa_${name} PRIVATE ${VEXA_WIDGETS_HEADERS})
    else()
      target_precompile_headers(vexa_${name} REUSE_FROM vexa_framework)
    endif()
  else()
    # A module whose class is all in its header.
    add_library(vexa_${name} INTERFACE ${MODULE_SOURCES})
    target_include_directories(vexa_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(vexa_${name} INTERFACE vexa_shell ${model_libraries})
  endif()
  if(MODULE_ROWS)
    target_include_directories(${model} PUBLIC ${rows_root})
    set_target_properties(${model} PROPERTIES VEXA_ROWS "${MODULE_ROWS}" VEXA_ROW_FILES "${row_files}"
      VEXA_ROW_FOLDER ${rows_root}/${name}/rows VEXA_TEST_MODULE ${MODULE_TEST})
    set_property(GLOBAL APPEND PROPERTY VEXA_ROW_MODULES ${name})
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

# vexa_generate_rows(SYSDEF_FOLDER)
#
# The commands that generate the row types the modules ask for (ROWS), added
# once every module has given its system-definition files: each reads the
# folder and all the modules' files, as the system-definition file's build
# does (a TEST module's also the tests' modules' files), so that `like` and
# `extend table` resolve as there. A source or the compiler changing
# regenerates them; the compiler rewrites only a file whose text changed, so
# only then do the files that include it recompile. The model library waits
# for its row types, and so does every library and program that links it.
function(vexa_generate_rows sysdef_folder)
  file(GLOB folder_files CONFIGURE_DEPENDS ${sysdef_folder}/*.sysdef)
  get_property(program_files GLOBAL PROPERTY VEXA_MODULE_SYSDEF)
  get_property(test_files GLOBAL PROPERTY VEXA_TEST_MODULE_SYSDEF)
  get_property(modules GLOBAL PROPERTY VEXA_ROW_MODULES)
  foreach(name IN LISTS modules)
    get_target_property(tables vexa_${name}_model VEXA_ROWS)
    get_target_property(files vexa_${name}_model VEXA_ROW_FILES)
    get_target_property(folder vexa_${name}_model VEXA_ROW_FOLDER)
    get_target_property(test vexa_${name}_model VEXA_TEST_MODULE)
    set(sources ${program_files})
    if(test)
      list(APPEND sources ${test_files})
    endif()
    list(JOIN tables "," table_list)
    add_custom_command(
      OUTPUT ${files}
      COMMAND vexa_sysdefc --rows ${name} ${table_list} ${folder} ${sysdef_folder} ${sources}
      DEPENDS vexa_sysdefc ${folder_files} ${sources}
      COMMENT "Generating the row types of ${name}"
      VERBATIM)
    add_custom_target(vexa_${name}_rows DEPENDS ${files})
    add_dependencies(vexa_${name}_model vexa_${name}_rows)
  endforeach()
endfunction()

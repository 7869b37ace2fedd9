# One static library per layer, built from every .cpp file in its folders.

set(MAROVA2_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/source)

# Unity builds: a target's sources compile in batches of a few files, each batch
# one translation unit, so the headers they share are read once per batch.
# Compiler messages still name the original files.
option(MAROVA2_UNITY "Compile the libraries and test programs in batches of files" ON)
set(MAROVA2_UNITY_BATCH 16 CACHE STRING "Source files per batch of a unity build (0: a whole target in one)")
function(marova_unity target)
  if(MAROVA2_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MAROVA2_UNITY_BATCH})
  endif()
endfunction()

function(marova_collect_sources out root)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# marova_layer(name [ROOT folder] DIRS dir... [DEPENDS lib...] [DEFINES def...] [EXCLUDE file...])
# ROOT is the folder of the clone that DIRS lie in: source/ when absent. A
# layer with a root of its own (a minigame: ROOT Cascade DIRS source) names
# its headers from the clone's top ("Cascade/source/Board.h"), so that two
# minigames' files of the same name never meet. EXCLUDE names files of those
# folders (relative to the root) that stay out of the library, such as a
# program's entry.
function(marova_layer name)
  cmake_parse_arguments(L "" "ROOT" "DIRS;DEPENDS;DEFINES;EXCLUDE" ${ARGN})
  if(L_ROOT)
    set(root ${CMAKE_SOURCE_DIR}/${L_ROOT})
  else()
    set(root ${MAROVA2_SOURCE_ROOT})
  endif()
  marova_collect_sources(sources ${root} ${L_DIRS})
  foreach(file IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${root}/${file})
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  marova_unity(${name})
  target_include_directories(${name} PUBLIC ${MAROVA2_SOURCE_ROOT})
  if(L_ROOT)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES MAROVA2_ROOT ${L_ROOT})
  endif()
  target_link_libraries(${name} PUBLIC ${L_DEPENDS})
  if(L_DEFINES)
    target_compile_definitions(${name} PUBLIC ${L_DEFINES})
  endif()
endfunction()

# marova_dual_layer(name DIRS ... DEPENDS ...): the game's build as `name` and the
# postcard's build as `name_postcard`, the same sources with MAROVA2_POSTCARD_BUILD=1.
# A dependency listed as X becomes X_postcard in the postcard build when that exists.
function(marova_dual_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPENDS" ${ARGN})
  marova_layer(${name} DIRS ${L_DIRS} DEPENDS ${L_DEPENDS})
  set(postcard_deps)
  foreach(dep IN LISTS L_DEPENDS)
    if(TARGET ${dep}_postcard)
      list(APPEND postcard_deps ${dep}_postcard)
    else()
      list(APPEND postcard_deps ${dep})
    endif()
  endforeach()
  marova_layer(${name}_postcard DIRS ${L_DIRS} DEPENDS ${postcard_deps}
               DEFINES MAROVA2_POSTCARD_BUILD=1)
endfunction()

# marova_minigame(name Folder): a minigame's layer over the game's, built from
# Folder/source/*.cpp (its headers named "Folder/source/..."). The program,
# the benchmarks and the fuzz table link it; tests/CMakeLists.txt makes its
# test program test_<name> from tests/Folder/*.cpp. One line per minigame in
# the top-level CMakeLists.txt is all it takes.
function(marova_minigame name folder)
  marova_layer(${name} ROOT ${folder} DIRS source DEPENDS game)
  set_property(GLOBAL APPEND PROPERTY MAROVA2_MINIGAME_LAYERS ${name})
endfunction()

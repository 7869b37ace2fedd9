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

function(marova_collect_sources out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${MAROVA2_SOURCE_ROOT}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# marova_layer(name DIRS dir... [DEPENDS lib...] [DEFINES def...] [EXCLUDE file...])
# EXCLUDE names files of those folders (relative to source/) that stay out of
# the library, such as a program's entry.
function(marova_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPENDS;DEFINES;EXCLUDE" ${ARGN})
  marova_collect_sources(sources ${L_DIRS})
  foreach(file IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${MAROVA2_SOURCE_ROOT}/${file})
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  marova_unity(${name})
  target_include_directories(${name} PUBLIC ${MAROVA2_SOURCE_ROOT})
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

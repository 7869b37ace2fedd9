# Token files of the scripts: every ".!" file of data/ and of the test fixtures
# is compiled by bangc into "<file>.!.bin" beside it, and again whenever the
# script (or the compiler) changes. The binaries are not kept in git.

file(GLOB_RECURSE MAROVA2_SCRIPTS CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/data/*.!
     ${CMAKE_SOURCE_DIR}/tests/fixtures/*.!)

set(MAROVA2_SCRIPT_BINARIES)
foreach(script IN LISTS MAROVA2_SCRIPTS)
  file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${script})
  add_custom_command(
    OUTPUT ${script}.bin
    COMMAND bangc ${script}
    DEPENDS ${script} bangc
    COMMENT "Compiling script ${shown}"
    VERBATIM)
  list(APPEND MAROVA2_SCRIPT_BINARIES ${script}.bin)
endforeach()

add_custom_target(script_binaries ALL DEPENDS ${MAROVA2_SCRIPT_BINARIES})

# The token files of the asset lists that the game reads only in that form,
# "config/textures.bin", "config/billboards.bin", "config/fonts.bin" and "config/sounds.bin",
# made by listc from the text definitions "config/<list>.!" beside them, again
# whenever they, the files they name or the compiler change. The billboards
# show textures and the fonts cut their glyphs out of them, so both also follow
# the texture list.
set(MAROVA2_LIST_BINARIES)
file(GLOB MAROVA2_GLYPH_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/fonts/*.!)
foreach(list IN ITEMS textures billboards fonts sounds)
  set(source ${CMAKE_SOURCE_DIR}/data/config/${list}.!)
  if(NOT EXISTS ${source})
    continue()
  endif()
  # The compiled scripts too, so that listc reads them rather than the text.
  set(inputs ${source} ${source}.bin)
  if(list STREQUAL "billboards")
    list(APPEND inputs ${CMAKE_SOURCE_DIR}/data/config/textures.! ${CMAKE_SOURCE_DIR}/data/config/textures.!.bin)
  elseif(list STREQUAL "fonts")
    foreach(read IN ITEMS ${CMAKE_SOURCE_DIR}/data/config/textures.! ${MAROVA2_GLYPH_FILES})
      list(APPEND inputs ${read} ${read}.bin)
    endforeach()
  endif()
  add_custom_command(
    OUTPUT ${CMAKE_SOURCE_DIR}/data/config/${list}.bin
    COMMAND listc ${list} ${source} ${CMAKE_SOURCE_DIR}/data/config/${list}.bin ${CMAKE_SOURCE_DIR}/data
    DEPENDS ${inputs} listc
    COMMENT "Compiling the ${list} of data/config"
    VERBATIM)
  list(APPEND MAROVA2_LIST_BINARIES ${CMAKE_SOURCE_DIR}/data/config/${list}.bin)
endforeach()
add_custom_target(list_binaries ALL DEPENDS ${MAROVA2_LIST_BINARIES})

# The particle-system cache of the data folder, "config/particleSystems.bin",
# made by particlec from the text definitions "config/particleSystems.!" beside
# it, again whenever they, the textures and billboards they name, or the
# compiler change. Adding the definitions to the folder reconfigures the build
# (they are among the scripts globbed above).
set(MAROVA2_PARTICLE_SOURCE ${CMAKE_SOURCE_DIR}/data/config/particleSystems.!)
set(MAROVA2_PARTICLE_CACHE ${CMAKE_SOURCE_DIR}/data/config/particleSystems.bin)
if(EXISTS ${MAROVA2_PARTICLE_SOURCE})
  # The lists' token files as the rules above make them (a fresh clone has
  # none yet at configure time), and the definitions' own token file, which
  # particlec reads in place of the text.
  set(particle_inputs ${MAROVA2_PARTICLE_SOURCE} ${MAROVA2_PARTICLE_SOURCE}.bin)
  foreach(list IN ITEMS textures billboards)
    if(${CMAKE_SOURCE_DIR}/data/config/${list}.bin IN_LIST MAROVA2_LIST_BINARIES)
      list(APPEND particle_inputs ${CMAKE_SOURCE_DIR}/data/config/${list}.bin)
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${MAROVA2_PARTICLE_CACHE}
    COMMAND particlec ${MAROVA2_PARTICLE_SOURCE} ${MAROVA2_PARTICLE_CACHE} ${CMAKE_SOURCE_DIR}/data
    DEPENDS ${particle_inputs} particlec
    COMMENT "Compiling the particle systems of data/config"
    VERBATIM)
  add_custom_target(particle_cache ALL DEPENDS ${MAROVA2_PARTICLE_CACHE})
  # The minigames' tests that load the data folder as the game does read it.
  foreach(minigame IN LISTS MAROVA2_MINIGAME_LAYERS)
    if(TARGET test_${minigame})
      add_dependencies(test_${minigame} particle_cache)
    endif()
  endforeach()
endif()

# Every file the build makes in data/ and tests/fixtures: the test programs
# depend on them all (tests/CMakeLists.txt), so that building one program alone
# never leaves a test reading a missing or stale one.
add_custom_target(data_caches)
add_dependencies(data_caches script_binaries list_binaries)
if(TARGET particle_cache)
  add_dependencies(data_caches particle_cache)
endif()

# The game's layers, lowest first, each a shared library that links only the layers below it; with
# -Wl,-z,defs (quorlind_shared_rules) a call into a layer above fails the layer's own link:
#   core     the services: configuration manager, files, clock, sound, network, the scene registry
#   records  the profile and its documents: it makes and steers fighters and battles only through the
#            hooks the fighter and battle libraries register as they load (ProfileFighter, RunningBattle)
#   fighter  the stick fighters: they reach their battle through PlayerDelegate and its items as FighterItem
#   battle   the battle layer, its items, grounds and touch schemes
#   hub      the hub scene, its map, shop and lottery
#   screens  the screens over the hub and the battle
#   app      the start, the loading scene and the lifecycle: libquorlind, the library the app loads
# Shared, so a change to one source recompiles that source and relinks its layer's library alone: the
# programs that load it are not relinked (CMAKE_LINK_DEPENDS_NO_SHARED).
function(quorlind_layer name)
  cmake_parse_arguments(GL "" "OUTPUT" "FOLDERS;BELOW" ${ARGN})
  set(dirs "")
  foreach(folder ${GL_FOLDERS})
    list(APPEND dirs ${PROJECT_SOURCE_DIR}/${folder})
  endforeach()
  quorlind_sources(srcs ${dirs})
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${GL_BELOW})
  if(GL_OUTPUT)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${GL_OUTPUT})
  endif()
  # A layer registers its makers with the layers below as its library loads (the screens the hub opens):
  # it must be loaded even where nothing names one of its symbols, so its dependants keep every layer.
  target_link_options(${name} PRIVATE LINKER:--no-as-needed)
  quorlind_shared_rules(${name})
endfunction()

quorlind_layer(game_core FOLDERS core BELOW engine skeleton bridge PkgConfig::JSONCPP)
quorlind_layer(game_records FOLDERS records BELOW game_core)
quorlind_layer(game_fighter FOLDERS fighter BELOW game_records)
quorlind_layer(game_battle FOLDERS battle BELOW game_fighter)
quorlind_layer(game_hub FOLDERS hub BELOW game_battle)
quorlind_layer(game_screens FOLDERS screens BELOW game_hub)
quorlind_layer(game_app FOLDERS app OUTPUT quorlind BELOW game_screens)

# What the host, the tests and the tools link: the whole game, every layer.
add_library(game INTERFACE)
target_link_libraries(game INTERFACE game_app)
target_link_options(game INTERFACE LINKER:--no-as-needed)

# Everything that links the game (tests, the host, benchmarks) needs the enciphered content in the build tree.
add_dependencies(game_core content)

# The game: the six game folders as one shared library, libquorlind, which the app loads and the host, the
# tests and the tools link. Shared, so a change to one source recompiles that source and relinks the library
# alone: the programs that link it are not relinked (CMAKE_LINK_DEPENDS_NO_SHARED).
quorlind_sources(GAME_SRCS
  ${PROJECT_SOURCE_DIR}/core ${PROJECT_SOURCE_DIR}/records ${PROJECT_SOURCE_DIR}/fighter
  ${PROJECT_SOURCE_DIR}/battle ${PROJECT_SOURCE_DIR}/hub ${PROJECT_SOURCE_DIR}/screens)
if(GAME_SRCS)
  add_library(game SHARED ${GAME_SRCS})
  set_target_properties(game PROPERTIES OUTPUT_NAME quorlind)
  target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(game PUBLIC engine skeleton bridge PkgConfig::JSONCPP)
  quorlind_shared_rules(game)
else()
  add_library(game INTERFACE)
  target_include_directories(game INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(game INTERFACE engine skeleton bridge)
endif()

# Everything that links the game (tests, the host, benchmarks) needs the enciphered content in the build tree.
add_dependencies(game content)

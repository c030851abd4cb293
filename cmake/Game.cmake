# The game: the six game folders as one library, static for tests and the host, shared for the app.
quorlind_sources(GAME_SRCS
  ${PROJECT_SOURCE_DIR}/core ${PROJECT_SOURCE_DIR}/records ${PROJECT_SOURCE_DIR}/fighter
  ${PROJECT_SOURCE_DIR}/battle ${PROJECT_SOURCE_DIR}/hub ${PROJECT_SOURCE_DIR}/screens)
if(GAME_SRCS)
  add_library(game_objects OBJECT ${GAME_SRCS})
  target_include_directories(game_objects PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(game_objects PUBLIC engine skeleton bridge PkgConfig::JSONCPP)
  add_library(game STATIC $<TARGET_OBJECTS:game_objects>)
  target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(game PUBLIC engine skeleton bridge PkgConfig::JSONCPP)
  add_library(game_shared SHARED $<TARGET_OBJECTS:game_objects>)
  set_target_properties(game_shared PROPERTIES OUTPUT_NAME quorlind)
  target_link_libraries(game_shared PUBLIC engine skeleton bridge PkgConfig::JSONCPP)
else()
  add_library(game INTERFACE)
  target_include_directories(game INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(game INTERFACE engine skeleton bridge)
endif()

# Everything that links the game (tests, the host, benchmarks) needs the enciphered content in the build tree.
add_dependencies(game content)

# The drawing tests use the off-screen renderer, whose header speaks SDL.
target_link_libraries(players_tests PRIVATE PkgConfig::SDL2)

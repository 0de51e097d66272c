# The stand-in activity lives in the desktop program's library; one test draws off-screen.
target_link_libraries(bridge_tests PRIVATE desktop PkgConfig::SDL2)

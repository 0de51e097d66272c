# The renderer tests use the SDL-facing renderer classes directly.
target_link_libraries(backend_tests PRIVATE PkgConfig::SDL2)

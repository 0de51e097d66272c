# The benchmark reads the off-screen renderer's batch count.
target_link_libraries(engine_bench PRIVATE PkgConfig::SDL2)

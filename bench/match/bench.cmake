# The benchmark levels (bench/fixtures/Level) are found before the content's own.
target_compile_definitions(match_bench PRIVATE BJ_BENCH_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

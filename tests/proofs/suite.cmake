# The proofs replay recorded matches through the headless session of the autoplay library.
target_link_libraries(proofs_tests PRIVATE autoplay)

# The soak plays the real game with the autoplay bot.
target_link_libraries(soak_tests PRIVATE autoplay)

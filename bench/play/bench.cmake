# Real matches played by the autoplay bot.
target_link_libraries(play_bench PRIVATE autoplay)

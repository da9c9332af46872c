# The game screen's whole frame on a full board.
if(TARGET tessera_shell)
  add_executable(bench_play ${CMAKE_CURRENT_LIST_DIR}/play_bench.cpp)
  target_link_libraries(bench_play PRIVATE tessera_shell benchmark::benchmark benchmark::benchmark_main)
  tessera_warnings(bench_play)
endif()

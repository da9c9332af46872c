# The board's re-deal and its free scan with pair count.
add_executable(bench_board ${CMAKE_CURRENT_LIST_DIR}/board_bench.cpp)
target_link_libraries(bench_board PRIVATE tessera_board benchmark::benchmark benchmark::benchmark_main)
tessera_warnings(bench_board)

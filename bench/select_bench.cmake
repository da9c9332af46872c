# The classic select's frame with nine of the largest levels turning.
if(TARGET tessera_shell)
  add_executable(bench_select ${CMAKE_CURRENT_LIST_DIR}/select_bench.cpp)
  target_link_libraries(bench_select PRIVATE tessera_shell benchmark::benchmark benchmark::benchmark_main)
  tessera_warnings(bench_select)
endif()

# A bare GL window's first frame, the driver's floor under the game's start-up.
if(TARGET tessera_desktop)
  pkg_check_modules(BARE_WINDOW_GL REQUIRED IMPORTED_TARGET gl glx x11)
  add_executable(bench_bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
  target_link_libraries(bench_bare_window PRIVATE tessera_desktop PkgConfig::BARE_WINDOW_GL)
  tessera_warnings(bench_bare_window)
endif()

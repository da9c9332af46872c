tessera_fuzzer(fuzz_prefs_file SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_prefs_file.cpp LIBS tessera_core)

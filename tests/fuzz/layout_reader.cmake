tessera_fuzzer(fuzz_layout_reader SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_layout_reader.cpp LIBS tessera_levels)

tessera_fuzzer(fuzz_script SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_script.cpp LIBS tessera_core)

tessera_fuzzer(fuzz_settings SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_settings.cpp LIBS tessera_shell)
tessera_fuzzer(fuzz_command_line SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_command_line.cpp LIBS tessera_shell)

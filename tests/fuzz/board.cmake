tessera_fuzzer(fuzz_seled_object SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_seled_object.cpp LIBS tessera_board)
tessera_fuzzer(fuzz_saved_game SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_saved_game.cpp LIBS tessera_board)

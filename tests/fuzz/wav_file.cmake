# The WAV reader has no desktop dependency: its one source is built in, so the
# fuzz build (no desktop backend) reaches it.
tessera_fuzzer(fuzz_wav_file SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_wav_file.cpp ${CMAKE_SOURCE_DIR}/platform/desktop/wav_file.cpp)
target_include_directories(fuzz_wav_file PRIVATE ${CMAKE_SOURCE_DIR})

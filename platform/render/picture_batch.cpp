#include "platform/render/picture_batch.h"

#include <algorithm>
#include <atomic>
#include <exception>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <system_error>
#include <thread>
#define TESSERA_DECODE_THREADS 1
#endif

namespace render {

std::vector<DecodedPicture> DecodePictures(RenderHost& host, const std::vector<std::string>& paths, unsigned threads) {
  std::vector<DecodedPicture> out(paths.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < paths.size();) {
      DecodedPicture& slot = out[i];
      try {
        slot.ok = host.LoadPicture(paths[i], slot.picture, slot.error);
      } catch (const std::exception& e) {  // out of memory, say: that picture only
        slot = {false, {}, "cannot decode " + paths[i] + ": " + e.what()};
      }
    }
  };
#if defined(TESSERA_DECODE_THREADS)
  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(threads, paths.size());
  for (std::size_t t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer do the work
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
#else
  (void)threads;
  work();
#endif
  return out;
}

unsigned DecodeThreads() {
#if defined(TESSERA_DECODE_THREADS)
  // Two halve the wait. Each thread more costs resident memory for good:
  // glibc gives every thread a heap of its own and keeps a pad of up to 128 KB
  // on each (malloc_trim returns only the main heap's), which 8 threads made
  // a megabyte for some 10 ms less.
  return std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
#else
  return 1;
#endif
}

}  // namespace render

#pragma once
// Every class with run-wide statics registers its ResetStatics here, so program
// start and every test fixture can put all of them back to their initial values.

#include <functional>

namespace core {

void RegisterStaticsReset(void (*reset)());
void ResetAllStatics();

// Use at namespace scope in the .cpp that defines the statics:
//   TESSERA_REGISTER_STATICS(MakeCube);
#define TESSERA_REGISTER_STATICS(Class)                                      \
  namespace {                                                                \
  const bool Class##_statics_registered = [] {                               \
    ::core::RegisterStaticsReset(&Class::ResetStatics);                      \
    return true;                                                             \
  }();                                                                       \
  }

}  // namespace core

#pragma once
// Texts that scenes draw as labels, in the interface language. The English
// text is the key; a language without a translation shows it as it is.

#include <string>

namespace shell {

std::string Caption(const char* english);

}  // namespace shell

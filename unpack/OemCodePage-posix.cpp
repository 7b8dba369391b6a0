/*
 * The OEM code page on POSIX systems comes from SZUNPACK_OEMCP: exactly "437" selects 437,
 * anything else or nothing selects 850.
 */
#include <cstdlib>
#include <string>

#include "records/CodePages.h"
#include "unpack/OemCodePage.h"

namespace unpack {

unsigned OemCodePage() {
  const char* chosen = std::getenv("SZUNPACK_OEMCP");
  return chosen && std::string_view(chosen) == "437" ? 437 : 850;
}

// The code page is read again on each call, so a changed variable affects later names.
std::string OemToUtf8(std::string_view text) {
  return records::SingleByteToUtf8(
      text, OemCodePage() == 437 ? records::Cp437High() : records::Cp850High());
}

}  // namespace unpack

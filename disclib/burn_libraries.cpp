#include "disclib/burn_libraries.h"

#include <mutex>

namespace disclib::detail {

bool ensureBurnLibraries() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    char message[1024] = {};
    if (isoburn_initialize(message, 0) <= 0) return;
    // Results and failures reach the callers as codes; the libraries' own texts would only
    // clutter the programs' output.
    burn::burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                             const_cast<char*>("disclib"));
    iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                            const_cast<char*>("disclib"));
    // Names are UTF-8 inside the suite whatever the locale says.
    iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
    ready = true;
  });
  return ready;
}

}  // namespace disclib::detail

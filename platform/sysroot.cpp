/*
 * Turns one environment variable into the folder that stands for the machine's root.
 */
#include "platform/sysroot.h"

#include <cstdlib>

namespace platform {

std::filesystem::path systemRoot() {
  const char* root = std::getenv("MIRABANT_SYSROOT");
  if (root == nullptr || *root == '\0') return "/";
  return root;
}

}  // namespace platform

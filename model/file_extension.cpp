/*
 * Lower-cases a file name's extension, dot included, byte by byte with std::tolower, so extensions
 * compare without regard to case.
 */
#include "model/file_extension.h"

#include <cctype>
#include <filesystem>

namespace nmv {

std::string LowerCaseExtension(const std::string& path) {
  std::string e = std::filesystem::path(path).extension().string();
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

}  // namespace nmv

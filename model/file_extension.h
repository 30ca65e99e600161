// The extension of a file name as the commands and dialogs choose a file type by it.
#pragma once

#include <string>

namespace nmv {

// ".png" for "Picture.PNG": the extension with its dot, in lower case; "" when there is none.
std::string LowerCaseExtension(const std::string& path);

}  // namespace nmv

// Reader of ORCA output (placeholder until the reader lands).
#include <stdexcept>

#include "readers/readers.h"

namespace nmv {

void ReadOrca(TextInput&, LoadContext&) {
  throw std::runtime_error("the ORCA reader is not built yet");
}

}  // namespace nmv

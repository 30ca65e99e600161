// Reader of Molden output (placeholder until the reader lands).
#include <stdexcept>

#include "readers/readers.h"

namespace nmv {

void ReadMolden(TextInput&, LoadContext&) {
  throw std::runtime_error("the Molden reader is not built yet");
}

}  // namespace nmv

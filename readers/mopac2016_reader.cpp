// Reader of MOPAC 2016 output (placeholder until the reader lands).
#include <stdexcept>

#include "readers/readers.h"

namespace nmv {

void ReadMopac2016(TextInput&, LoadContext&) {
  throw std::runtime_error("the MOPAC 2016 reader is not built yet");
}

}  // namespace nmv

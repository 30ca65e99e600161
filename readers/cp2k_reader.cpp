// Reader not written yet.
#include "model/errors.h"
#include "readers/readers.h"

namespace nmv {

void ReadCp2k(TextInput&, LoadContext& ctx) {
  throw LoadError(ctx.path + ": the ReadCp2k format is not supported yet");
}

}  // namespace nmv

// Reader not written yet.
#include "model/errors.h"
#include "readers/readers.h"

namespace nmv {

void ReadGaussian90(TextInput&, LoadContext& ctx) {
  throw LoadError(ctx.path + ": the ReadGaussian90 format is not supported yet");
}

}  // namespace nmv

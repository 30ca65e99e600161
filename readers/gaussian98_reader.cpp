// Reader not written yet.
#include "model/errors.h"
#include "readers/readers.h"

namespace nmv {

void ReadGaussian98(TextInput&, LoadContext& ctx) {
  throw LoadError(ctx.path + ": the ReadGaussian98 format is not supported yet");
}


}  // namespace nmv

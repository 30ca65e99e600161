// Reader not written yet.
#include "model/errors.h"
#include "readers/readers.h"

namespace nmv {

void ReadGaussian03(TextInput&, LoadContext& ctx) {
  throw LoadError(ctx.path + ": the ReadGaussian03 format is not supported yet");
}

void ReadGaussian09(TextInput&, LoadContext& ctx) {
  throw LoadError(ctx.path + ": the ReadGaussian09 format is not supported yet");
}

}  // namespace nmv

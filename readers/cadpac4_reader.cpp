// Reader not written yet.
#include "model/errors.h"
#include "readers/readers.h"

namespace nmv {

void ReadCadpac4(TextInput&, LoadContext& ctx) {
  throw LoadError(ctx.path + ": the ReadCadpac4 format is not supported yet");
}


}  // namespace nmv

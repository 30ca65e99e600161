// Reader not written yet.
#include "model/errors.h"
#include "readers/readers.h"

namespace nmv {

void ReadMopac(TextInput&, LoadContext& ctx) {
  throw LoadError(ctx.path + ": the ReadMopac format is not supported yet");
}

}  // namespace nmv

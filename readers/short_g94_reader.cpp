// Reader not written yet.
#include "model/errors.h"
#include "readers/readers.h"

namespace nmv {


void ReadShortG94(TextInput&, LoadContext& ctx) {
  throw LoadError(ctx.path + ": the ReadShortG94 format is not supported yet");
}

}  // namespace nmv

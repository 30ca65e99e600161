// Reader not written yet.
#include "model/errors.h"
#include "readers/readers.h"

namespace nmv {

void ReadCastepPhonon(TextInput&, LoadContext& ctx) {
  throw LoadError(ctx.path + ": the ReadCastepPhonon format is not supported yet");
}

}  // namespace nmv

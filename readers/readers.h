// The readers, one per input format, and the table that dispatches to them.
#pragma once

#include "model/input_format.h"
#include "readers/load_context.h"
#include "readers/text_input.h"

namespace nmv {

// Every reader reads `in` from its start into ctx.model (freshly made for this load) and the
// form state copy, and throws LoadError for what it cannot read.
using ReaderFunction = void (*)(TextInput& in, LoadContext& ctx);

void ReadKvat(TextInput& in, LoadContext& ctx);     // "KVAT": atomic numbers
void ReadKvatOld(TextInput& in, LoadContext& ctx);  // "KVAT/OLD": short type codes
void ReadCadpac4(TextInput& in, LoadContext& ctx);
void ReadCadpac5(TextInput& in, LoadContext& ctx);
void ReadMopac(TextInput& in, LoadContext& ctx);
void ReadCastepPhonon(TextInput& in, LoadContext& ctx);
void ReadCp2k(TextInput& in, LoadContext& ctx);
void ReadGaussian90(TextInput& in, LoadContext& ctx);
void ReadGaussian94(TextInput& in, LoadContext& ctx);
void ReadGaussian98(TextInput& in, LoadContext& ctx);
void ReadShortG94(TextInput& in, LoadContext& ctx);
void ReadGaussian03(TextInput& in, LoadContext& ctx);
void ReadGaussian09(TextInput& in, LoadContext& ctx);
void ReadMopac2016(TextInput& in, LoadContext& ctx);
void ReadOrca(TextInput& in, LoadContext& ctx);
void ReadMolden(TextInput& in, LoadContext& ctx);

// The reader of a format.
ReaderFunction ReaderOf(InputFormatId id);

}  // namespace nmv

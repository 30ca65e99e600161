// The readers, one per input format, and the content sniffers the format table lists.
#pragma once

#include <string>
#include <string_view>

#include "model/input_format.h"
#include "readers/load_context.h"
#include "readers/text_input.h"

namespace nmv {

// Every reader reads `in` from its start into ctx.model (freshly made for this load), notes what
// the form and the user should see in ctx.form and ctx.messages, takes its choices from
// ctx.options, and throws LoadError for what it cannot read. It writes no form field and asks
// nobody.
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
void ReadFchk(TextInput& in, LoadContext& ctx);
void ReadQChem(TextInput& in, LoadContext& ctx);
void ReadNWChem(TextInput& in, LoadContext& ctx);
void ReadVasp(TextInput& in, LoadContext& ctx);
void ReadPhonopy(TextInput& in, LoadContext& ctx);
// A Turbomole run folder (the input is then empty, named after the folder), its control file or
// another of its data-group files, or the aoforce log.
void ReadTurbomole(TextInput& in, LoadContext& ctx);

// Content sniffers: true when the start of a file shows the format's banner or layout. Each
// looks only for its own marks; the format table says in which order they are tried.
bool SniffKvat(std::string_view head);  // a first line of exactly three integers
bool SniffCadpac4(std::string_view head);
bool SniffCadpac5(std::string_view head);
bool SniffMopac(std::string_view head);
bool SniffMopac2016(std::string_view head);
bool SniffCastepPhonon(std::string_view head);
bool SniffCp2k(std::string_view head);
// The Gaussian banner names one version; each of these is true for its own.
bool SniffGaussian90(std::string_view head);
bool SniffGaussian94(std::string_view head);
bool SniffGaussian98(std::string_view head);
bool SniffGaussian03(std::string_view head);
bool SniffGaussian09(std::string_view head);
bool SniffOrca(std::string_view head);
bool SniffMolden(std::string_view head);
bool SniffFchk(std::string_view head);
bool SniffQChem(std::string_view head);   // the Q-Chem banner
bool SniffNWChem(std::string_view head);  // the banner "Northwest Computational Chemistry Package"
bool SniffVasp(std::string_view head);
bool SniffPhonopy(std::string_view head);  // top-level "nqpoint:" and "natom:" lines
bool SniffTurbomole(std::string_view head);
// A folder holding control, or vibspectrum beside hessian or vib_normal_modes (xtb).
bool SniffTurbomoleFolder(const std::string& folder);

}  // namespace nmv

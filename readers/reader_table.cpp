// Which reader serves which input format.
#include <stdexcept>

#include "readers/readers.h"

namespace nmv {

// Maps an input format id to the reader function that loads it, as a plain function pointer that
// callers invoke with the input and load context. The switch names sixteen ids, each returning its
// own reader. Any other value, including one outside the enumerators, falls past the switch and
// throws std::invalid_argument, whose message carries the id's integer value, so a missing entry
// is reported rather than returning null.
ReaderFunction ReaderOf(InputFormatId id) {
  switch (id) {
    case InputFormatId::Kvat:
      return &ReadKvat;
    case InputFormatId::KvatOld:
      return &ReadKvatOld;
    case InputFormatId::Cadpac4:
      return &ReadCadpac4;
    case InputFormatId::Cadpac5:
      return &ReadCadpac5;
    case InputFormatId::Mopac:
      return &ReadMopac;
    case InputFormatId::CastepPhonon:
      return &ReadCastepPhonon;
    case InputFormatId::Cp2kPhonon:
      return &ReadCp2k;
    case InputFormatId::Gaussian90:
      return &ReadGaussian90;
    case InputFormatId::Gaussian94:
      return &ReadGaussian94;
    case InputFormatId::Gaussian98:
      return &ReadGaussian98;
    case InputFormatId::ShortG94:
      return &ReadShortG94;
    case InputFormatId::Gaussian03:
      return &ReadGaussian03;
    case InputFormatId::Gaussian09:
      return &ReadGaussian09;
    case InputFormatId::Mopac2016:
      return &ReadMopac2016;
    case InputFormatId::Orca:
      return &ReadOrca;
    case InputFormatId::Molden:
      return &ReadMolden;
  }
  throw std::invalid_argument("no reader for input format " + std::to_string(static_cast<int>(id)));
}

}  // namespace nmv

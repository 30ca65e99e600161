// A libFuzzer target for the measured-spectrum parser (JCAMP-DX and two-column text/CSV), read
// from a file as the spectrum window and `nmv spectrum --experiment` read it. A LoadError is the
// expected end of a bad input; anything else that escapes is a finding.
#include <cstdint>
#include <exception>

#include "fuzz/fuzz_folder.h"
#include "fuzz/memory_bound.h"
#include "model/errors.h"
#include "spectra/experiment_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nmv::fuzz::TheFuzzFolder();
  nmv::fuzz::StartCountingHeap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const nmv::fuzz::FuzzFolder& folder = nmv::fuzz::TheFuzzFolder();
  nmv::fuzz::WriteInput(folder, data, size);
  nmv::fuzz::BeginInput();
  try {
    const nmv::ExperimentalSpectrum e = nmv::ReadExperimentFile(folder.inputPath);
    // What the spectrum window does next with a curve it read.
    nmv::ComparableOrdinate(e);
  } catch (const nmv::LoadError&) {
    // Refused with a message: what bad input should get.
  } catch (const std::exception& ex) {
    nmv::fuzz::AbortOnStrayException(ex.what());
  }
  nmv::fuzz::EndInput(size);
  return 0;
}

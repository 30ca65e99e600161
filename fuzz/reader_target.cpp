// A libFuzzer target for one input format: every input is loaded as the viewer's File > Load
// does with that format checked, through the whole load (reader, post-load chain, side files).
// Built once per format with NMV_FUZZ_FORMAT set to the format's command-line name, so that a
// finding names its reader. A LoadError is the expected end of a bad input; anything else that
// escapes is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "fuzz/fuzz_folder.h"
#include "fuzz/memory_bound.h"
#include "load/load_pipeline.h"
#include "model/errors.h"
#include "readers/format_table.h"

#ifndef NMV_FUZZ_FORMAT
#error "NMV_FUZZ_FORMAT must name the format (its command-line name)"
#endif
#ifndef NMV_FUZZ_ALL_FORMATS
#error "NMV_FUZZ_ALL_FORMATS must list the formats the fuzz build has targets for"
#endif

namespace {

nmv::InputFormatId theFormat;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A format added to the table needs its own target: fuzz/CMakeLists.txt lists them.
  if (nmv::BatchFormatNames() != NMV_FUZZ_ALL_FORMATS) {
    std::fprintf(stderr,
                 "nmv fuzz: the formats are now \"%s\"; fuzz/CMakeLists.txt has targets for "
                 "\"%s\"\n",
                 nmv::BatchFormatNames().c_str(), NMV_FUZZ_ALL_FORMATS);
    std::exit(2);
  }
  const std::optional<nmv::InputFormatId> format = nmv::FormatByBatchName(NMV_FUZZ_FORMAT);
  if (!format) {
    std::fprintf(stderr, "nmv fuzz: no format \"%s\"\n", NMV_FUZZ_FORMAT);
    std::exit(2);
  }
  theFormat = *format;
  nmv::fuzz::TheFuzzFolder();
  nmv::fuzz::StartCountingHeap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const nmv::fuzz::FuzzFolder& folder = nmv::fuzz::TheFuzzFolder();
  nmv::fuzz::WriteInput(folder, data, size);
  nmv::fuzz::BeginInput();
  nmv::MoleculeModel model;
  nmv::TForm2State form;
  form.CheckedFormat = theFormat;
  form.AutomaticFormat = false;
  const nmv::TspectraformState spectra;
  nmv::CollectingDialog dialog;  // every question gets its default answer
  nmv::LoadOptions options;
  options.outputDir = folder.outputDir;  // configDir empty: no vimo.par
  try {
    nmv::LoadAndReport(folder.inputPath, model, form, spectra, dialog, options);
  } catch (const nmv::LoadError&) {
    // The file was refused with a message: what bad input should get.
  } catch (const std::exception& e) {
    nmv::fuzz::AbortOnStrayException(e.what());
  }
  nmv::fuzz::EndInput(size);
  nmv::fuzz::EmptyOutput(folder);
  return 0;
}

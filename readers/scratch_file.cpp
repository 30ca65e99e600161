// The scratch file "tem.scr".
#include "readers/scratch_file.h"

#include <cerrno>
#include <cstring>

#include "model/errors.h"
#include "readers/model_helpers.h"

namespace nmv {

ScratchFile::ScratchFile(LoadContext& ctx) : ctx_(ctx), path_(OutputPath(ctx, "tem.scr")) {
  ctx_.pending.RaiseIfPending();
  f_ = std::fopen(path_.c_str(), "wb");
  if (!f_) throw LoadError("Cannot create the scratch file " + path_ + ": " + std::strerror(errno));
}

ScratchFile::~ScratchFile() {
  if (f_) std::fclose(f_);
}

void ScratchFile::Add(int id, double x, double y, double z) {
  std::fprintf(f_, "%d %.17E %.17E %.17E\r\n", id, x, y, z);
  ++count_;
}

void ScratchFile::AddCoords(double x, double y, double z) {
  std::fprintf(f_, "%.17E %.17E %.17E\r\n", x, y, z);
  ++count_;
}

int ScratchFile::Finish() {
  if (f_) {
    const bool bad = std::ferror(f_) != 0;
    const bool closeFailed = std::fclose(f_) != 0;
    f_ = nullptr;
    if (bad || closeFailed) throw LoadError("Cannot write the scratch file " + path_);
  }
  return count_;
}

TextInput ScratchFile::Reopen() {
  Finish();
  return TextInput(path_, ctx_.pending, CheckMode::Checked);
}

}  // namespace nmv

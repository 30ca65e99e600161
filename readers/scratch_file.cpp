// The scratch file "tem.scr".
#include "readers/scratch_file.h"

#include <cctype>
#include <charconv>
#include <system_error>

#include "readers/model_helpers.h"

namespace nmv {

namespace {

// The value as printf's "%.17E" writes it (one digit, 17 decimals, an exponent of at least two
// digits, "INF" and "NAN"), without the locale.
void appendExp17(std::string& out, double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
  for (char* p = buf; p != r.ptr; ++p)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

void appendInt(std::string& out, int v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

ScratchFile::ScratchFile(LoadContext& ctx) : ctx_(ctx), path_(OutputPath(ctx, "tem.scr")) {
  ctx_.pending.RaiseIfPending();
}

ScratchFile::~ScratchFile() {
  try {
    Finish();
  } catch (...) {
    // Out of memory while unwinding: the load is failing anyway and writes nothing.
  }
}

void ScratchFile::Add(int id, double x, double y, double z) {
  appendInt(text_, id);
  text_ += ' ';
  AddCoords(x, y, z);
}

void ScratchFile::AddCoords(double x, double y, double z) {
  appendExp17(text_, x);
  text_ += ' ';
  appendExp17(text_, y);
  text_ += ' ';
  appendExp17(text_, z);
  text_ += "\r\n";
  ++count_;
}

int ScratchFile::Finish() {
  if (!finished_) {
    finished_ = true;
    // A reader that copies a later block again replaces the earlier copy, as rewriting the file
    // did.
    for (OutputFile& f : ctx_.files)
      if (f.name == "tem.scr") {
        f.text = text_;
        return count_;
      }
    ctx_.files.push_back({"tem.scr", text_});
  }
  return count_;
}

TextInput ScratchFile::Reopen() {
  Finish();
  ctx_.pending.RaiseIfPending();
  return TextInput::FromString(text_, path_, ctx_.pending);
}

}  // namespace nmv

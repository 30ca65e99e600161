// Speed of the readers' number parser (readers/decimal_number.h) beside the per-reader parsers it
// replaced, on the numbers of real outputs: a Turbomole Hessian ("-0.1234567890"), a phonopy
// mesh.yaml ("0.05176592"), a Gaussian 09 log ("-0.12", "1.5479"), a VASP OUTCAR ("-0.707115"),
// a Gaussian checkpoint ("-1.23456789E-05") and all of them together. Each parser reads every
// word of the file that is a number with a point, and hands the ones it does not take to
// ParseReal, as its reader did.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/decimal_number.h"

namespace {

// ---- The parsers the readers had, kept here as the speed baseline ------------------------------

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Gaussian 03, Q-Chem, NWChem (and VASP, six to a line): digit by digit, up to 15 digits.
bool oldPlainDecimal(const char* d, std::size_t size, std::size_t& at, double& out) {
  std::size_t j = at;
  const bool negative = j < size && d[j] == '-';
  j += negative;
  uint64_t mantissa = 0;
  const std::size_t intStart = j;
  while (j < size && static_cast<unsigned char>(d[j] - '0') < 10)
    mantissa = mantissa * 10 + static_cast<unsigned>(d[j++] - '0');
  std::size_t digits = j - intStart, fraction = 0;
  if (j < size && d[j] == '.') {
    const std::size_t fracStart = ++j;
    while (j < size && static_cast<unsigned char>(d[j] - '0') < 10)
      mantissa = mantissa * 10 + static_cast<unsigned>(d[j++] - '0');
    fraction = j - fracStart;
    digits += fraction;
  }
  if (digits == 0 || digits > 15 || (j < size && !nmv::IsBlank(d[j]))) return false;
  const double value = static_cast<double>(mantissa) / kPow10[fraction];
  out = negative ? -value : value;
  at = j;
  return true;
}

// Turbomole (and phonopy): the fraction eight digits at a time.
bool oldEightDigits(uint64_t w) {
  return ((w & 0xF0F0F0F0F0F0F0F0) | (((w + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ==
         0x3333333333333333;
}
uint64_t oldEightDigitsValue(uint64_t w) {
  w -= 0x3030303030303030;
  w = w * 10 + (w >> 8);
  constexpr uint64_t kMask = 0x000000FF000000FF;
  constexpr uint64_t kMul1 = 100 + (1000000ull << 32);
  constexpr uint64_t kMul2 = 1 + (10000ull << 32);
  return static_cast<uint32_t>((((w & kMask) * kMul1) + (((w >> 16) & kMask) * kMul2)) >> 32);
}
std::optional<double> oldMatrixNumber(std::string_view tok) {
  const char* p = tok.data();
  const char* const e = p + tok.size();
  const bool negative = p < e && *p == '-';
  if (negative) ++p;
  uint64_t mantissa = 0;
  int digits = 0;
  for (; p < e && static_cast<unsigned>(*p - '0') < 10; ++p, ++digits)
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  int fraction = 0;
  if (p < e && *p == '.') {
    ++p;
    if constexpr (std::endian::native == std::endian::little) {
      uint64_t w;
      while (e - p >= 8 && (std::memcpy(&w, p, 8), oldEightDigits(w))) {
        mantissa = mantissa * 100000000 + oldEightDigitsValue(w);
        p += 8;
        fraction += 8;
      }
    }
    for (; p < e && static_cast<unsigned>(*p - '0') < 10; ++p, ++fraction)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  }
  digits += fraction;
  if (p != e || digits == 0 || digits > 15) return nmv::ParseReal(tok);
  const double v = static_cast<double>(mantissa) / kPow10[fraction];
  return negative ? -v : v;
}

// Gaussian checkpoints: the E16.8 field with its exponent.
std::optional<double> oldEFormat(std::string_view t) {
  std::size_t i = 0;
  const std::size_t n = t.size();
  while (i < n && t[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  uint64_t mantissa = 0;
  int digits = 0, fraction = 0;
  for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i, ++digits)
    mantissa = mantissa * 10 + static_cast<unsigned>(t[i] - '0');
  if (i < n && t[i] == '.')
    for (++i; i < n && t[i] >= '0' && t[i] <= '9'; ++i, ++digits, ++fraction)
      mantissa = mantissa * 10 + static_cast<unsigned>(t[i] - '0');
  if (digits == 0 || digits > 15 || i + 2 >= n || (t[i] != 'E' && t[i] != 'e')) return std::nullopt;
  ++i;
  const bool negativeExponent = t[i] == '-';
  if (t[i] == '-' || t[i] == '+') ++i;
  int exponent = 0;
  const std::size_t expStart = i;
  for (; i < n && t[i] >= '0' && t[i] <= '9' && i - expStart < 3; ++i)
    exponent = exponent * 10 + (t[i] - '0');
  if (i != n || i == expStart) return std::nullopt;
  const int e = (negativeExponent ? -exponent : exponent) - fraction;
  if (e < -22 || e > 22) return std::nullopt;
  const double m = static_cast<double>(mantissa);
  const double v = e >= 0 ? m * kPow10[e] : m / kPow10[-e];
  return negative ? -v : v;
}

// ---- The numbers of the corpus files ------------------------------------------------------------

const char* const kFiles[] = {
    "turbomole72_aoforce/hessian", "phonopy_benzonitrile_mesh.yaml",
    "g09_dvb_raman.out",           "vasp544_Si_ibrion7.OUTCAR",
    "fchk16_dvb_ir.fchk",
};

// The words of `text` that ParseReal reads and that hold a point: one buffer, each word followed
// by a blank, as they stand in a table line.
struct Numbers {
  std::string text;
  std::vector<std::size_t> starts;
};

void addNumbers(const std::string& file, Numbers& out) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string s = ss.str();
  for (std::size_t at = 0; at < s.size();) {
    while (at < s.size() && nmv::IsBlank(s[at])) ++at;
    std::size_t end = at;
    while (end < s.size() && !nmv::IsBlank(s[end])) ++end;
    std::string_view word(s.data() + at, end - at);
    // phonopy's rows "[ 0.1, 0.2 ]": the numbers without the commas
    if (!word.empty() && word.back() == ',') word.remove_suffix(1);
    if (word.find('.') != std::string_view::npos && nmv::ParseReal(word)) {
      out.starts.push_back(out.text.size());
      out.text += word;
      out.text += ' ';
    }
    at = end;
  }
}

// Mix `k` (0..4: one file; 5: all of them), built once.
const Numbers& numbers(int k) {
  static std::vector<Numbers> mixes = [] {
    std::vector<Numbers> m(std::size(kFiles) + 1);
    for (std::size_t f = 0; f < std::size(kFiles); ++f) {
      const std::string path = std::string(NMV_CORPUS_DIR) + "/" + kFiles[f];
      addNumbers(path, m[f]);
      addNumbers(path, m.back());
    }
    return m;
  }();
  return mixes[static_cast<std::size_t>(k)];
}

template <class Parse>
void run(benchmark::State& state, Parse parse) {
  const Numbers& n = numbers(static_cast<int>(state.range(0)));
  if (n.starts.empty()) {
    state.SkipWithError("the corpus files are missing");
    return;
  }
  state.SetLabel(state.range(0) < static_cast<int64_t>(std::size(kFiles)) ? kFiles[state.range(0)]
                                                                          : "all five");
  const std::string_view text = n.text;
  for (auto _ : state) {
    double sum = 0;
    for (const std::size_t at : n.starts) sum += parse(text, at);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n.starts.size()));
}

std::string_view wordAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (!nmv::IsBlank(text[end])) ++end;
  return text.substr(at, end - at);
}

// The listings' readers (Gaussian, Q-Chem, NWChem, VASP): a number ended by a blank, digit by
// digit.
void BM_ReadDecimalFew(benchmark::State& state) {
  run(state, [](std::string_view text, std::size_t at) {
    double v = 0;
    nmv::ReadDecimal<nmv::Decimals::Few>(text, at, v);
    return v;
  });
}

// The same, eight digits at a time.
void BM_ReadDecimalMany(benchmark::State& state) {
  run(state, [](std::string_view text, std::size_t at) {
    double v = 0;
    nmv::ReadDecimal<nmv::Decimals::Many>(text, at, v);
    return v;
  });
}

// Turbomole's matrices and fchk's fields: a word already cut out.
void BM_ParseDecimalMany(benchmark::State& state) {
  run(state, [](std::string_view text, std::size_t at) {
    return *nmv::ParseDecimal<nmv::Decimals::Many>(wordAt(text, at));
  });
}

void BM_OldPlainDecimal(benchmark::State& state) {
  run(state, [](std::string_view text, std::size_t at) {
    double v = 0;
    if (!oldPlainDecimal(text.data(), text.size(), at, v)) v = *nmv::ParseReal(wordAt(text, at));
    return v;
  });
}

void BM_OldEightDigitMatrixNumber(benchmark::State& state) {
  run(state,
      [](std::string_view text, std::size_t at) { return *oldMatrixNumber(wordAt(text, at)); });
}

void BM_OldEFormat(benchmark::State& state) {
  run(state, [](std::string_view text, std::size_t at) {
    const std::string_view w = wordAt(text, at);
    if (const auto v = oldEFormat(w)) return *v;
    return *nmv::ParseReal(w);
  });
}

void BM_ParseReal(benchmark::State& state) {
  run(state,
      [](std::string_view text, std::size_t at) { return *nmv::ParseReal(wordAt(text, at)); });
}

void mixes(benchmark::internal::Benchmark* b) {
  for (int k = 0; k <= static_cast<int>(std::size(kFiles)); ++k) b->Arg(k);
}

BENCHMARK(BM_ReadDecimalFew)->Apply(mixes);
BENCHMARK(BM_ReadDecimalMany)->Apply(mixes);
BENCHMARK(BM_ParseDecimalMany)->Apply(mixes);
BENCHMARK(BM_OldEightDigitMatrixNumber)->Apply(mixes);
BENCHMARK(BM_OldPlainDecimal)->Apply(mixes);
BENCHMARK(BM_OldEFormat)->Apply(mixes);
BENCHMARK(BM_ParseReal)->Apply(mixes);

}  // namespace

BENCHMARK_MAIN();

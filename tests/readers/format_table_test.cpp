// The table of input formats: one row per format, every name and code used once.
#include "readers/format_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace nmv {
namespace {

TEST(FormatTable, MenuOrderCaptionsAndComponentNames) {
  // The thirteen classic entries in their menu order, then the formats added since.
  const std::vector<std::pair<std::string, std::string>> menu = {
      {"KVAT1", "KVAT"},
      {"KVATOLD1", "KVAT/OLD"},
      {"Cadpac51", "Cadpac 5"},
      {"Gaussian941", "Gaussian 94"},
      {"Gaussian901", "Gaussian 90"},
      {"Cadpac41", "Cadpac 4"},
      {"Mopac1", "Mopac"},
      {"Gaussian981", "Gaussian 98"},
      {"Shortg941", "Short g94"},
      {"Gaussian031", "Gaussian03"},
      {"Gaussian091", "Gaussian09"},
      {"CASTEPphonon1", "CASTEP phonon"},
      {"CP2Kphonon1", "CP2K phonon"},
      {"MOPAC20161", "MOPAC 2016"},
      {"ORCA1", "ORCA"},
      {"Molden1", "Molden"},
      {"GaussianFchk1", "Gaussian fchk"},
      {"Turbomole1", "Turbomole"},
      {"QChem1", "Q-Chem"},
      {"NWChem1", "NWChem"},
      {"VASP1", "VASP"},
      {"Phonopy1", "phonopy"},
  };
  ASSERT_EQ(kFormats.size(), menu.size());
  for (std::size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(kFormats[i].menuName, menu[i].first);
    EXPECT_EQ(kFormats[i].caption, menu[i].second);
  }
}

TEST(FormatTable, EveryRowIsCompleteAndItsKeysAreUnique) {
  std::set<int> ids, codes;
  std::set<std::string> names, menuNames;
  for (const FormatInfo& f : kFormats) {
    SCOPED_TRACE(f.caption);
    EXPECT_TRUE(ids.insert(static_cast<int>(f.id)).second);
    EXPECT_TRUE(codes.insert(f.parCode).second);
    EXPECT_GE(f.parCode, 1) << "0 is the code of no format";
    EXPECT_TRUE(names.insert(f.batchName).second);
    EXPECT_TRUE(menuNames.insert(f.menuName).second);
    EXPECT_NE(f.read, nullptr);
    EXPECT_NE(std::string(f.openFilter).find('|'), std::string::npos);
    EXPECT_EQ(f.sniff == nullptr, f.sniffRank == 0);
    EXPECT_EQ(&FormatOf(f.id), &f);
    EXPECT_EQ(FormatByBatchName(f.batchName), f.id);
    EXPECT_EQ(FormatByParCode(f.parCode), f.id);
  }
  EXPECT_THROW(FormatOf(static_cast<InputFormatId>(4)), std::invalid_argument);
  EXPECT_EQ(FormatByBatchName("kvat2"), std::nullopt);
  EXPECT_EQ(FormatByParCode(0), std::nullopt);
}

// The codes vimo.par stores the checked format as: settings files written by every earlier version
// must load with the same format ticked, so a code, once given, never changes or moves.
TEST(FormatTable, SettingsCodesStayWhatStoredFilesSay) {
  const std::vector<std::pair<std::string, int>> stored = {
      {"kvat", 1},       {"kvat-old", 2},    {"cadpac4", 3},     {"cadpac5", 4},
      {"gaussian90", 5}, {"gaussian94", 6},  {"gaussian98", 7},  {"short-g94", 8},
      {"mopac", 9},      {"gaussian03", 10}, {"gaussian09", 11}, {"castep", 12},
      {"cp2k", 13},      {"mopac2016", 14},  {"orca", 15},       {"molden", 16},
      {"fchk", 17},      {"turbomole", 18},  {"qchem", 19},      {"nwchem", 20},
      {"vasp", 21},      {"phonopy", 22},
  };
  ASSERT_EQ(stored.size(), kFormats.size());
  for (const auto& [name, code] : stored) {
    SCOPED_TRACE(name);
    const auto id = FormatByBatchName(name);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(FormatOf(*id).parCode, code);
  }
  EXPECT_EQ(FormatByParCode(kAutomaticFormat.parCode), std::nullopt);
}

// The open dialog offers the checked format's own files first; formats whose files have no
// telling name offer every file.
TEST(FormatTable, OpenDialogFilters) {
  EXPECT_EQ(OpenDialogFilter(InputFormatId::Kvat), "S-matrix (*f.inp)|*f.inp");
  EXPECT_EQ(OpenDialogFilter(InputFormatId::Cadpac4), "*.*|*.*");
  EXPECT_EQ(OpenDialogFilter(InputFormatId::Gaussian09),
            "Gaussian (*.log,*.out,*.fre)|*.out;*.log;*.fre");
}

TEST(FormatTable, BatchNamesListEveryFormatInMenuOrder) {
  EXPECT_EQ(BatchFormatNames(),
            "kvat, kvat-old, cadpac5, gaussian94, gaussian90, cadpac4, mopac, gaussian98, "
            "short-g94, gaussian03, gaussian09, castep, cp2k, mopac2016, orca, molden, fchk, "
            "turbomole, qchem, nwchem, vasp, phonopy");
}

// Detection tries the sniffers by rank: the banners that contain other formats' words first,
// the S-matrix header of three integers last.
TEST(FormatTable, SniffRanksPutTheNarrowBannersFirst) {
  auto rank = [](InputFormatId id) { return FormatOf(id).sniffRank; };
  EXPECT_LT(rank(InputFormatId::Gaussian09), rank(InputFormatId::Molden));
  EXPECT_LT(rank(InputFormatId::Molden), rank(InputFormatId::Orca));
  EXPECT_LT(rank(InputFormatId::Orca), rank(InputFormatId::CastepPhonon));
  EXPECT_LT(rank(InputFormatId::CastepPhonon), rank(InputFormatId::Cp2kPhonon));
  EXPECT_LT(rank(InputFormatId::Cp2kPhonon), rank(InputFormatId::Mopac2016));
  EXPECT_LT(rank(InputFormatId::Mopac2016), rank(InputFormatId::Mopac));
  EXPECT_LT(rank(InputFormatId::Mopac), rank(InputFormatId::Cadpac4));
  EXPECT_LT(rank(InputFormatId::Cadpac4), rank(InputFormatId::Cadpac5));
  for (const FormatInfo& f : kFormats) {
    if (f.id != InputFormatId::Kvat && f.sniff) {
      EXPECT_LT(f.sniffRank, rank(InputFormatId::Kvat));
    }
  }
  // Rows that share a rank are the Gaussian versions, which one banner tells apart.
  const char* g16 = " This is part of the Gaussian(R) 16 program.\n";
  int matches = 0;
  for (const FormatInfo& f : kFormats)
    if (f.sniff && f.sniff(g16)) ++matches;
  EXPECT_EQ(matches, 1);
}

}  // namespace
}  // namespace nmv

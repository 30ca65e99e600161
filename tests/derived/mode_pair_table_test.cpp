// The pairs as the printed table and as CSV: columns, marks, missing sides, the closing line.
#include "derived/mode_pair_table.h"

#include <gtest/gtest.h>

namespace nmv {
namespace {

std::vector<ModePair> samplePairs() {
  // The fields are mode A, mode B, frequency A, frequency B and overlap. A mode of 0 marks a
  // missing side.
  ModePair good{1, 1, 100.5, 101.25, 0.99912};
  ModePair swapped{2, 3, 200, 198.5, 0.75};
  ModePair onlyA{3, 0, 300, 0, 0};
  ModePair onlyB{0, 2, 0, 250, 0};
  return {good, swapped, onlyA, onlyB};
}

TEST(ModePairTable, TableMarksLowPairsAndSaysHowNearTheIdentityIs) {
  // The difference is frequency B minus A (198.5 - 200 = -1.50). Only pairs with both sides count,
  // and the pair 2 to 3 is the one out of order.
  EXPECT_EQ(ModePairTableText(samplePairs()),
            "mode A    freq A  mode B    freq B      diff  overlap\n"
            "     1    100.50       1    101.25      0.75    0.999\n"
            "     2    200.00       3    198.50     -1.50    0.750 *\n"
            "     3    300.00       -         -         -        -\n"
            "     -         -       2    250.00         -        -\n"
            "2 pairs, 1 not taken in order, 1 with overlap under 0.8 (*), lowest overlap 0.750\n");
}

TEST(ModePairTable, CsvLeavesMissingSidesEmpty) {
  // CSV frequencies use the shortest form, overlaps six decimals, and the low column is 1 only for
  // overlap under 0.8.
  EXPECT_EQ(ModePairCsvText(samplePairs()),
            "mode_a,freq_a/cm-1,mode_b,freq_b/cm-1,difference/cm-1,overlap,low\n"
            "1,100.5,1,101.25,0.75,0.999120,0\n"
            "2,200,3,198.5,-1.5,0.750000,1\n"
            "3,300,,,,,0\n"
            ",,2,250,,,0\n");
}

}  // namespace
}  // namespace nmv

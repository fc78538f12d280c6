// Catalogue lines of the memory-import list, from a quiro catalogue already in Store and from
// a varel catalogue text.
#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "instrument/memory.h"
#include "platform/text.h"
#include "tests/support/fixture_file.h"

namespace kelta {
namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRecords(); }
    void TearDown() override { ResetRecords(); }
};

TEST_F(CatalogueTest, QuiroEmptyEntriesAreSkippedAndTheOthersNumberedInOrder) {
    for (int e = 0; e < kStoreEntries; ++e) {
        StoreRecord& s = Store[static_cast<std::size_t>(e)];
        s = {5, 3, 2009, 14, 7, 9, 100 + e, 2, (1 << 24) | (0x04 << 16) | (0x00 << 8) | 0x0F};
    }
    Store[0].type = -1;
    Store[2].type = -1;
    const auto lines = QuiroCatalogueLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].entry, 1);
    EXPECT_EQ(lines[1].entry, 3);
    EXPECT_EQ(lines[7].entry, 9);
    EXPECT_EQ(lines[0].text, "MEM0 05-03-2009 14:07:09  101  Vac  dB    %-");
    EXPECT_EQ(lines[7].text.substr(0, 5), "MEM7 ");
}

TEST_F(CatalogueTest, QuiroTypeIndexesOutsideTheTablesGiveEmptyNames) {
    Store.fill({1, 1, 2020, 0, 0, 0, 5, 1, -1});
    Store[4] = {1, 1, 2020, 0, 0, 0, 5, 1, static_cast<int>(0x7FFFFFFF)};
    const auto lines = QuiroCatalogueLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "MEM0 01-01-2020 00:00:00    5        ");
}

TEST_F(CatalogueTest, VarelCatalogueLines) {
    std::vector<CatalogueLine> lines;
    ASSERT_EQ(ParseVarelCatalogue(test::FixtureText("varel/catalogue.txt"), lines), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Store[0].day, 5);
    EXPECT_EQ(Store[0].month, 3);
    EXPECT_EQ(Store[0].year, 2009);
    EXPECT_EQ(Store[0].points, 1200);
    EXPECT_EQ(Store[0].interval, 2);
    EXPECT_EQ(Store[0].type, 13);
    EXPECT_EQ(Store[1].interval, 60);  // fraction dropped
    EXPECT_EQ(Utf8FromCp1252(lines[0].text), "MEM1 05-03-2009 14:07:09 1200  Vac & Ohm & dBm");
    EXPECT_EQ(Utf8FromCp1252(lines[1].text), "MEM2 17-11-2023 08:00:00    3  Adc");
    EXPECT_EQ(lines[1].entry, 1);
}

TEST_F(CatalogueTest, VarelBadCataloguesAndLines) {
    std::vector<CatalogueLine> lines;
    EXPECT_EQ(ParseVarelCatalogue("MEM1 5.3.09", lines), -1);  // shorter than 16 characters
    EXPECT_TRUE(lines.empty());
    // A line without its fields (MEM1) keeps its number but is not listed; of the twelve
    // lines only the first ten count.
    ASSERT_EQ(ParseVarelCatalogue(test::FixtureText("varel/catalogue_twelve_lines.txt"), lines), 0);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.front().entry, 1);
    EXPECT_EQ(lines.back().entry, 9);
}

}  // namespace
}  // namespace kelta

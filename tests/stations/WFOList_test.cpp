/*
 * Checks the built-in list of forecast offices. One test covers how IsOffice accepts a code, and
 * the other covers the shape and order of the records from OfficeRecords. Each record is split on
 * the pipe sign and checked for its five fields, a unique three-letter identifier, a two-letter
 * state and coordinates with two decimals.
 */
#include "stations/WFOList.h"

#include <gtest/gtest.h>

#include <set>

#include "common/Regex.h"
#include "common/Strings.h"

TEST(WFOList, NamesAnOfficeByItsCodeInAnyForm) {
    struct Case { const char* code; bool office; };
    // Case and surrounding blanks or tabs are ignored, and a three-letter code may carry a leading
    // K (KKEY is K plus KEY). Any other prefix (PHFO), extra letters, inner blanks or a trailing
    // pipe are refused.
    const Case cases[] = {
        {"MRX", true},    {"mrx", true},   {"KMRX", true},  {"kmrx", true},  {"  KMRX ", true}, {"\tmrx\t", true},
        {"KKEY", true},   {"KEY", true},   {"HFO", true},   {"KHFO", true},  {"CHS", true},     {"ABQ", true},
        {"GUM", true},    {"PHFO", false}, {"KMRXX", false}, {"", false},    {"  ", false},     {"KABC", false},
        {"ABC", false},   {"K", false},    {"MR", false},   {"M RX", false}, {"ABQ|", false},   {"Albuquerque", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WFOList::IsOffice(c.code), c.office) << "'" << c.code << "'";
}

TEST(WFOList, RecordsHoldFiveFieldsInStoredOrder) {
    static const Regex identifier("^[A-Z]{3}$");
    static const Regex coordinate("^-?[0-9]{1,3}\\.[0-9]{2}$");
    std::vector<std::string> records = WFOList::OfficeRecords();
    ASSERT_EQ(records.size(), 123u);
    EXPECT_EQ(records.front(), "ABQ|Albuquerque|NM|35.08|-106.65");
    EXPECT_EQ(records.back(), "CHS|Charleston|SC|32.78|-79.93");
    EXPECT_EQ(records[66], "LWX|Baltimore MD/Washington|DC|38.98|-77.49");
    EXPECT_EQ(records[116], "PPG|Pago Pago|AS|-14.28|-170.70");
    EXPECT_EQ(records[117], "GUM|Tiyan|GU|13.48|144.79");

    std::set<std::string> identifiers;
    std::string previous;
    // The strict less-than check runs for indices 1 through 111, so ordering is proven only from
    // the first record up to VEF; the records after it are checked for shape and uniqueness alone.
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::vector<std::string> fields = Strings::Split(records[i], '|');
        ASSERT_EQ(fields.size(), 5u) << records[i];
        EXPECT_TRUE(identifier.IsMatch(fields[0])) << records[i];
        EXPECT_FALSE(fields[1].empty()) << records[i];
        EXPECT_EQ(fields[2].size(), 2u) << records[i];
        EXPECT_TRUE(coordinate.IsMatch(fields[3])) << records[i];
        EXPECT_TRUE(coordinate.IsMatch(fields[4])) << records[i];
        EXPECT_TRUE(identifiers.insert(fields[0]).second) << "twice: " << fields[0];
        // The table runs in identifier order up to VEF; the later additions follow it.
        if (i > 0 && i < 112) {
            EXPECT_LT(previous, fields[0]) << records[i];
        }
        previous = fields[0];
    }
    EXPECT_EQ(Strings::Split(records[111], '|')[0], "VEF");
}

/*
 * Checks the text format of the level and skin lists without a store or an engine. Records are
 * separated by bars and their fields by commas; reading turns the text into records, while the
 * rewriting functions take a text and return a new one. Tables of cases pin down which pieces
 * count as records, and a log capture shows how often damage is reported. The rule behind the
 * rewriting tests is that a change to one record loses nothing else, damaged pieces included.
 */
#include "template/SaveListText.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using ka::SkinName;
using ka::kit::Level;
using ka::kit::SaveListText;
using ka::kit::Skin;

namespace {

struct LevelCase {
    const char* text;
    std::vector<Level> levels;
    int skipped; // log lines expected: one per read however many records are skipped
};

TEST(SaveListTextTest, LevelTextsGiveTheirRecords) {
    // A level record is exactly four integers. Empty pieces are passed over without a log line and
    // the last bar is optional. Spaces, a plus sign and a number too large for an int make the
    // piece malformed, and the records after it are still read.
    const LevelCase cases[] = {
        {"", {}, 0},
        {"|||", {}, 0},
        {"1,0,0,1|2,0,0,0|3,0,0,0|", {{1, 0, 0, 1}, {2, 0, 0, 0}, {3, 0, 0, 0}}, 0},
        {"1,3,1,0|2,1,1,1", {{1, 3, 1, 0}, {2, 1, 1, 1}}, 0},
        {"4,2,7,-1|", {{4, 2, 1, 1}}, 0}, // any non-zero flag is true
        {"1,0,0|2,0,0,0|", {{2, 0, 0, 0}}, 1},
        {"1,x,0,0|2,0,0,0|3,|", {{2, 0, 0, 0}}, 1},
        {"1,0,0,0,0|", {}, 1},
        {"1, 2,0,0|+1,2,0,0|1,2,0,0 |", {}, 1},
        {"99999999999,0,0,0|2,0,0,0|", {{2, 0, 0, 0}}, 1},
        {"garbage", {}, 1},
    };
    for (const LevelCase& test : cases) {
        // A new capture for each case, so the count starts from zero.
        engine::LogCapture log;
        EXPECT_EQ(SaveListText::readLevels(test.text), test.levels) << test.text;
        EXPECT_EQ(static_cast<int>(log.lines().size()), test.skipped) << test.text;
    }
}

TEST(SaveListTextTest, AHugeDamagedTextIsReadWithOneLogLine) {
    // Ten megabytes of digits form one bad piece and the thousand short ones follow, which gives
    // the 1001 in the message. The good record between them must still be found.
    std::string text(10 * 1024 * 1024, '7');
    text += "|1,0,0,1|";
    for (int i = 0; i < 1000; ++i) {
        text += "x,|";
    }
    engine::LogCapture log;
    EXPECT_EQ(SaveListText::readLevels(text), std::vector<Level>{Level(1, 0, 0, 1)});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].message.find("Skipped 1001 malformed records of the stored level list"),
              std::string::npos)
        << log.lines()[0].message;
    EXPECT_LT(log.lines()[0].message.size(), 200u) << "the bad piece is shown cut short";
}

TEST(SaveListTextTest, FreshLevelsFocusTheFirst) {
    EXPECT_EQ(SaveListText::freshLevels(3), "1,0,0,1|2,0,0,0|3,0,0,0|");
    EXPECT_EQ(SaveListText::freshLevels(1), "1,0,0,1|");
    EXPECT_EQ(SaveListText::freshLevels(0), "");
    // A count of zero or less gives an empty list.
    EXPECT_EQ(SaveListText::freshLevels(-4), "");
}

TEST(SaveListTextTest, ClearingALevelFocusesTheNextAndKeepsTheBestStars) {
    const std::string fresh = SaveListText::freshLevels(3);
    const std::string once = SaveListText::clearLevel(fresh, 1, 2);
    EXPECT_EQ(once, "1,2,1,0|2,0,0,1|3,0,0,0|");
    EXPECT_EQ(SaveListText::clearLevel(once, 1, 1), once) << "a replay with fewer stars lowers nothing";
    EXPECT_EQ(SaveListText::clearLevel(once, 1, 3), "1,3,1,0|2,0,0,1|3,0,0,0|");
    // Clearing level 3 leaves the focus on level 2, because only the record after the cleared one
    // is touched.
    EXPECT_EQ(SaveListText::clearLevel(once, 3, 1), "1,2,1,0|2,0,0,1|3,1,1,0|") << "the last focuses nothing";
    // The id after the largest int cannot be formed without overflow. No record has either id, so
    // the text comes back unchanged.
    EXPECT_EQ(SaveListText::clearLevel("1,0,0,0|", 2147483647, 3), "1,0,0,0|");
}

TEST(SaveListTextTest, RewritingAListKeepsItsDamagedPieces) {
    engine::LogCapture log;
    // The damaged piece keeps its place, the empty one at the end is dropped, and level 2 is found
    // by its id although it is not the next piece.
    EXPECT_EQ(SaveListText::clearLevel("1,0,0,1|oops,1|2,0,0,0||", 1, 1), "1,1,1,0|oops,1|2,0,0,1|");
    EXPECT_EQ(SaveListText::updateSkin("Hockey,1|Hitman,0,0|", SkinName::Hitman, true, false),
              "Hockey,1|Hitman,1,0|");
    // One line for each of the two calls.
    EXPECT_EQ(log.lines().size(), 2u);
}

struct SkinCase {
    const char* text;
    std::vector<Skin> skins;
    int skipped;
};

TEST(SaveListTextTest, SkinTextsGiveTheirRecords) {
    // Skin fields are read more loosely than level fields. A skin may be given by number, as 6 for
    // Hitman, and an unknown name or number reads as Luffy without a log line. Only a wrong count
    // of fields makes a piece malformed.
    const SkinCase cases[] = {
        {"", {}, 0},
        {"Hockey,1,1|Hitman,0,0|", {{SkinName::Hockey, true, true}, {SkinName::Hitman, false, false}}, 0},
        {"6,1,0|Spiderman,0,1", {{SkinName::Hitman, true, false}, {SkinName::Spiderman, false, true}}, 0},
        {"Nobody,1,1|99,1,1|", {{SkinName::Luffy, true, true}, {SkinName::Luffy, true, true}}, 0},
        {"Hockey,2,yes|", {{SkinName::Hockey, false, false}}, 0}, // true only for "1"
        {"Hockey,1|Hitman,1,1,1|Spiderman,1,1|", {{SkinName::Spiderman, true, true}}, 1},
    };
    for (const SkinCase& test : cases) {
        engine::LogCapture log;
        EXPECT_EQ(SaveListText::readSkins(test.text), test.skins) << test.text;
        EXPECT_EQ(static_cast<int>(log.lines().size()), test.skipped) << test.text;
    }
}

TEST(SaveListTextTest, UpdatingASkinStoresTheFlagsPassed) {
    const std::string added = SaveListText::updateSkin("", SkinName::Hitman, true, true);
    EXPECT_EQ(added, "Hitman,1,1|") << "a skin bought before it was listed stays bought";
    EXPECT_EQ(SaveListText::updateSkin(added, SkinName::Hitman, true, false), "Hitman,1,0|");
    // The record is replaced where it stands and written back by name, so "6,0,0" becomes
    // "Hitman,1,1" and is not listed twice.
    EXPECT_EQ(SaveListText::updateSkin("Hockey,1,1|6,0,0|", SkinName::Hitman, true, true),
              "Hockey,1,1|Hitman,1,1|")
        << "a record named by its number matches";
    // Reading would take this record for Luffy, but updating compares what is really written. The
    // unknown record stays and a new one is added after it.
    EXPECT_EQ(SaveListText::updateSkin("Nobody,1,1|", SkinName::Luffy, false, false), "Nobody,1,1|Luffy,0,0|")
        << "an unknown name is no skin's record";
}

} // namespace

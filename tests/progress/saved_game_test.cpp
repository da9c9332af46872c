// The text form of a saved game: it reads back as written, and a damaged or
// foreign text is refused with the line and what is wrong, then dropped.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "progress/saved_game.h"

namespace tessera {
namespace {

// Builds a game with a distinct value in most fields and filled lists, which the tests encode,
// decode, damage and store. The text tests work on strings alone: EncodeSavedGame writes the text,
// and DecodeSavedGame gives back a game or fills in the error. The store test then checks that
// LoadSavedGame turns such an error into one log line and clears the stored text, so the next load
// finds nothing to report.
SavedGame Sample() {
  SavedGame game;
  game.mode = 1;
  game.level = 17;
  game.theme = 2;
  game.hints = 4;
  game.reshuffles = 1;
  game.timePlayed = 73.2541f;
  game.historyCut = true;
  game.startDeal = {{1, 2, 0, 1, 5}, {3, 2, 0, 2, 5}, {1, 3, 1, 3, 9}, {4, 3, 1, 4, 9}};
  game.tiles = {{1, 3, 1, 3, 9}, {4, 3, 1, 4, 9}};
  game.undo = {{{1, 2, 0, 1, 5}, {3, 2, 0, 2, 5}}};
  return game;
}

TEST(SavedGameText, ReadsBackAsWritten) {
  std::string error;
  // The default game covers the other end, with its lists empty.
  for (SavedGame game : {Sample(), SavedGame{}}) {
    const std::string text = EncodeSavedGame(game);
    const auto back = DecodeSavedGame(text, error);
    ASSERT_TRUE(back) << error << "\n" << text;
    // Exact equality, so the time must be written with enough digits to give back the same float.
    EXPECT_EQ(*back, game);
  }
}

TEST(SavedGameText, ADamagedTextSaysWhereAndWhat) {
  const std::string good = EncodeSavedGame(Sample());
  // Swaps the first occurrence in a copy of the good text. If the format changes and the wanted
  // part is gone, find returns npos and replace throws, so a case cannot pass on undamaged text.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"", "line 0: it is empty"},
      {"tessera saved game 2\n", "line 1: it does not start with"},
      {replaced("mode 1", "mode 3"), "line 2: mode 3 is outside 0 to 1"},
      {replaced("level 17", "level x"), "line 3: a whole number expected"},
      {replaced("level 17", "levels 17"), "line 3: \"level\" expected"},
      {replaced("theme 2", "theme 2 2"), "line 4: more on the line"},
      {replaced("time ", "time -"), "line 7: time is not a time in seconds"},
      {replaced("time 73.2541", "time inf"), "line 7: time is not a time in seconds"},
      {replaced("start 4", "start 5"), "line 10: the list is shorter than its length"},
      {replaced("start 4", "start 501"), "line 10: start lists 501, more than 500"},
      {replaced("tiles 2 1 3", "tiles 2 1000 3"), "line 11: a tile value 1000 is outside 0 to 999"},
      {replaced("undo 1", "undo -1"), "line 12: undo lists -1"},
      {good.substr(0, good.find("redo")), "line 12: it ends before \"redo\""},
      {good + "more\n", "line 14: it goes on after its last line"},
      {replaced("tiles 2 1 3", "tiles 2 +1 3"), "line 11: a whole number expected"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeSavedGame(c.text, error)) << c.says;
    // Searching backwards from position 0 can match only at the start, so says may be just the
    // beginning of the message.
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << "got: " << error;
  }
}

TEST(SavedGameText, AnUnreadableStoredGameIsDroppedWithOneLine) {
  core::MemoryPrefStore prefs;
  core::Log log;
  log.StartCapture();
  EXPECT_EQ(LoadSavedGame(prefs, log), std::nullopt) << "none stored";
  EXPECT_TRUE(log.captured().empty());

  ASSERT_TRUE(StoreSavedGame(prefs, Sample()));
  EXPECT_EQ(LoadSavedGame(prefs, log), Sample());

  prefs.SetText(kSavedGameKey, "tessera saved game 1\nmode 9\n");
  EXPECT_EQ(LoadSavedGame(prefs, log), std::nullopt);
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(log.captured()[0], "Saved game dropped: line 2: mode 9 is outside 0 to 1");
  EXPECT_EQ(prefs.GetText(kSavedGameKey, kMaxSavedGameBytes), "");

  // One byte over the limit is enough to be refused, whatever the content.
  prefs.SetText(kSavedGameKey, std::string(kMaxSavedGameBytes + 1, 'x'));
  EXPECT_EQ(LoadSavedGame(prefs, log), std::nullopt);
  EXPECT_EQ(log.captured().back(), "Saved game dropped: longer than 262144 bytes");
  // The load before it has already cleared the text, so this one is silent and the count stays at
  // two.
  EXPECT_EQ(LoadSavedGame(prefs, log), std::nullopt);
  EXPECT_EQ(log.captured().size(), 2u) << "dropped once";
}

}  // namespace
}  // namespace tessera

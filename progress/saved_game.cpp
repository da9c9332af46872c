/*
 * Turns a level in play into lines of text and back, and keeps that text in the preference store.
 * Encoding and decoding share one fixed line order, so a field added to one must be added at the
 * same place in the other. Decoding runs through a reader that stops at the first line that does
 * not fit and keeps the reason with its line number. Loading clears a text that fails and logs
 * that reason, while an empty text simply means there is no saved game.
 */
#include "progress/saved_game.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace tessera {

namespace {

// Lines of "name value..." in this order; lists give their length first.
constexpr std::string_view kHeader = "tessera saved game 1";
// No level has more tiles than a board has slots.
constexpr int kMaxListTiles = 500;
// Each removed pair holds two tiles, so an undo or redo list can have at most 500 / 2 = 250
// entries.
constexpr int kMaxListPairs = kMaxListTiles / 2;

// Each number brings its own leading space, so tiles follow a list length or one another without
// separators: 3, 4, 0, 17, 25 becomes " 3 4 0 17 25".
void AppendTile(std::string& out, const SavedTile& t) {
  for (const int v : {t.x, t.y, t.z, t.number, t.face}) out += ' ' + std::to_string(v);
}

void AppendTiles(std::string& out, const char* name, const std::vector<SavedTile>& tiles) {
  out += name;
  out += ' ' + std::to_string(tiles.size());
  for (const SavedTile& t : tiles) AppendTile(out, t);
  out += '\n';
}

// The length counts pairs, not tiles: "undo 1" is followed by ten numbers, five for each tile.
void AppendPairs(std::string& out, const char* name, const std::vector<SavedPair>& pairs) {
  out += name;
  out += ' ' + std::to_string(pairs.size());
  for (const SavedPair& p : pairs) {
    AppendTile(out, p.first);
    AppendTile(out, p.second);
  }
  out += '\n';
}

// Reads the lines of a saved game one by one, each checked against the name it must have.
class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

  bool Header() {
    if (!NextLine()) return Fail("it is empty");
    if (line_ != kHeader) return Fail("it does not start with \"" + std::string(kHeader) + "\"");
    return true;
  }

  // The value is stored before its range is checked, so after a failure it may hold a refused
  // number; DecodeSavedGame then discards the whole game.
  bool Int(std::string_view name, int& value, int low, int high) {
    if (!Named(name) || !Number(value)) return false;
    if (value < low || value > high)
      return Fail(std::string(name) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                  std::to_string(high));
    return End();
  }

  bool Flag(std::string_view name, bool& value) {
    int v = 0;
    if (!Int(name, v, 0, 1)) return false;
    value = v != 0;
    return true;
  }

  bool Seconds(std::string_view name, float& value) {
    if (!Named(name)) return false;
    SkipSpaces();
    const auto [stop, error] = std::from_chars(line_.data(), line_.data() + line_.size(), value);
    // from_chars also accepts "inf" and "nan", which the finite test turns away; a negative time
    // is refused as well.
    if (error != std::errc() || !std::isfinite(value) || value < 0) return Fail(std::string(name) + " is not a time in seconds");
    line_.remove_prefix(static_cast<std::size_t>(stop - line_.data()));
    return End();
  }

  bool Tiles(std::string_view name, std::vector<SavedTile>& tiles) {
    int count = 0;
    // The length is checked before the resize, so a damaged one cannot ask for a huge allocation.
    if (!Named(name) || !Count(name, count, kMaxListTiles)) return false;
    tiles.resize(static_cast<std::size_t>(count));
    for (SavedTile& t : tiles)
      if (!Tile(t)) return false;
    return End();
  }

  bool Pairs(std::string_view name, std::vector<SavedPair>& pairs) {
    int count = 0;
    if (!Named(name) || !Count(name, count, kMaxListPairs)) return false;
    pairs.resize(static_cast<std::size_t>(count));
    for (SavedPair& p : pairs)
      if (!Tile(p.first) || !Tile(p.second)) return false;
    return End();
  }

  // Empty lines at the end are accepted; any other text after the redo list makes the whole save
  // invalid.
  bool Finished() {
    while (NextLine())
      if (!line_.empty()) return Fail("it goes on after its last line");
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  bool NextLine() {
    if (rest_.empty()) return false;
    // Without a final newline find gives npos: substr then takes all that is left and the rest
    // becomes empty.
    const std::size_t end = rest_.find('\n');
    line_ = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++number_;
    return true;
  }

  bool Named(std::string_view name) {
    if (!NextLine()) return Fail("it ends before \"" + std::string(name) + "\"");
    // The name must end at a space or at the line's end, so "levels 3" does not pass for "level".
    if (!line_.starts_with(name) || (line_.size() > name.size() && line_[name.size()] != ' '))
      return Fail("\"" + std::string(name) + "\" expected");
    line_.remove_prefix(name.size());
    return true;
  }

  void SkipSpaces() {
    while (!line_.empty() && line_.front() == ' ') line_.remove_prefix(1);
  }

  bool Number(int& value) {
    SkipSpaces();
    const auto [stop, error] = std::from_chars(line_.data(), line_.data() + line_.size(), value);
    // The number must reach a space or the end of the line, so "12x" and "1.5" are refused, as is
    // a value too large for int. The end is compared first because *stop must not be read there.
    if (error != std::errc() || (stop != line_.data() + line_.size() && *stop != ' '))
      return Fail("a whole number expected");
    line_.remove_prefix(static_cast<std::size_t>(stop - line_.data()));
    return true;
  }

  bool Count(std::string_view name, int& count, int most) {
    if (!Number(count)) return false;
    if (count < 0 || count > most)
      return Fail(std::string(name) + " lists " + std::to_string(count) + ", more than " + std::to_string(most));
    return true;
  }

  // Cells and faces within a board's grids; whether they fit the level comes later.
  bool Tile(SavedTile& t) {
    for (int* v : {&t.x, &t.y, &t.z, &t.number, &t.face}) {
      if (line_.empty()) return Fail("the list is shorter than its length");
      if (!Number(*v)) return false;
      if (*v < 0 || *v >= 1000) return Fail("a tile value " + std::to_string(*v) + " is outside 0 to 999");
    }
    return true;
  }

  bool End() {
    SkipSpaces();
    return line_.empty() || Fail("more on the line than it should hold");
  }

  // Returns false so that a check can report and give up in one statement.
  bool Fail(const std::string& what) {
    error_ = "line " + std::to_string(number_) + ": " + what;
    return false;
  }

  std::string_view rest_;
  std::string_view line_;
  int number_ = 0;
  std::string error_;
};

}  // namespace

std::string EncodeSavedGame(const SavedGame& game) {
  std::string out(kHeader);
  out += '\n';
  out += "mode " + std::to_string(game.mode) + '\n';
  out += "level " + std::to_string(game.level) + '\n';
  out += "theme " + std::to_string(game.theme) + '\n';
  out += "hints " + std::to_string(game.hints) + '\n';
  out += "reshuffles " + std::to_string(game.reshuffles) + '\n';
  out += "time " + core::FormatFloat(game.timePlayed) + '\n';
  out += "deal-pending " + std::to_string(game.dealPending ? 1 : 0) + '\n';
  out += "history-cut " + std::to_string(game.historyCut ? 1 : 0) + '\n';
  AppendTiles(out, "start", game.startDeal);
  AppendTiles(out, "tiles", game.tiles);
  AppendPairs(out, "undo", game.undo);
  AppendPairs(out, "redo", game.redo);
  return out;
}

std::optional<SavedGame> DecodeSavedGame(std::string_view text, std::string& error) {
  SavedGame game;
  Reader in(text);
  constexpr int kMost = 1000000;
  // The && chain reads line by line from left to right and stops at the first failure, so the
  // error kept is that of the first bad line.
  const bool ok = in.Header() && in.Int("mode", game.mode, 0, 1) && in.Int("level", game.level, 0, kMost) &&
                  in.Int("theme", game.theme, 0, 3) && in.Int("hints", game.hints, 0, kMost) &&
                  in.Int("reshuffles", game.reshuffles, 0, kMost) && in.Seconds("time", game.timePlayed) &&
                  in.Flag("deal-pending", game.dealPending) && in.Flag("history-cut", game.historyCut) &&
                  in.Tiles("start", game.startDeal) && in.Tiles("tiles", game.tiles) && in.Pairs("undo", game.undo) &&
                  in.Pairs("redo", game.redo) && in.Finished();
  if (!ok) {
    error = in.error();
    return std::nullopt;
  }
  return game;
}

std::optional<SavedGame> LoadSavedGame(core::PrefStore& prefs, core::Log& log) {
  const std::optional<std::string> text = prefs.GetText(kSavedGameKey, kMaxSavedGameBytes);
  // An absent result from the store is treated as text over the size limit and dropped; empty text
  // is no saved game and is not logged.
  if (!text) {
    DropSavedGame(prefs, log, "longer than " + std::to_string(kMaxSavedGameBytes) + " bytes");
    return std::nullopt;
  }
  if (text->empty()) return std::nullopt;
  std::string error;
  std::optional<SavedGame> game = DecodeSavedGame(*text, error);
  if (!game) DropSavedGame(prefs, log, error);
  return game;
}

bool StoreSavedGame(core::PrefStore& prefs, const SavedGame& game) {
  return prefs.SetText(kSavedGameKey, EncodeSavedGame(game));
}

// An overlong text comes back as nullopt, which also compares unequal to "", so it is overwritten
// too.
void ClearSavedGame(core::PrefStore& prefs) {
  // Every level start clears; most find nothing to clear.
  if (prefs.GetText(kSavedGameKey, kMaxSavedGameBytes) != "") prefs.SetText(kSavedGameKey, "");
}

void DropSavedGame(core::PrefStore& prefs, core::Log& log, std::string_view why) {
  log.Write("Saved game dropped: " + std::string(why));
  ClearSavedGame(prefs);
}

}  // namespace tessera

/*
 * Exercises the preference store, which keeps ints, floats and texts by key, in memory or in an
 * SQLite file. OpenPrefStore returns a store together with messages about trouble it met; when the
 * path cannot be used, the store is a memory one and persistent() is false. A write that cannot
 * reach the file returns false but stays pending and readable until RetryPending, Flush or closing
 * the store writes it. Several tests open a second SQLite connection to lock the file or to see
 * what is really in it, and others damage the file between openings.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/prefs.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own. The process id and the test name are part of the path,
// so test processes running side by side do not share files.
class PrefsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tessera-prefs-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The error_code overloads keep a failed cleanup from throwing out of the teardown.
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

// The same contract for both stores.
void ExpectStoreContract(core::PrefStore& store) {
  // Expects a store with none of these keys in it; an absent number reads as zero.
  EXPECT_EQ(store.GetInt("RecordCountA_0"), 0);
  EXPECT_EQ(store.GetFloat("RecordTimeA_0"), 0.0f);
  EXPECT_TRUE(store.SetInt("SelStyle", 3));
  EXPECT_TRUE(store.SetFloat("SelStyle", 2.5f));
  EXPECT_EQ(store.GetInt("SelStyle"), 3) << "an int and a float under one key are kept apart";
  EXPECT_EQ(store.GetFloat("SelStyle"), 2.5f);
  EXPECT_TRUE(store.SetInt("SelStyle", -7));
  EXPECT_EQ(store.GetInt("SelStyle"), -7);

  EXPECT_EQ(store.GetText("SavedGame", 100), "") << "an absent text reads empty";
  // The length is passed because the text holds a zero byte: 9 characters, the zero and the x make
  // 11, where a plain literal would end after 9.
  EXPECT_TRUE(store.SetText("SavedGame", std::string("tessera 1\0x", 11)));
  EXPECT_EQ(store.GetText("SavedGame", 11), std::string("tessera 1\0x", 11)) << "any bytes, read back whole";
  // The limit is inclusive: 11 bytes read with a limit of 11 succeed, with 10 they give nullopt.
  // That keeps "too long" distinct from "absent", which reads as an empty string.
  EXPECT_EQ(store.GetText("SavedGame", 10), std::nullopt) << "longer than the reader takes";
  EXPECT_EQ(store.GetInt("SavedGame"), 0) << "a text is a value of its own";
  EXPECT_TRUE(store.SetText("SavedGame", ""));
  EXPECT_EQ(store.GetText("SavedGame", 0), "");
}

TEST_F(PrefsFile, MemoryAndSqliteStoresKeepTheSameContract) {
  core::MemoryPrefStore memory;
  ExpectStoreContract(memory);
  auto opened = core::OpenPrefStore(dir_ / "prefs.sqlite");
  // Without this check a fallback to memory would pass the contract below and the SQLite store
  // would go untested.
  ASSERT_TRUE(opened.store->persistent());
  EXPECT_TRUE(opened.messages.empty());
  ExpectStoreContract(*opened.store);
}

TEST_F(PrefsFile, ValuesSurviveClosingAndReopening) {
  // The directory "nested" does not exist yet, so opening the store has to create it for the
  // values to survive.
  const fs::path path = dir_ / "nested" / "prefs.sqlite";
  {
    auto opened = core::OpenPrefStore(path);
    opened.store->SetFloat("RecordTimeB_12", 37.25f);
    opened.store->SetInt("RunMaxLevelB", 13);
    opened.store->SetText("SavedGame", "tessera 1 classic");
  }
  auto reopened = core::OpenPrefStore(path);
  EXPECT_EQ(reopened.store->GetText("SavedGame", 64), "tessera 1 classic");
  EXPECT_EQ(reopened.store->GetFloat("RecordTimeB_12"), 37.25f);
  EXPECT_EQ(reopened.store->GetInt("RunMaxLevelB"), 13);
  // Ints and floats stay apart in the file as well: the float stored under this key does not turn
  // up as an int.
  EXPECT_EQ(reopened.store->GetInt("RecordTimeB_12"), 0);
}

TEST_F(PrefsFile, WriteIsCommittedBeforeTheCallReturns) {
  const fs::path path = dir_ / "prefs.sqlite";
  auto opened = core::OpenPrefStore(path);
  opened.store->SetInt("RecordCountA_4", 2);
  // A second connection sees it while the first is still open.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  // Reads the table directly, so the table name int_prefs and its key and value columns are part
  // of what the test fixes.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM int_prefs WHERE key='RecordCountA_4'", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 2);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// Another process's connection to the store file, for holding it locked.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  ~OtherConnection() { sqlite3_close(db_); }
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // A table name cannot be a bound parameter, so it is joined into the SQL, while the key is
  // bound. An empty result means either no such row or a query that failed, for instance on a
  // locked file.
  std::optional<double> Value(const char* table, const char* key) {
    const std::string sql = std::string("SELECT value FROM ") + table + " WHERE key = ?1";
    sqlite3_stmt* s = nullptr;
    std::optional<double> value;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
      // SQLITE_STATIC makes SQLite use the caller's pointer without a copy; the key outlives the
      // statement, which is finalized before the return.
      sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_double(s, 0);
    }
    // Also reached when the prepare failed; finalizing a null statement does nothing.
    sqlite3_finalize(s);
    return value;
  }
  std::optional<std::string> Text(const char* key) {
    sqlite3_stmt* s = nullptr;
    std::optional<std::string> value;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM text_prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
      // The text belongs to the statement and goes with it, so it is copied into the string before
      // the finalize below.
      if (sqlite3_step(s) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(PrefsFile, WritesThatMeetALockAreKeptSeenAndWrittenOnceItGoes) {
  const fs::path path = dir_ / "prefs.sqlite";
  auto opened = core::OpenPrefStore(path);
  core::PrefStore& store = *opened.store;
  // These two are in the file before the lock is taken: one is then overwritten while locked, the
  // other only read.
  ASSERT_TRUE(store.SetFloat("RecordTimeA_0", 30.0f));
  ASSERT_TRUE(store.SetInt("RunMaxLevelB", 4));

  OtherConnection other(path);
  // BEGIN EXCLUSIVE takes the lock at once, without waiting for a first write.
  ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
  // False means not in the file yet, not lost: the three refused writes are counted as pending.
  EXPECT_FALSE(store.SetFloat("RecordTimeA_0", 25.0f));
  EXPECT_FALSE(store.SetInt("RecordCountA_0", 1));
  EXPECT_FALSE(store.SetText("SavedGame", "kept"));
  EXPECT_EQ(store.pendingWrites(), 3u);
  EXPECT_EQ(store.GetText("SavedGame", 4), "kept");
  EXPECT_EQ(store.GetFloat("RecordTimeA_0"), 25.0f) << "a kept value reads as written";
  EXPECT_EQ(store.GetInt("RecordCountA_0"), 1);
  EXPECT_EQ(store.GetInt("RunMaxLevelB"), 4) << "the file's last known value while it is locked";
  EXPECT_EQ(store.GetInt("SelStyle"), 0);
  // A retry against the lock must neither drop a pending write nor count it twice.
  store.RetryPending();
  EXPECT_EQ(store.pendingWrites(), 3u);

  ASSERT_TRUE(other.Exec("COMMIT"));
  // The retry after the lock goes: the next write, or a frame's retry.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  store.RetryPending();
  EXPECT_EQ(store.pendingWrites(), 0u);
  EXPECT_EQ(other.Value("float_prefs", "RecordTimeA_0"), 25.0);
  EXPECT_EQ(other.Value("int_prefs", "RecordCountA_0"), 1.0);
  EXPECT_EQ(other.Value("int_prefs", "RunMaxLevelB"), 4.0);
  EXPECT_EQ(other.Text("SavedGame"), "kept");

  // Locked again until shortly before the program ends: the final flush waits for it.
  ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
  // A fresh pending write, for the flush below to deliver.
  EXPECT_FALSE(store.SetInt("SelStyle", 2));
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Exec("COMMIT");
  });
  // Ten seconds is only the upper bound. The lock goes after about 300 ms, so a flush that tried
  // once and gave up would return false here.
  EXPECT_TRUE(store.Flush(std::chrono::seconds(10)));
  // Joined before the connection is used again, so that only one thread at a time works with it.
  release.join();
  EXPECT_EQ(other.Value("int_prefs", "SelStyle"), 2.0);
}

// A text put in the file by something else is read no further than its reader
// can take, whether the file is open to the store or locked.
TEST_F(PrefsFile, AnOverlongStoredTextReadsAsNothing) {
  const fs::path path = dir_ / "prefs.sqlite";
  { core::OpenPrefStore(path); }
  OtherConnection other(path);
  // hex() writes two characters a byte, so the 1100000 zero bytes become a text of 2200000
  // characters, longer than kMaxTextBytes allows.
  ASSERT_TRUE(other.Exec("INSERT INTO text_prefs VALUES ('SavedGame', hex(zeroblob(1100000))),"
                         " ('Short', 'abc')"));
  auto opened = core::OpenPrefStore(path);
  EXPECT_EQ(opened.store->GetText("SavedGame", 4000), std::nullopt);
  EXPECT_EQ(opened.store->GetText("Short", 3), "abc");
  EXPECT_EQ(opened.store->GetText("Short", 2), std::nullopt);
  ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
  EXPECT_EQ(opened.store->GetText("SavedGame", core::PrefStore::kMaxTextBytes), std::nullopt);
  // The short text still reads while the file is locked, so a lock alone does not turn a text that
  // fits into nullopt.
  EXPECT_EQ(opened.store->GetText("Short", 3), "abc");
  ASSERT_TRUE(other.Exec("COMMIT"));
}

TEST_F(PrefsFile, ValuesKeptAtTheEndAreWrittenWhenTheStoreCloses) {
  const fs::path path = dir_ / "prefs.sqlite";
  // Declared outside the block so that it outlives the store and can look at the file after the
  // store has closed.
  OtherConnection other(path);
  {
    auto opened = core::OpenPrefStore(path);
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(opened.store->SetFloat("RecordTimeB_3", 12.5f));
    EXPECT_FALSE(opened.store->Flush(std::chrono::milliseconds(20))) << "still locked";
    // The lock goes while the store is still open and no retry is called, so only the closing at
    // the end of the block can write the value.
    ASSERT_TRUE(other.Exec("COMMIT"));
  }
  EXPECT_EQ(other.Value("float_prefs", "RecordTimeB_3"), 12.5);
}

TEST_F(PrefsFile, CorruptFileIsMovedAsideAndAFreshStoreUsed) {
  const fs::path path = dir_ / "prefs.sqlite";
  {
    std::ofstream junk(path, std::ios::binary);
    junk << "this is not a database, just some bytes that were left here" << std::string(4096, 'x');
  }
  auto opened = core::OpenPrefStore(path);
  ASSERT_TRUE(opened.store->persistent());
  ASSERT_EQ(opened.messages.size(), 1u);
  // The new name is the full old path plus a suffix, so the file stays in the same directory,
  // where the loop below looks for it.
  EXPECT_NE(opened.messages[0].find("moved it aside to " + path.string() + ".corrupt-"), std::string::npos)
      << opened.messages[0];
  int asideFiles = 0;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) {
      ++asideFiles;
      // The junk is more than 4096 bytes long, so a file that was cut short or replaced by an
      // empty one would fail this.
      EXPECT_GT(fs::file_size(entry.path()), 4000u) << "the old bytes are kept";
    }
  EXPECT_EQ(asideFiles, 1);
  EXPECT_EQ(opened.store->GetInt("SelStyle"), 0);
  EXPECT_TRUE(opened.store->SetInt("SelStyle", 1));
}

// A file whose header reads fine but whose pages are damaged: the quick check
// reports it in rows, not as an error, and it must not be written to.
TEST_F(PrefsFile, DamagedPagesAreFoundAndTheFileMovedAside) {
  const fs::path path = dir_ / "prefs.sqlite";
  // The returned store is a temporary and closes at the end of this statement, so the size read
  // next is that of a finished file.
  core::OpenPrefStore(path);
  // The first page after the empty tables holds the rows inserted next.
  const auto emptyPages = fs::file_size(path) / 4096;
  // Adds 600 rows, i from 0 to 599, enough to need new pages. The temporary connection closes
  // before the bytes are overwritten.
  ASSERT_TRUE(OtherConnection(path).Exec(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
      "INSERT INTO float_prefs SELECT 'RecordTimeA_' || i, i * 1.5 FROM n"));
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Pages are taken as 4096 bytes: with 5 pages before the insert, for example, the write starts
    // at 4096 * 5 + 300 = 20780. The start of the page, with its header, stays intact, and the 400
    // bytes end well before the next page.
    file.seekp(static_cast<std::streamoff>(4096 * emptyPages + 300));
    file << std::string(400, '\xab');
  }
  auto opened = core::OpenPrefStore(path);
  ASSERT_TRUE(opened.store->persistent());
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_NE(opened.messages[0].find("was unreadable (On tree page"), std::string::npos) << opened.messages[0];
  EXPECT_NE(opened.messages[0].find("moved it aside"), std::string::npos) << opened.messages[0];
  // The damaged file held 10 * 1.5 = 15 under this key, so a zero shows that none of its rows were
  // carried over.
  EXPECT_EQ(opened.store->GetFloat("RecordTimeA_10"), 0.0f) << "a fresh store";
  EXPECT_TRUE(opened.store->SetFloat("RecordTimeA_10", 20.0f));
}

// Two bytes changed in a small store (found by the fuzzer): the file opens
// clean, takes a write and then cannot find it. The write must not count as
// made, and the value must still read back.
TEST_F(PrefsFile, AWriteTheFileCannotFindAgainIsKeptNotReportedStored) {
  const fs::path path = dir_ / "prefs.sqlite";
  {
    core::OpenedPrefStore made = core::OpenPrefStore(path);
    for (int n = 0; n < 40; ++n) {
      made.store->SetFloat("RecordTimeA_" + std::to_string(n), 2.5f + static_cast<float>(n));
      made.store->SetInt("RecordCountA_" + std::to_string(n), n);
    }
    made.store->SetInt("RunMaxLevelB", 7);
  }
  const auto size = fs::file_size(path);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // The remainder keeps both offsets inside the file, so bytes are changed and never appended.
    // In a file of 16384 bytes they would be 0x2f7e = 12158 and 0xffff % 16384 = 16383, the last
    // byte.
    file.seekp(static_cast<std::streamoff>(0x2f7e % size));
    file.put('\x7e');
    file.seekp(static_cast<std::streamoff>(0xffff % size));
    file.put('\xff');
  }
  core::OpenedPrefStore opened = core::OpenPrefStore(path);
  ASSERT_TRUE(opened.store);
  // Either answer is accepted, since it depends on how the damage meets the write; what follows
  // checks that the answer was true.
  const bool stored = opened.store->SetInt("SelStyle", 2);
  EXPECT_EQ(opened.store->GetInt("SelStyle"), 2);
  if (stored) {
    // Closes the store first, so the value read next comes from the file and not from this store's
    // memory.
    opened.store.reset();
    core::OpenedPrefStore again = core::OpenPrefStore(path);
    // Two outcomes are allowed after a reported success: the value is there, or reopening says
    // that something was wrong with the file.
    EXPECT_TRUE(!again.messages.empty() || again.store->GetInt("SelStyle") == 2) << "reported stored, but not there";
  } else {
    EXPECT_EQ(opened.store->pendingWrites(), 1u) << "kept for a later try";
  }
}

TEST_F(PrefsFile, UnwritableLocationFallsBackToMemoryWithAWarning) {
  if (::geteuid() == 0) {
    // Root ignores permission bits; a path under a regular file is unusable for anyone.
    std::ofstream(dir_ / "file") << "x";
    auto opened = core::OpenPrefStore(dir_ / "file" / "prefs.sqlite");
    EXPECT_FALSE(opened.store->persistent());
    ASSERT_EQ(opened.messages.size(), 1u);
    EXPECT_NE(opened.messages[0].find("records will not be kept"), std::string::npos);
    EXPECT_TRUE(opened.store->SetInt("SelStyle", 2));
    EXPECT_EQ(opened.store->GetInt("SelStyle"), 2) << "the run goes on with values in memory";
    return;
  }
  fs::create_directories(dir_ / "locked");
  // Read and execute without write: the directory can be entered, but no file can be created in
  // it.
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  auto opened = core::OpenPrefStore(dir_ / "locked" / "prefs.sqlite");
  EXPECT_FALSE(opened.store->persistent());
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_NE(opened.messages[0].find("records will not be kept"), std::string::npos);
}

// Unlike a corrupt file, a directory at the path is not moved aside to make room; the store falls
// back to memory.
TEST_F(PrefsFile, DirectoryInTheWayIsUnusable) {
  fs::create_directories(dir_ / "prefs.sqlite");
  auto opened = core::OpenPrefStore(dir_ / "prefs.sqlite");
  EXPECT_FALSE(opened.store->persistent());
  EXPECT_TRUE(fs::is_directory(dir_ / "prefs.sqlite")) << "nothing is moved or deleted";
}

}  // namespace

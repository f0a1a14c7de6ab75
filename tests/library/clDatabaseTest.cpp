/*
 * Takes clDatabase through its life on SQLite files in the data folder: open, run statements, step
 * through rows, close and reopen. Execute is for statements that yield no rows, while Query stands
 * on the first row at once, the getters read that row and Next moves on until it returns false.
 * Failures come back as false or as zero and null values, with GetError for the text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/clDataFile.h"
#include "library/clDatabase.h"
#include "support/DataFolderFixture.h"

namespace {

class clDatabaseTest : public testsupport::DataFolderFixture {
protected:
    // The base class prepares the folders that SetFolder then works in, so it goes first. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    }
    std::string DataFile(const char* name) const { return Library() + "/Larkspire/" + name; }

    clDatabase db;
};

TEST_F(clDatabaseTest, ARelativeNameLiesInTheDataFolder)
{
    const std::string before = testsupport::CurrentFolder();
    ASSERT_TRUE(db.Open("scores.db"));
    EXPECT_EQ(testsupport::CurrentFolder(), before);
    // SQLite creates the file on the first write and not at the open, so the table has to come
    // before the check for the file.
    EXPECT_TRUE(db.Execute("CREATE TABLE t(a)"));
    EXPECT_TRUE(testsupport::PathExists(DataFile("scores.db")));
    EXPECT_FALSE(db.Open(nullptr));
}

TEST_F(clDatabaseTest, QueriesStepThroughRowsAndColumns)
{
    ASSERT_TRUE(db.Open("t.db"));
    // Every statement of a text runs, not only the first.
    ASSERT_TRUE(db.Execute("CREATE TABLE t(n INTEGER, x REAL, s TEXT, b BLOB);"
                           "INSERT INTO t VALUES(7, 2.5, 'seven', x'000102');"
                           "INSERT INTO t VALUES(8, NULL, NULL, NULL);  "));
    ASSERT_TRUE(db.Query("SELECT n, x, s, b FROM t ORDER BY n"));
    EXPECT_EQ(db.GetColumnCount(), 4);
    EXPECT_EQ(db.GetInt(0), 7);
    EXPECT_EQ(db.GetDouble(1), 2.5);
    EXPECT_STREQ(db.GetText(2), "seven");
    // This check is fatal because the comparison below reads three bytes. The blob starts with a
    // zero byte, so a string comparison would stop at once.
    ASSERT_EQ(db.GetBytes(3), 3);
    EXPECT_EQ(std::memcmp(db.GetBlob(3), "\0\1\2", 3), 0);
    // A column out of range gives zero or null and leaves the row readable.
    EXPECT_EQ(db.GetInt(-1), 0);
    EXPECT_EQ(db.GetText(-1), nullptr);
    EXPECT_EQ(db.GetBytes(-1), 0);

    ASSERT_TRUE(db.Next());
    EXPECT_EQ(db.GetInt(0), 8);
    // An SQL NULL is a null pointer, distinct from an empty text.
    EXPECT_EQ(db.GetText(2), nullptr);
    EXPECT_FALSE(db.Next());

    // Execute leaves the current query alone; a statement that yields rows is not complete.
    ASSERT_TRUE(db.Query("SELECT 1"));
    EXPECT_FALSE(db.Execute("SELECT 2"));
    EXPECT_EQ(db.GetInt(0), 1);
    // Without a current query the getters fall back to zero values, and Next has nothing to step.
    db.Finalize();
    EXPECT_EQ(db.GetColumnCount(), 0);
    EXPECT_EQ(db.GetDouble(0), 0.0);
    EXPECT_FALSE(db.Next());
}

TEST_F(clDatabaseTest, ErrorsAreFalseWithAMessage)
{
    EXPECT_FALSE(db.Execute("CREATE TABLE t(a)")); // not open
    EXPECT_STREQ(db.GetError(), "Unknown SQLite error");
    ASSERT_TRUE(db.Open("t.db"));
    EXPECT_FALSE(db.Execute("CREATE TABLE"));
    EXPECT_NE(std::string(db.GetError()), "");
    // A failed Query leaves no current statement, hence no columns.
    EXPECT_FALSE(db.Query("SELECT * FROM missing"));
    EXPECT_EQ(db.GetColumnCount(), 0);
    EXPECT_FALSE(db.Execute(nullptr));
    EXPECT_FALSE(db.Query(nullptr));
    // A text without a statement has done nothing.
    for (const char* empty : {"", "   \n", "-- a comment", "/* a comment */ ;", ";"})
        EXPECT_FALSE(db.Execute(empty)) << '"' << empty << '"';
    // The trailing comment does not spoil the result, since one real statement has run.
    EXPECT_TRUE(db.Execute("CREATE TABLE t(a); -- and a comment"));
}

TEST_F(clDatabaseTest, ReadOnlyOpensOnlyWhatExistsAndWritesNothing)
{
    // After a refused open the object stays closed, so the Execute cannot create the file either.
    EXPECT_FALSE(db.OpenReadOnly("missing.db"));
    EXPECT_FALSE(db.Execute("CREATE TABLE t(a)"));
    EXPECT_FALSE(testsupport::PathExists(DataFile("missing.db")));

    ASSERT_TRUE(db.Open("r.db"));
    ASSERT_TRUE(db.Execute("CREATE TABLE t(a); INSERT INTO t VALUES(3)"));
    db.Close();
    ASSERT_TRUE(db.OpenReadOnly("r.db"));
    ASSERT_TRUE(db.Query("SELECT a FROM t"));
    EXPECT_EQ(db.GetInt(0), 3);
    // The table was read just before, so it is the read-only mode that makes the insert fail.
    EXPECT_FALSE(db.Execute("INSERT INTO t VALUES(4)"));
}

} // namespace

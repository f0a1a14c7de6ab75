/*
 * Wraps one SQLite connection and one prepared statement. Query prepares the statement and steps
 * to its first row, the getters read the row it stands on, and Next moves on; Execute uses
 * statements of its own and leaves the current one alone. Both handles belong to the object:
 * Finalize ends the query, and Close ends the query and then the connection.
 */
#include "library/clDatabase.h"

#include "library/clDataFile.h"
#include "library/clFolder.h"

#include <sqlite3.h>

clDatabase::~clDatabase() { Close(); }

bool clDatabase::OpenWith(const char* name, int flags)
{
    if (name == nullptr)
        return false;
    // A null name leaves the present connection open; with another name it is closed first, even
    // if the new open then fails.
    Close();
    // SQLite makes the name absolute when it opens the file, so the working directory can go
    // back at once.
    clFolder previous;
    char folder[1024];
    if (!clDataFile::GetPath(folder, sizeof folder, nullptr) || !clFolder::Create(folder))
        return false;
    if (sqlite3_open_v2(name, &database, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and that must be closed
        // too. Closing null does nothing.
        sqlite3_close(database);
        database = nullptr;
        return false;
    }
    return true;
}

bool clDatabase::Open(const char* name)
{
    return OpenWith(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool clDatabase::OpenReadOnly(const char* name) { return OpenWith(name, SQLITE_OPEN_READONLY); }

bool clDatabase::Execute(const char* sql)
{
    if (sql == nullptr || database == nullptr)
        return false;
    // A text may hold several statements; each must run to its end. A text with none (empty,
    // white space or comments only) has done nothing and is not a success.
    bool ran = false;
    const char* rest = sql;
    while (rest != nullptr && *rest != 0) {
        sqlite3_stmt* step = nullptr;
        const char* tail = nullptr;
        // Each statement is prepared only after the one before it has run, so "CREATE TABLE t(a);
        // INSERT INTO t VALUES(1)" finds its table.
        if (sqlite3_prepare_v2(database, rest, -1, &step, &tail) != SQLITE_OK) {
            sqlite3_finalize(step);
            return false;
        }
        if (step != nullptr) { // null for white space or a comment
            const int result = sqlite3_step(step);
            sqlite3_finalize(step);
            // A statement that yields a row ends the run with false as well. Statements before it
            // have already taken effect.
            if (result != SQLITE_DONE)
                return false;
            ran = true;
        }
        // Without progress the loop would prepare the same text for ever.
        if (tail == rest)
            break;
        rest = tail;
    }
    return ran;
}

bool clDatabase::Query(const char* sql)
{
    if (sql == nullptr || database == nullptr)
        return false;
    Finalize();
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK ||
        statement == nullptr) {
        Finalize();
        return false;
    }
    // False can mean no rows as well as an error. The statement stays current either way, so
    // GetColumnCount still answers.
    return sqlite3_step(statement) == SQLITE_ROW;
}

// Callers should stop at the first false: SQLite starts a finished statement again on the next
// step.
bool clDatabase::Next() { return statement != nullptr && sqlite3_step(statement) == SQLITE_ROW; }

int clDatabase::GetColumnCount() const
{
    return statement != nullptr ? sqlite3_column_count(statement) : 0;
}

int clDatabase::GetInt(int column) const
{
    return statement != nullptr && column >= 0 ? sqlite3_column_int(statement, column) : 0;
}

double clDatabase::GetDouble(int column) const
{
    return statement != nullptr && column >= 0 ? sqlite3_column_double(statement, column) : 0.0;
}

// The text belongs to SQLite and lasts only until the next step, Finalize or Close, so copy what
// must be kept. An SQL NULL gives null.
const char* clDatabase::GetText(int column) const
{
    if (statement == nullptr || column < 0)
        return nullptr;
    return reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
}

const void* clDatabase::GetBlob(int column) const
{
    return statement != nullptr && column >= 0 ? sqlite3_column_blob(statement, column) : nullptr;
}

// The length of the column in bytes, without a terminator. Call it after GetText or GetBlob, as
// fetching the value may convert it and change its length.
int clDatabase::GetBytes(int column) const
{
    if (statement == nullptr || column < 0)
        return 0;
    const int bytes = sqlite3_column_bytes(statement, column);
    return bytes < 0 ? 0 : bytes;
}

const char* clDatabase::GetError() const
{
    // After a failed open there is no connection left to ask, so the fixed text is returned.
    const char* message = database != nullptr ? sqlite3_errmsg(database) : nullptr;
    return message != nullptr ? message : "Unknown SQLite error";
}

void clDatabase::Finalize()
{
    sqlite3_finalize(statement);
    statement = nullptr;
}

void clDatabase::Close()
{
    // The statement must go first: sqlite3_close refuses a connection that still has one.
    Finalize();
    sqlite3_close(database);
    database = nullptr;
}

// clDatabase: one SQLite connection with one current query. A relative file name lies in the
// data folder.
#pragma once

struct sqlite3;
struct sqlite3_stmt;

class clDatabase {
public:
    clDatabase() = default;
    ~clDatabase();
    clDatabase(const clDatabase&) = delete;
    clDatabase& operator=(const clDatabase&) = delete;

    // Opens the file read-write, created when missing; false (and closed) on failure.
    bool Open(const char* name);
    // Opens an existing file for reading only.
    bool OpenReadOnly(const char* name);

    // Runs every statement of the text; true when there was at least one and each ran to
    // completion (an empty or comment-only text is false). The current query is not touched.
    bool Execute(const char* sql);
    // Makes the text the current query and steps to its first row; true when a row is ready.
    bool Query(const char* sql);
    // Steps the current query; true when a row is ready.
    bool Next();

    int GetColumnCount() const;
    int GetInt(int column) const;
    double GetDouble(int column) const;
    const char* GetText(int column) const;
    const void* GetBlob(int column) const;
    int GetBytes(int column) const;
    const char* GetError() const;

    void Finalize();
    void Close();

private:
    bool OpenWith(const char* name, int flags);

    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
};

// The store's journal modes on IndexedDB (IDBFS), measured in a page: one SQLite file written a
// key at a time, each write its own transaction, as the game's store writes. store_on_idbfs.mjs
// drives it in headless Chromium and syncs after every write, as the page does.
#include <emscripten.h>
#include <sqlite3.h>
#include <stdio.h>

static sqlite3* db;

EMSCRIPTEN_KEEPALIVE int bench_open(const char* file, const char* journal)
{
    if (sqlite3_open(file, &db) != SQLITE_OK) return 1;
    char sql[256];
    snprintf(sql, sizeof sql,
             "PRAGMA journal_mode=%s; PRAGMA synchronous=NORMAL;"
             "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;",
             journal);
    return sqlite3_exec(db, sql, NULL, NULL, NULL);
}

// Writes key `i % 40` (the game keeps a few dozen keys) with value `i`.
EMSCRIPTEN_KEEPALIVE int bench_write(int i)
{
    char sql[128];
    snprintf(sql, sizeof sql, "INSERT INTO prefs VALUES ('key%d', %d) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
             i % 40, i);
    return sqlite3_exec(db, sql, NULL, NULL, NULL);
}

// The largest value stored, -1 when the store cannot be read, -2 when it is damaged.
EMSCRIPTEN_KEEPALIVE int bench_read(void)
{
    sqlite3_stmt* check;
    int ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, NULL) == SQLITE_OK &&
             sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0)[0] == 'o';
    sqlite3_finalize(check);
    if (!ok) return -2;
    sqlite3_stmt* max;
    int out = -1;
    if (sqlite3_prepare_v2(db, "SELECT max(value) FROM prefs", -1, &max, NULL) == SQLITE_OK && sqlite3_step(max) == SQLITE_ROW)
        out = sqlite3_column_type(max, 0) == SQLITE_NULL ? -1 : sqlite3_column_int(max, 0);
    sqlite3_finalize(max);
    return out;
}

EMSCRIPTEN_KEEPALIVE void bench_close(void) { sqlite3_close(db); }

int main(void) { return 0; }

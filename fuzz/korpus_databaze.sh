#!/usr/bin/env bash
# Makes the seed corpus of fuzz_databaze in fuzz/korpus/fuzz_databaze/:
# small SQLite files (pages of 512 bytes) with several tables, an index, a
# view, a trigger, a WITHOUT ROWID table, an FTS5 table, generated columns,
# odd names, a table whose module is missing, a file in WAL mode. Needs the
# sqlite3 shell (scripts/install-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/korpus/fuzz_databaze"
rm -f seed*
vyrob() {
  local soubor=$1
  shift
  sqlite3 "$soubor" "$@" >/dev/null
  rm -f "$soubor-wal" "$soubor-shm" "$soubor-journal"
}
vyrob seed00 "PRAGMA page_size = 512;" "
CREATE TABLE kniha (id INTEGER PRIMARY KEY, nazev TEXT NOT NULL, rok INT, cena DECIMAL(10,2));
CREATE TABLE autor (id INTEGER PRIMARY KEY AUTOINCREMENT, jmeno TEXT UNIQUE);
CREATE TABLE slovnik (klic TEXT PRIMARY KEY, hodnota BLOB) WITHOUT ROWID;
CREATE INDEX kniha_rok ON kniha (rok);
CREATE VIEW nove AS SELECT nazev, rok FROM kniha WHERE rok > 2000;
CREATE TABLE zmena (kniha INT, kdy TEXT);
CREATE TRIGGER po_vlozeni AFTER INSERT ON kniha BEGIN INSERT INTO zmena VALUES (new.id, 'vlozeno'); END;
CREATE VIRTUAL TABLE hledani USING fts5(nazev, obsah);
INSERT INTO kniha (nazev, rok, cena) VALUES ('Krakatit', 1924, 199.5), ('Saturnin', 2002, NULL), ('Žluťoučký kůň', 2011, 12);
INSERT INTO autor (jmeno) VALUES ('Čapek'), ('Jirotka');
INSERT INTO slovnik VALUES ('a', x'00ff10'), ('b', 'text');
INSERT INTO hledani SELECT nazev, 'obsah ' || rok FROM kniha;"
vyrob seed01 "PRAGMA page_size = 512;" "
CREATE TABLE g (a INTEGER, b AS (a * 2), c TEXT AS (b || b) STORED, d AS (c || c) VIRTUAL);
INSERT INTO g (a) VALUES (1), (-7), (NULL);
CREATE TABLE kontrola (x INT CHECK (x IN (1,2,3,4,5,6,7,8,9)), y TEXT DEFAULT 'a,b,c,d' COLLATE NOCASE);
INSERT INTO kontrola VALUES (1, 'x'), (9, NULL);
CREATE VIEW rada AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 50) SELECT i, i * i AS c FROM r;
CREATE VIEW spojeni AS SELECT g.a, k.y FROM g, kontrola k;
CREATE INDEX g_c ON g (c) WHERE a > 0;
CREATE INDEX kontrola_vyraz ON kontrola (lower(y));"
vyrob seed02 "PRAGMA page_size = 512;" "
CREATE TABLE \"moje \"\"data\"\"\" (\"první sloupec\" TEXT, [select] INT, \`x y\`);
CREATE TABLE \"řádek
dva\" (a);
CREATE TABLE \"t \" (a REAL, b BLOB, c NUMERIC);
INSERT INTO \"moje \"\"data\"\"\" VALUES ('ahoj', 1, x''), (NULL, -9223372036854775808, 1e308);
INSERT INTO \"t \" VALUES (0.1, zeroblob(40), '12.50');
PRAGMA writable_schema = ON;
INSERT INTO sqlite_schema VALUES ('table', 'chybi', 'chybi', 0, 'CREATE VIRTUAL TABLE chybi USING neni(x)');
PRAGMA writable_schema = OFF;"
vyrob seed03 "PRAGMA page_size = 512;" "PRAGMA journal_mode = WAL;" "
CREATE TABLE w (id INTEGER PRIMARY KEY, t TEXT);
INSERT INTO w (t) VALUES ('jedna'), ('dvě');
CREATE VIEW v AS SELECT upper(t) AS u FROM w;
PRAGMA wal_checkpoint(TRUNCATE);"
ls -l seed*

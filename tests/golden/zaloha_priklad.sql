PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
PRAGMA page_size=4096;
PRAGMA auto_vacuum=0;
PRAGMA user_version=3;
PRAGMA application_id=0;
CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno TEXT, vaha REAL, foto BLOB);
INSERT INTO main."osoby"("id","jmeno","vaha","foto") VALUES
(1,'Jan ''Honza''',72.5,X'00FF'),
(2,replace(replace('první\r\ndruhý', '\r', char(13)), '\n', char(10)),NULL,NULL);
CREATE TABLE znacky (k TEXT PRIMARY KEY, v) WITHOUT ROWID;
INSERT INTO main."znacky"("k","v") VALUES
('a',1),
('b',2);
CREATE TABLE poznamky (text);
INSERT INTO main."poznamky"("rowid","text") VALUES
(5,'pět'),
(9,'devět');
CREATE INDEX main.osoby_jmeno ON osoby (jmeno);
CREATE VIEW lehci AS SELECT * FROM osoby WHERE vaha < 80;
COMMIT;

BEGIN TRANSACTION;

-- Table: tabulka
INSERT INTO tabulka_export ("id", "name") VALUES 
(null, 'Alice'),
(null, null);

COMMIT TRANSACTION;

BEGIN TRANSACTION;

-- Table: tabulka
INSERT INTO tabulka_export ("id", "name") VALUES 
(1, 'Alice'),
(2, null);

COMMIT TRANSACTION;

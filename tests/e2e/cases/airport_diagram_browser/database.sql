-- KTRI in the program's station table.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.4797,-82.3989,456,1496,'Bristol/Tri-Cities Arpt','TN','US','1','1');

-- The time zone of the typed position.
INSERT INTO Timezones VALUES('36.48,-82.4','America/New_York');
-- The station list, so the start-up finds it loaded.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.4797,-82.3989,456,1496,'Bristol/Tri-Cities Arpt','TN','US','1','1');

-- The program's station table with KTRI, and the time zone of the forecast's position.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.48,-82.41,456,1496,'Bristol/Tri-Cities Arpt','TN','US',1,1);
INSERT INTO Timezones VALUES('36.48,-82.4','America/New_York');

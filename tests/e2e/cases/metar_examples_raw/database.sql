-- The program's station table with the stations of the examples, and the time zones of their positions; the raw and summary examples share it.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.48,-82.41,456,1496,'Bristol/Tri-Cities Arpt','TN','US',1,1);
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.63,-84.44,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US',1,1);
INSERT INTO Stations VALUES('KCLT','CLT','CLT',35.21,-80.94,221,725,'Charlotte/Douglas Intl','NC','US',1,1);
INSERT INTO Stations VALUES('KBOS','BOS','BOS',42.36,-71.01,4,13,'Boston/Logan Intl','MA','US',1,1);
INSERT INTO Timezones VALUES('36.48,-82.41','America/New_York');
INSERT INTO Timezones VALUES('33.63,-84.44','America/New_York');

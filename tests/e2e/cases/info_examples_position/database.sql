-- The time zone of the typed position.
CREATE TABLE IF NOT EXISTS Timezones(key TEXT PRIMARY KEY, zone TEXT);
INSERT INTO Timezones VALUES('36.48,-82.4','America/New_York');
-- The station list, so the start-up finds it loaded.
CREATE TABLE Stations(station_id TEXT, iata_id TEXT, faa_id TEXT, latitude REAL, longitude REAL, elevation_m INTEGER, elevation_ft INTEGER, site TEXT, state TEXT, country TEXT, METAR TEXT, TAF TEXT);
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.4797,-82.3989,456,1496,'Bristol/Tri-Cities Arpt','TN','US','1','1');

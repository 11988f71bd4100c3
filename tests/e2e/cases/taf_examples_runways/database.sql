-- The program's station table with KATL, and the time zone of the forecast's position.
CREATE TABLE Stations(station_id TEXT, iata_id TEXT, faa_id TEXT, latitude REAL, longitude REAL, elevation_m INTEGER, elevation_ft INTEGER, site TEXT, state TEXT, country TEXT, METAR TEXT, TAF TEXT);
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.63,-84.44,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US',1,1);
CREATE TABLE IF NOT EXISTS Timezones(key TEXT PRIMARY KEY, zone TEXT);
INSERT INTO Timezones VALUES('33.63,-84.44','America/New_York');

-- The two airports of the time examples, at the positions the info examples use.
CREATE TABLE Stations(station_id TEXT, iata_id TEXT, faa_id TEXT, latitude REAL, longitude REAL, elevation_m INTEGER, elevation_ft INTEGER, site TEXT, state TEXT, country TEXT, METAR TEXT, TAF TEXT);
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.4797,-82.3989,456,1496,'Bristol/Tri-Cities Arpt','TN','US','1','1');
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.6367,-84.4279,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US','1','1');

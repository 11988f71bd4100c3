-- KTRI, KCLT and KATL where the manual's chart, feature and obstacle examples put them, and the saved route home.
INSERT INTO Stations(station_id, latitude, longitude, state, country, METAR, TAF) VALUES('KTRI',36.4797,-82.3989,'TN','US',1,1);
INSERT INTO Stations(station_id, latitude, longitude, state, country, METAR, TAF) VALUES('KCLT',35.2225,-80.9543,'NC','US',1,1);
INSERT INTO Stations(station_id, latitude, longitude, state, country, METAR, TAF) VALUES('KATL',33.6197,-84.4641,'GA','US',1,1);
INSERT INTO Routes VALUES('home','KTRI KCLT KATL','2026-11-01 12:00:00');

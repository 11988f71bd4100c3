-- A filled station table, so that places and route waypoints are found and metar knows its stations.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.472,-82.404,456,1496,'Bristol/Tri-Cities Arpt','TN','US',1,1);
INSERT INTO Stations VALUES('KCLT','CLT','CLT',35.216,-80.958,221,725,'Charlotte/Douglas Intl','NC','US',1,1);
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.635,-84.454,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US',1,1);
INSERT INTO Routes VALUES('home','KTRI KCLT KATL','2026-10-30 13:30:00');

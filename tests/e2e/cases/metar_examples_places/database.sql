-- The program's station table with the stations of the examples (K0A9 and KVJI issue no TAF), the saved route "home" and the time zones of the positions; the taf examples share it.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.48,-82.41,456,1496,'Bristol/Tri-Cities Arpt','TN','US',1,1);
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.63,-84.44,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US',1,1);
INSERT INTO Stations VALUES('KCLT','CLT','CLT',35.21,-80.94,221,725,'Charlotte/Douglas Intl','NC','US',1,1);
INSERT INTO Stations VALUES('KBOS','BOS','BOS',42.36,-71.01,4,13,'Boston/Logan Intl','MA','US',1,1);
INSERT INTO Timezones VALUES('36.48,-82.41','America/New_York');
INSERT INTO Timezones VALUES('33.63,-84.44','America/New_York');
INSERT INTO Stations VALUES('K0A9','','0A9',36.4011,-82.1683,479,1572,'Elizabethton Muni','TN','US',1,0);
INSERT INTO Stations VALUES('KVJI','VJI','VJI',36.7316,-82.0955,632,2074,'Abingdon/Virginia Highlands','VA','US',1,0);
INSERT INTO Routes VALUES('home','KTRI KCLT KATL','2026-11-01 12:00:00');
INSERT INTO Stations VALUES('KDEN','DEN','DEN',39.86,-104.67,1655,5431,'Denver Intl','CO','US',1,1);

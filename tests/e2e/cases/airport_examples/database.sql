-- The program's station table around KTRI and the time zone of its positions.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.4797,-82.3989,456,1496,'Bristol/Tri-Cities Arpt','TN','US','1','1');
INSERT INTO Stations VALUES('K0A9','','0A9',36.3711,-82.1768,479,1572,'Elizabethton Muni','TN','US','1','0');
INSERT INTO Stations VALUES('KVJI','VJI','VJI',36.6872,-82.0370,632,2074,'Abingdon/Virginia Highlands Arpt','VA','US','1','0');
INSERT INTO Stations VALUES('KRVN','RVN','RVN',36.4570,-82.8850,409,1341,'Rogersville/Hawkins Cnty','TN','US','0','0');
INSERT INTO Stations VALUES('KGCY','GCY','GCY',36.1930,-82.8150,486,1594,'Greeneville/Greene Cnty','TN','US','1','0');
INSERT INTO Stations VALUES('KLNP','LNP','LNP',36.9880,-82.5300,811,2661,'Wise/Lonesome Pine Arpt','VA','US','1','0');
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.6367,-84.4279,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US','1','1');
INSERT INTO Timezones VALUES('36.48,-82.41','America/New_York');
INSERT INTO Timezones VALUES('36.48,-82.40','America/New_York');
INSERT INTO Timezones VALUES('33.64,-84.43','America/New_York');
INSERT INTO Timezones VALUES('33.63,-84.44','America/New_York');
-- The saved route of the manual's list along a route, and the airports near its legs
-- (KCLT first: of two airports on the route the earlier row is listed first).
DELETE FROM Stations WHERE station_id = 'KTRI';
INSERT INTO Stations VALUES('KCLT','CLT','CLT',35.2225,-80.9543,221,725,'Charlotte/Douglas Intl','NC','US','1','1');
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.4797,-82.3989,456,1496,'Bristol/Tri-Cities Arpt','TN','US','1','1');
INSERT INTO Stations VALUES('KWDR','WDR','WDR',33.9829,-83.6674,287,943,'Winder/Barrow Cnty','GA','US','1','0');
INSERT INTO Stations VALUES('KMRN','MRN','MRN',35.8202,-81.6114,380,1246,'Morganton/Foothills Rgnl','NC','US','1','0');
INSERT INTO Stations VALUES('KAKH','AKH','AKH',35.2026,-81.1499,243,797,'Gastonia Muni','NC','US','1','0');
INSERT INTO Stations VALUES('KIPJ','IPJ','IPJ',35.4833,-81.1613,266,873,'Lincolnton/Lincoln Cnty Rgnl','NC','US','1','0');
INSERT INTO Stations VALUES('KAND','AND','AND',34.4946,-82.7099,232,761,'Anderson Rgnl','SC','US','1','1');
INSERT INTO Stations VALUES('K18A','','18A',34.3402,-83.1330,248,814,'Canon/Franklin Cnty','GA','US','1','0');
INSERT INTO Stations VALUES('KHKY','HKY','HKY',35.7411,-81.3895,347,1138,'Hickory Rgnl','NC','US','1','1');
INSERT INTO Stations VALUES('KLZU','LZU','LZU',33.9781,-83.9624,318,1043,'Lawrenceville/Gwinnett Cnty','GA','US','1','0');
INSERT INTO Stations VALUES('KJCA','JCA','JCA',34.1786,-83.5612,289,948,'Jefferson/Jackson Cnty','GA','US','1','0');
INSERT INTO Stations VALUES('KSPA','SPA','SPA',34.9157,-81.9565,244,801,'Spartanburg Downtown Mem','SC','US','1','0');
INSERT INTO Stations VALUES('KPDK','PDK','PDK',33.8756,-84.3020,305,1000,'Atlanta/Dekalb-Peachtree Arpt','GA','US','1','1');
INSERT INTO Stations VALUES('KFTY','FTY','FTY',33.7791,-84.5214,256,841,'Atlanta/Fulton Cnty','GA','US','1','1');
INSERT INTO Stations VALUES('KD73','','D73',33.7823,-83.6926,267,876,'Monroe/Walton Cnty','GA','US','1','0');
INSERT INTO Stations VALUES('KGYH','GYH','GYH',34.7630,-82.3750,290,952,'Greenville/Donaldson Fld','SC','US','1','0');
INSERT INTO Routes VALUES('home','KTRI KCLT KATL','2026-11-01 12:00:00');

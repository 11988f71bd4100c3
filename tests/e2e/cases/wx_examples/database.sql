-- The program's station table around KTRI and KATL and the time zones of the two stations.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.4797,-82.3989,456,1496,'Bristol/Tri-Cities Arpt','TN','US','1','1');
INSERT INTO Stations VALUES('K0A9','','0A9',36.3711,-82.1768,479,1571,'Elizabethton Muni','TN','US','1','0');
INSERT INTO Stations VALUES('KVJI','VJI','VJI',36.6872,-82.0370,636,2086,'Abingdon/Virginia Highlands Arpt','VA','US','1','0');
INSERT INTO Stations VALUES('KRVN','RVN','RVN',36.4570,-82.8850,409,1341,'Rogersville/Hawkins Cnty','TN','US','0','0');
INSERT INTO Stations VALUES('KGCY','GCY','GCY',36.1930,-82.8150,486,1594,'Greeneville/Greene Cnty','TN','US','1','0');
INSERT INTO Stations VALUES('KLNP','LNP','LNP',36.9880,-82.4400,811,2661,'Wise/Lonesome Pine Arpt','VA','US','1','0');
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.6297,-84.4422,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US','1','1');
INSERT INTO Stations VALUES('KFTY','FTY','FTY',33.7791,-84.5214,256,841,'Atlanta/Fulton Cnty','GA','US','1','1');
INSERT INTO Stations VALUES('KHMP','HMP','HMP',33.3897,-84.3323,267,875,'Hampton/Henry Cnty','GA','US','1','0');
INSERT INTO Stations VALUES('KPDK','PDK','PDK',33.8900,-84.3020,305,1000,'Atlanta/Dekalb-Peachtree Arpt','GA','US','1','1');
INSERT INTO Stations VALUES('KFFC','FFC','FFC',33.3573,-84.5719,246,808,'Peachtree City/Falcon Fld','GA','US','1','0');
INSERT INTO Timezones VALUES('36.48,-82.4','America/New_York');
INSERT INTO Timezones VALUES('33.63,-84.44','America/New_York');

-- The stations of the route examples; a route of one airport twice, as removing the middle of KTRI KCLT KTRI
-- leaves it; and an aircraft whose numbers were edited outside the program.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.472,-82.404,456,1496,'Bristol/Tri-Cities Arpt','TN','US',1,1);
INSERT INTO Stations VALUES('KCLT','CLT','CLT',35.216,-80.958,221,725,'Charlotte/Douglas Intl','NC','US',1,1);
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.635,-84.454,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US',1,1);
INSERT INTO Stations VALUES('KMEM','MEM','MEM',35.046,-90.004,104,341,'Memphis Intl','TN','US',1,1);
INSERT INTO Stations VALUES('KBHM','BHM','BHM',33.562,-86.758,197,646,'Birmingham-Shuttlesworth Intl','AL','US',1,1);
INSERT INTO Routes VALUES('home','KTRI KCLT KATL KMEM KBHM','2026-11-09 10:15:00');
INSERT INTO Routes VALUES('back','KTRI KTRI','2026-11-09 10:16:00');
INSERT INTO Aircraft VALUES('odd','Edited',1e-300,1e-300,1e300,'nan',-5,9e999,3e15,'',0,'2026-11-09 10:00:00','2026-11-09 10:00:00',1e-300);

-- The stations of the route examples, so that every waypoint resolves without a request.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.472,-82.404,456,1496,'Bristol/Tri-Cities Arpt','TN','US',1,1);
INSERT INTO Stations VALUES('KCLT','CLT','CLT',35.216,-80.958,221,725,'Charlotte/Douglas Intl','NC','US',1,1);
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.635,-84.454,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US',1,1);
INSERT INTO Stations VALUES('KBNA','BNA','BNA',36.124,-86.678,183,600,'Nashville Intl','TN','US',1,1);
INSERT INTO Stations VALUES('KMEM','MEM','MEM',35.046,-90.004,104,341,'Memphis Intl','TN','US',1,1);
INSERT INTO Stations VALUES('KBHM','BHM','BHM',33.562,-86.758,197,646,'Birmingham-Shuttlesworth Intl','AL','US',1,1);

-- The two airports of the time examples, at the positions the info examples use.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.4797,-82.3989,456,1496,'Bristol/Tri-Cities Arpt','TN','US','1','1');
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.6367,-84.4279,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US','1','1');

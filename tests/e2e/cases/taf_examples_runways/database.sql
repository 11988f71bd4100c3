-- The program's station table with KATL, and the time zone of the forecast's position.
INSERT INTO Stations VALUES('KATL','ATL','ATL',33.63,-84.44,309,1014,'Atlanta/Hartsfield-Jackson Intl','GA','US',1,1);
INSERT INTO Timezones VALUES('33.63,-84.44','America/New_York');

-- The stations of the run's weather steps.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.472,-82.404,456,1496,'Bristol/Tri-Cities Arpt','TN','US',1,1);
INSERT INTO Stations VALUES('KCLT','CLT','CLT',35.216,-80.958,221,725,'Charlotte/Douglas Intl','NC','US',1,1);
INSERT INTO Stations VALUES('KBNA','BNA','BNA',36.124,-86.678,183,600,'Nashville Intl','TN','US',1,1);

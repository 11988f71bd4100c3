-- KTRI, the place the office list is measured from, where the station list that
-- the manual's examples were recorded with puts it (about 0.5 NM east of the
-- airport's reference point); the offices' own positions have two decimals.
INSERT INTO Stations VALUES('KTRI','TRI','TRI',36.4765,-82.3984,456,1496,'Bristol/Tri-Cities Arpt','TN','US',1,1);

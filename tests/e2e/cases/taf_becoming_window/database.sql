-- The time zone of the forecast's position; the station table stays empty.
INSERT INTO Timezones VALUES('40.42,-76.57','America/New_York');

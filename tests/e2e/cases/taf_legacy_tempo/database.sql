-- The time zone of the forecast's position; the station table stays empty.
INSERT INTO Timezones VALUES('43.45,39.95','Europe/Moscow');

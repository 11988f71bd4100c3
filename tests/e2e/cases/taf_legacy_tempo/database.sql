-- The time zone of the forecast's position; the station table stays empty.
CREATE TABLE IF NOT EXISTS Timezones(key TEXT PRIMARY KEY, zone TEXT);
INSERT INTO Timezones VALUES('43.45,39.95','Europe/Moscow');

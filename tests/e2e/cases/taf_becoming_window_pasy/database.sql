-- The time zone of the forecast's position; the station table stays empty.
INSERT INTO Timezones VALUES('52.72,174.12','America/Adak');

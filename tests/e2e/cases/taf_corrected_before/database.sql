-- The time zone of the forecast's position; the station table stays empty.
INSERT INTO Timezones VALUES('18.25,-71.12','America/Santo_Domingo');

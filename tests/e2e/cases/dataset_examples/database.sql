INSERT INTO CommandHistory VALUES ('metar KTRI', '2026-10-30 17:05:00');
INSERT INTO CommandHistory VALUES ('taf KTRI', '2026-10-30 17:06:00');
INSERT INTO CommandHistory VALUES ('airsigmet', '2026-10-30 17:07:00');

-- Own layout: the Aircraft table as made before the climb column existed, so the run
-- also shows the program adding that column to an old table and reading its rows.
DROP TABLE Aircraft;
CREATE TABLE Aircraft(name TEXT PRIMARY KEY, typename TEXT, speed REAL, burn REAL, fuel REAL, reserve REAL, taxi REAL, ceiling REAL, altitude REAL, notes TEXT, isdefault INTEGER, created TEXT, modified TEXT);
INSERT INTO Aircraft VALUES ('n172sp', 'Cessna 172S', 120, 8.5, 53, 45, 0, 0, 8000, '', 1, '2026-10-30 13:36:00', '2026-10-30 13:36:00');
INSERT INTO Aircraft VALUES ('glider', '', 0, 0, 0, 0, 0, 18000, 0, '', 0, '2026-10-30 13:36:00', '2026-10-30 13:36:00');

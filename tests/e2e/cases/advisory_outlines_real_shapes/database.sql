-- Stations inside and beside the outlines of the answers, and two saved routes:
-- one across an open CWA outline's closing side, one across the 180th meridian.
INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, site, state, country, METAR, TAF) VALUES
  ('KTRI', 'TRI', 'TRI', 36.4797, -82.3989, 'Bristol/Tri-Cities Arpt', 'TN', 'US', '1', '1'),
  ('KFMN', 'FMN', 'FMN', 36.7412, -108.2299, 'Farmington/Four Corners Rgnl', 'NM', 'US', '1', '1'),
  ('KGUP', 'GUP', 'GUP', 35.5108, -108.7894, 'Gallup Muni', 'NM', 'US', '1', '1'),
  ('KMSY', 'MSY', 'MSY', 29.9934, -90.2580, 'New Orleans/Armstrong Intl', 'LA', 'US', '1', '1'),
  ('KBTR', 'BTR', 'BTR', 30.5332, -91.1496, 'Baton Rouge/Metropolitan', 'LA', 'US', '1', '1'),
  ('KMAF', 'MAF', 'MAF', 31.9425, -102.2019, 'Midland Intl', 'TX', 'US', '1', '1'),
  ('KELP', 'ELP', 'ELP', 31.8072, -106.3778, 'El Paso Intl', 'TX', 'US', '1', '1'),
  ('PADK', 'ADK', 'ADK', 51.8780, -176.6460, 'Adak Island', 'AK', 'US', '1', '1'),
  ('PASY', 'SYA', 'SYA', 52.7123, 174.1136, 'Shemya/Eareckson AS', 'AK', 'US', '1', '1');
INSERT INTO Routes(name, waypoints, created) VALUES ('mesa', '36.17,-108.2 36.17,-107.9', '2026-11-08 09:30:00');
INSERT INTO Routes(name, waypoints, created) VALUES ('aleutians', 'PASY PADK', '2026-11-08 09:35:00');
INSERT INTO Routes(name, waypoints, created) VALUES ('permian', 'KELP KMAF', '2026-11-08 09:40:00');

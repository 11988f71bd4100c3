INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, site, state, country, METAR, TAF) VALUES
  ('KTRI', 'TRI', 'TRI', 36.4797, -82.3989, 'Bristol/Tri-Cities Arpt', 'TN', 'US', '1', '1'),
  ('KCLT', 'CLT', 'CLT', 35.2140, -80.9431, 'Charlotte/Douglas Intl', 'NC', 'US', '1', '1'),
  ('KATL', 'ATL', 'ATL', 33.6297, -84.4422, 'Atlanta/Hartsfield-Jackson Intl', 'GA', 'US', '1', '1'),
  ('KIAH', 'IAH', 'IAH', 29.9844, -95.3414, 'Houston/G. Bush Intercontinental', 'TX', 'US', '1', '1'),
  ('KHOU', 'HOU', 'HOU', 29.6454, -95.2789, 'Houston/Hobby Arpt', 'TX', 'US', '1', '1'),
  ('KVCT', 'VCT', 'VCT', 28.8526, -96.9185, 'Victoria Rgnl Arpt', 'TX', 'US', '1', '1'),
  ('KPSX', 'PSX', 'PSX', 28.7275, -96.2510, 'Palacios Muni Arpt', 'TX', 'US', '1', '0'),
  ('KSAT', 'SAT', 'SAT', 29.5337, -98.4698, 'San Antonio Intl', 'TX', 'US', '1', '1'),
  ('KDFW', 'DFW', 'DFW', 32.8968, -97.0380, 'Dallas-Fort Worth Intl', 'TX', 'US', '1', '1'),
  ('KLCH', 'LCH', 'LCH', 30.1261, -93.2233, 'Lake Charles Rgnl', 'LA', 'US', '1', '1');
INSERT INTO Routes(name, waypoints, created) VALUES ('home', 'KTRI KCLT KATL', '2026-11-08 09:30:00');

INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, site, state, country, METAR, TAF) VALUES
  ('KTRI', 'TRI', 'TRI', 36.4797, -82.3989, 'Bristol/Tri-Cities Arpt', 'TN', 'US', '1', '1'),
  ('KTYS', 'TYS', 'TYS', 35.8110, -83.9940, 'Knoxville/McGhee-Tyson', 'TN', 'US', '1', '1'),
  ('KCHA', 'CHA', 'CHA', 35.0353, -85.2038, 'Chattanooga/Lovell Fld', 'TN', 'US', '1', '1'),
  ('KBNA', 'BNA', 'BNA', 36.1245, -86.6782, 'Nashville Intl', 'TN', 'US', '1', '1'),
  ('KMKL', 'MKL', 'MKL', 35.5999, -88.9156, 'Jackson/McKellar-Sipes', 'TN', 'US', '1', '0'),
  ('KMEM', 'MEM', 'MEM', 35.0424, -89.9767, 'Memphis Intl', 'TN', 'US', '1', '1'),
  ('KLOZ', 'LOZ', 'LOZ', 37.0868, -84.0774, 'London-Corbin Arpt', 'KY', 'US', '1', '0'),
  ('KVJI', 'VJI', 'VJI', 36.6873, -82.0333, 'Abingdon/Virginia Highlands', 'VA', 'US', '1', '0'),
  ('KCLT', 'CLT', 'CLT', 35.2140, -80.9431, 'Charlotte/Douglas Intl', 'NC', 'US', '1', '1'),
  ('KATL', 'ATL', 'ATL', 33.6297, -84.4422, 'Atlanta/Hartsfield-Jackson Intl', 'GA', 'US', '1', '1');
INSERT INTO Routes(name, waypoints, created) VALUES ('home', 'KTRI KCLT KATL', '2026-11-08 09:30:00');

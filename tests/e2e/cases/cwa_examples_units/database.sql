INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, site, state, country, METAR, TAF) VALUES
  ('KOKC', 'OKC', 'OKC', 35.3931, -97.6007, 'Oklahoma City/Will Rogers World', 'OK', 'US', '1', '1'),
  ('KTUL', 'TUL', 'TUL', 36.1984, -95.8881, 'Tulsa Intl', 'OK', 'US', '1', '1'),
  ('KLAW', 'LAW', 'LAW', 34.5677, -98.4166, 'Lawton/Fort Sill Rgnl', 'OK', 'US', '1', '1'),
  ('KICT', 'ICT', 'ICT', 37.6499, -97.4331, 'Wichita/Eisenhower Natl', 'KS', 'US', '1', '1'),
  ('KFSM', 'FSM', 'FSM', 35.3366, -94.3674, 'Fort Smith Rgnl', 'AR', 'US', '1', '1'),
  ('KABQ', 'ABQ', 'ABQ', 35.0402, -106.6092, 'Albuquerque Intl Sunport', 'NM', 'US', '1', '1'),
  ('KINW', 'INW', 'INW', 35.0219, -110.7225, 'Winslow-Lindbergh Rgnl', 'AZ', 'US', '1', '0');

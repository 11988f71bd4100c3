INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, site, state, country, METAR, TAF) VALUES
  ('KSEA', 'SEA', 'SEA', 47.4490, -122.3093, 'Seattle-Tacoma Intl', 'WA', 'US', '1', '1'),
  ('PAKT', 'KTN', 'KTN', 55.3556, -131.7137, 'Ketchikan Intl', 'AK', 'US', '1', '1');

INSERT INTO Routes(name, waypoints, created) VALUES ('home', 'KTRI KCLT KATL', '2025-11-08 09:30:00');
INSERT INTO Routes(name, waypoints, created) VALUES ('solo', 'KTRI', '2025-11-08 09:31:00');

-- The saved route home of the route examples, deleted by the case.
CREATE TABLE Routes(name TEXT PRIMARY KEY, waypoints TEXT, created TEXT);
INSERT INTO Routes VALUES('home','KTRI KCLT KATL','2026-11-09 10:20:00');
